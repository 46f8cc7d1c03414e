#include "CtrlPanel/SessionFiles.h"

#include "CtrlPanel/MixFile.h"
#include "platform/AtomicFile.h"
#include "platform/ByteOrder.h"
#include "platform/DebugLog.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kExtension = ".vlbx";
// The longest file name most file systems take.
constexpr size_t kMaxName = 255;
// An index larger than this is not read (as if there were none: no session file is written over).
constexpr off_t kMaxIndexSize = 1 << 20;

// 32-bit FNV-1a.
uint32_t Hash(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string FullPath(const std::string& path)
{
    std::error_code error;
    std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path : file.string();
}

// True when something is at path: anything, a dangling link included.
bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// True when path is a regular file that begins as this program's mix files do.
bool IsMixFile(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint8_t head[8];
    const bool read8 = read(fd, head, sizeof head) == ssize_t(sizeof head);
    close(fd);
    return read8 && GetLE32(head) == MixFile::kMagic && GetLE32(head + 4) == MixFile::kVersion;
}

}  // namespace

SessionFiles::SessionFiles(std::string folder) : m_folder(std::move(folder)) {}

std::string SessionFiles::NameFor(const std::string& fullPath, int n) const
{
    std::string stem = std::filesystem::path(fullPath).filename().string();
    const size_t extension = std::char_traits<char>::length(kExtension);
    if (stem.size() > extension && stem.compare(stem.size() - extension, extension, kExtension) == 0)
        stem.resize(stem.size() - extension);
    char suffix[48];
    if (n <= 1)
        snprintf(suffix, sizeof suffix, ".session-%08x%s", unsigned(Hash(fullPath)), kExtension);
    else
        snprintf(suffix, sizeof suffix, ".session-%08x-%d%s", unsigned(Hash(fullPath)), n, kExtension);
    const size_t room = kMaxName - std::char_traits<char>::length(suffix);
    if (stem.size() > room) {
        // Cut before a character, not in the middle of its UTF-8 sequence.
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.resize(cut);
    }
    return m_folder + "/" + stem + suffix;
}

std::string SessionFiles::FirstChoice(const std::string& path) const
{
    return NameFor(FullPath(path), 1);
}

std::string SessionFiles::Choose(const std::string& path, std::string& error) const
{
    const std::string full = FullPath(path);
    const std::map<std::string, std::string> index = ReadIndex();
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string session = NameFor(full, n);
        if (!Exists(session))
            return session;
        const auto held = index.find(std::filesystem::path(session).filename().string());
        if (held != index.end() && held->second == full && IsMixFile(session))
            return session;
    }
    error = "every name for a session file of " + full + " in " + m_folder + " is taken";
    return {};
}

bool SessionFiles::Claim(const std::string& session, const std::string& path) const
{
    std::map<std::string, std::string> index = ReadIndex();
    for (auto entry = index.begin(); entry != index.end();)
        entry = Exists(m_folder + "/" + entry->first) ? std::next(entry) : index.erase(entry);
    index[std::filesystem::path(session).filename().string()] = FullPath(path);
    std::string bytes;
    for (const auto& [name, full] : index) {
        bytes.append(name).push_back('\0');
        bytes.append(full).push_back('\0');
    }
    AtomicFile file(m_folder + "/" + kIndexName);
    file.LimitMode(0600);
    if (file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit())
        return true;
    DebugLog("  session files: index not written: %s\n", file.Error().c_str());
    return false;
}

std::map<std::string, std::string> SessionFiles::ReadIndex() const
{
    std::map<std::string, std::string> index;
    const std::string path = m_folder + "/" + kIndexName;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return index;
    struct stat info;
    std::string bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxIndexSize) {
        bytes.resize(size_t(info.st_size));
        size_t got = 0;
        for (ssize_t n; got < bytes.size() && (n = read(fd, &bytes[got], bytes.size() - got)) > 0;)
            got += size_t(n);
        bytes.resize(got);
    }
    close(fd);
    for (size_t at = 0;;) {
        const size_t nameEnd = bytes.find('\0', at);
        const size_t pathEnd = nameEnd == std::string::npos ? nameEnd : bytes.find('\0', nameEnd + 1);
        if (pathEnd == std::string::npos)
            break;
        index[bytes.substr(at, nameEnd - at)] = bytes.substr(nameEnd + 1, pathEnd - nameEnd - 1);
        at = pathEnd + 1;
    }
    return index;
}
