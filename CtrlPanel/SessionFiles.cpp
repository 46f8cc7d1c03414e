/*
 * Chooses names for session files in one folder, made from a hash of the full path of the file the
 * mix belongs to. NameFor builds the name for try n, FirstChoice gives try 1 without touching the
 * disk, Reserve creates tries 1 to kMaxNames with O_EXCL until one succeeds, and Release removes a
 * reserved file that is still empty.
 */
#include "CtrlPanel/SessionFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kExtension = ".vlbx";
// The longest file name most file systems take.
constexpr size_t kMaxName = 255;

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
    // absolute, then weakly_canonical, resolves "..", "." and symlinks in the parts that exist; on
    // any error the path as given is hashed.
    std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path : file.string();
}

}  // namespace

SessionFiles::SessionFiles(std::string folder) : m_folder(std::move(folder)) {}

std::string SessionFiles::NameFor(const std::string& fullPath, int n) const
{
    std::string stem = std::filesystem::path(fullPath).filename().string();
    const size_t extension = std::char_traits<char>::length(kExtension);
    // ".vlbx" is stripped only when something comes before it, so a file named just ".vlbx" keeps
    // its name.
    if (stem.size() > extension && stem.compare(stem.size() - extension, extension, kExtension) == 0)
        stem.resize(stem.size() - extension);
    char suffix[48];
    if (n <= 1)
        snprintf(suffix, sizeof suffix, ".session-%08x%s", unsigned(Hash(fullPath)), kExtension);
    else
        snprintf(suffix, sizeof suffix, ".session-%08x-%d%s", unsigned(Hash(fullPath)), n, kExtension);
    // The suffix is ".session-" (9), 8 hex digits and ".vlbx" (5), 22 bytes for n = 1, so the stem
    // may keep 233 bytes; "-2" leaves 231.
    const size_t room = kMaxName - std::char_traits<char>::length(suffix);
    if (stem.size() > room) {
        // Cut before a character, not in the middle of its UTF-8 sequence.
        size_t cut = room;
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut lands on a lead byte and
        // drops the whole character.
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

std::string SessionFiles::Reserve(const std::string& path, std::string& error) const
{
    const std::string full = FullPath(path);
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string session = NameFor(full, n);
        // With O_CREAT | O_EXCL the open fails with EEXIST when anything, even a dangling symlink,
        // already has the name.
        const int fd = open(session.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return session;
        }
        // Any error other than EEXIST stops the search, because later names would fail the same
        // way.
        if (errno != EEXIST) {
            error = session + ": cannot create the file: " + strerror(errno);
            return {};
        }
    }
    error = "every name for a session file of " + full + " in " + m_folder + " is taken";
    return {};
}

void SessionFiles::Release(const std::string& session)
{
    struct stat info;
    // lstat ensures a symlink is never removed; only an empty regular file goes, so a session file
    // holding a mix stays.
    if (lstat(session.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0)
        unlink(session.c_str());
}
