/*
 * Reads, checks, applies and writes mix images for the controller list given to SetControllers,
 * and tracks which paths were rejected or changed since this process last touched them. A save
 * builds the whole image as host-order words, sums each block and then the header, converts the
 * words to little-endian bytes and writes them through an AtomicFile; before that it keeps a
 * backup of a rejected silently loaded mix when one is due. A load opens only regular files,
 * without blocking, and reads at most MaxFileSize bytes. MixFileCheck then judges the whole image,
 * and only after that are each block's clamped values applied to its controller. Every load and
 * save records the file's (device, inode) stamp in m_seen and its bytes in m_bytes, and SeenAt
 * compares against both; m_values is scratch shared by the fill and apply paths.
 */
#include "CtrlPanel/MixFile.h"

#include "CtrlPanel/VelbrinHAL.h"
#include "PAL/ViewLib/PageController.h"
#include "platform/AtomicFile.h"
#include "platform/ByteOrder.h"
#include "platform/DebugLog.h"
#include "platform/MessageSink.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Report shows this for TooOld; the two texts below are for WrongLength and Corrupt, and
// kErrorCaption is the box title.
const char* const kTooOldText =
    "Sorry, but this file is too old, and is no longer supported! We've had to change the file format to make "
    "it more robust and work better! Any new files you create will work ok though.";
const char* const kWrongLengthText = "This file has the wrong length.";
const char* const kCorruptText = "This file is corrupt.";
const char* const kErrorCaption = "Error";

// The name a path is remembered by: the file it names when it exists, else the path as given.
std::string Key(const std::string& path)
{
    // When the file exists, realpath resolves it, so two spellings of one file ("a/../b", a
    // symlink) share one key; when realpath fails, the path text itself is the key.
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The regular file at path opened for reading, else null. The open does not block: a FIFO or a
// device named as a mix must not stop the program. error: 0 when nothing, or no regular file, is at
// path; else why a file there could not be opened.
FILE* OpenRegularFile(const std::string& path, int& error)
{
    error = 0;
    // O_NONBLOCK makes opening a FIFO with no writer return at once instead of waiting; O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        const int failure = errno;
        // A missing file or folder leaves error 0. Any other failure is reported only when stat
        // itself fails or shows a regular file, so a non-regular object that refuses the open
        // counts as nothing there.
        const bool missing = failure == ENOENT || failure == ENOTDIR;
        if (!missing && (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)))
            error = failure;
        return nullptr;
    }
    FILE* file = nullptr;
    // A descriptor that is not a regular file leaves file null and error 0. Once fdopen succeeds
    // the FILE owns fd, so fd is closed here only when no FILE took it.
    if (fstat(fd, &info) != 0 || (S_ISREG(info.st_mode) && !(file = fdopen(fd, "rb"))))
        error = errno;
    if (!file)
        close(fd);
    return file;
}

// Eight and eight more characters no other process can guess.
std::string RandomName()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[16] = {};
    // A failed or short getrandom falls back to std::random_device for all 16 bytes.
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string name;
    for (unsigned char b : bytes)
        name += kLetters[b % (sizeof kLetters - 1)];
    return name;
}

std::vector<int64_t> Stamp(const struct stat& info)
{
    // Comparing two stamps compares them element by element, so a change in any one time or in the
    // size makes them differ.
    return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec, info.st_size};
}

int32_t CountOf(PageController* controller)
{
    // A null controller counts as zero parameters, so its block is a bare 12-byte header.
    return controller ? controller->GetParameterCount() : 0;
}

}  // namespace

MixFile::MixFile(MessageSink& messages)
    : m_messages(messages),
      m_store([] {
          // The HAL is looked up each time the hook runs, not at construction, so a HAL created
          // later is still used.
          if (VelbrinHAL::HasInstance())
              VelbrinHAL::GetInstance()->SaveToCnE();
      })
{
}

void MixFile::SetControllers(std::vector<PageController*> controllers)
{
    m_controllers = std::move(controllers);
}

void MixFile::SetStoreHook(std::function<void()> hook)
{
    m_store = std::move(hook);
}

// Built afresh on each call from the current parameter counts; entry k is the count for block
// index k.
MixFileCheck MixFile::Checker() const
{
    std::vector<int32_t> counts;
    for (PageController* controller : m_controllers)
        counts.push_back(CountOf(controller));
    return MixFileCheck(std::move(counts));
}

size_t MixFile::MaxFileSize() const
{
    return Checker().MaxFileSize();
}

// --- writing ---

void MixFile::CollectValues(PageController* controller)
{
    m_values.clear();
    // CountOf is evaluated on each pass and guards against null, for which the loop runs zero
    // times.
    for (int32_t i = 0; i < CountOf(controller); ++i)
        m_values.push_back(controller->GetParameter(i));
}

uint32_t MixFile::FillMixBlock(uint32_t index, uint32_t* destination, PageController* controller)
{
    CollectValues(controller);
    // The float bits go into the words unchanged, starting at word 3 after the index, length and
    // checksum words.
    for (size_t i = 0; i < m_values.size(); ++i)
        memcpy(&destination[3 + i], &m_values[i], sizeof(uint32_t));
    // Example: 5 parameters give 4 * 5 + 12 = 32 bytes, that is 8 words, which is also the value
    // returned so the caller can step to the next block.
    const uint32_t length = uint32_t(4 * m_values.size() + MixFileCheck::kBlockHeaderBytes);
    destination[0] = index;
    destination[1] = length;
    // The checksum word is zeroed and also skipped by Sum, as MixFileCheck requires, and length /
    // 4 words cover exactly this block.
    destination[2] = 0;
    destination[2] = MixFileCheck::Sum(destination, length / 4, 2);
    return length;
}

std::vector<uint8_t> MixFile::BuildMixImage(uint32_t magic, uint32_t version)
{
    size_t total = 0;
    // The sizes come from the same CountOf that FillMixBlock uses, so the blocks fill words
    // exactly. Example: counts 3 and 0 give 20 + (12 + 12) + 12 = 56 bytes, 14 words.
    for (PageController* controller : m_controllers)
        total += MixFileCheck::kBlockHeaderBytes + 4 * size_t(CountOf(controller));
    const size_t length = total + MixFileCheck::kHeaderBytes;
    std::vector<uint32_t> words(length / 4, 0);
    // offset is in bytes; each block length is a multiple of 4, so offset / 4 is always the first
    // word of the next block.
    size_t offset = MixFileCheck::kHeaderBytes;
    for (size_t k = 0; k < m_controllers.size(); ++k)
        offset += FillMixBlock(uint32_t(k), &words[offset / 4], m_controllers[k]);
    words[0] = magic;
    words[1] = version;
    words[2] = uint32_t(length);
    // The header checksum comes last because it covers every word, the block checksums already
    // written included.
    words[3] = 0;
    words[4] = uint32_t(m_controllers.size());
    words[3] = MixFileCheck::Sum(words.data(), words.size(), 3);

    std::vector<uint8_t> image(length);
    // PutLE32 stores each host-order word little-endian, so the bytes are the same on any host.
    for (size_t i = 0; i < words.size(); ++i)
        PutLE32(&image[4 * i], words[i]);
    return image;
}

bool MixFile::WriteMix(uint32_t magic, uint32_t version, AtomicFile& file, std::vector<uint8_t>& image)
{
    // image is filled before the write, so it holds the built bytes even when Write fails.
    image = BuildMixImage(magic, version);
    return file.Write(image.data(), image.size());
}

bool MixFile::KeepBackup(const std::string& path)
{
    struct stat info;
    // With no regular file at path (missing, a folder, a device) there is nothing to keep, and the
    // save goes on.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    const std::string backup = path + ".bak";
    struct stat old;
    // lstat accepts a symlink named ".bak", because rename replaces the link itself. A folder or
    // any other object there stops the save with BackupFailed set.
    if (lstat(backup.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        return Failed(backup, std::string("cannot replace the file: ") +
                                  (S_ISDIR(old.st_mode) ? strerror(EISDIR) : "not a regular file"), true);
    }
    // A second name under a name no one else can have taken, then renamed over the backup: the backup
    // is the whole file or the one before, and costs nothing however large the file is.
    const size_t slash = backup.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : backup.substr(0, slash + 1);
    // Cut to 200 bytes so the dot, the name, a second dot and 16 random characters stay within a
    // 255-byte file name.
    const std::string name = backup.substr(folder.size()).substr(0, 200);
    std::string temporary;
    int linked = -1;
    // Up to 8 random names are tried. Only EEXIST (name taken) tries again; any other error leaves
    // the loop with linkat's errno for the checks below.
    for (int attempt = 0; attempt < 8 && linked != 0; ++attempt) {
        temporary = folder + "." + name + "." + RandomName();
        // AT_SYMLINK_FOLLOW gives the new name to the file a symlink at path points to, not to the
        // link.
        linked = linkat(AT_FDCWD, path.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno != EEXIST)
            break;
    }
    if (linked != 0) {
        // File systems without hard links (or not across the link the path goes through).
        if (errno == EXDEV || errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS)
            return CopyBackup(path, backup);
        return Failed(backup, std::string("cannot create a file in ") + (folder.empty() ? "." : folder) + ": " +
                                  strerror(errno), true);
    }
    // rename replaces an existing ".bak" in one step. If it fails, the extra name is removed so
    // the file is left with the links it had.
    if (rename(temporary.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failed(backup, std::string("cannot replace the file: ") + strerror(error), true);
    }
    // The second name changed the file's change time, not the file: it stays the one this process saw.
    const auto seen = m_seen.find({info.st_dev, info.st_ino});
    // Only a file whose recorded stamp still matched is stamped again; a file changed by something
    // else keeps its old entry.
    if (seen != m_seen.end() && seen->second == Stamp(info) && stat(path.c_str(), &info) == 0)
        Remember(info);
    DebugLog("  rejected mix file kept as %s\n", backup.c_str());
    return true;
}

bool MixFile::CopyBackup(const std::string& path, const std::string& backup)
{
    int error = 0;
    FILE* source = OpenRegularFile(path, error);
    if (!source)
        return error == 0 || Failed(path, std::string("cannot read it: ") + strerror(error), true);
    struct stat info;
    // The size is taken from the opened descriptor, so it belongs to the file actually copied;
    // kMaxBackupCopy >> 20 shows the limit in MiB.
    if (fstat(fileno(source), &info) != 0 || info.st_size > kMaxBackupCopy) {
        fclose(source);
        return Failed(backup, "cannot keep a backup: the file system has no links, and the file is larger than " +
                                  std::to_string(kMaxBackupCopy >> 20) + " MiB", true);
    }
    AtomicFile copy(backup);
    copy.LimitMode(info.st_mode);
    bool ok = copy.Open();
    char buffer[65536];
    size_t n;
    // The file is copied in 64 KiB pieces until end of file, a read error or a failed write; a
    // write failure is reported before a read failure.
    while (ok && (n = fread(buffer, 1, sizeof buffer, source)) > 0)
        ok = copy.Write(buffer, n);
    const bool readFailed = ferror(source) != 0;
    fclose(source);
    if (ok && readFailed)
        return Failed(path, "cannot read it", true);
    // Commit runs only when every piece was read and written.
    if (!ok || !copy.Commit())
        return Failed(copy.Target(), copy.Error(), true);
    DebugLog("  rejected mix file copied to %s\n", backup.c_str());
    return true;
}

void MixFile::Remember(const struct stat& info)
{
    // Replaces any earlier stamp for the same (device, inode).
    m_seen[{info.st_dev, info.st_ino}] = Stamp(info);
}

void MixFile::RememberBytes(const std::string& key, const std::vector<uint8_t>* bytes)
{
    // A null pointer erases the entry, so bytes that were never fully read can never vouch for a
    // file.
    if (bytes)
        m_bytes[key] = *bytes;
    else
        m_bytes.erase(key);
}

MixFile::Seen MixFile::SeenAt(const std::string& path) const
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Seen::Missing : Seen::Unknown;
    if (!S_ISREG(info.st_mode))
        return Seen::Unknown;
    const auto seen = m_seen.find({info.st_dev, info.st_ino});
    // Fast path: same identity and same stamp means Same without reading the file.
    if (seen != m_seen.end() && seen->second == Stamp(info))
        return Seen::Same;
    // Touched, its mode or links changed, an attribute added, or saved again by something else: the
    // same file as long as it holds the bytes this process last read or wrote there.
    const auto bytes = m_bytes.find(Key(path));
    // With no known bytes, or a different size, the answer is Other without opening the file.
    if (bytes == m_bytes.end() || off_t(bytes->second.size()) != info.st_size)
        return Seen::Other;
    int error = 0;
    FILE* file = OpenRegularFile(path, error);
    if (!file)
        return Seen::Other;
    std::vector<uint8_t> now;
    size_t size = 0;
    const bool read = ReadImage(file, now, size);
    fclose(file);
    // now holds the whole file, and it is compared byte for byte with what was last read or
    // written.
    return read && now == bytes->second ? Seen::Same : Seen::Other;
}

bool MixFile::Failed(const std::string& file, const std::string& reason, bool backup)
{
    // backup tells BackupFailed whether this failure came from keeping the backup.
    m_saveError = file + ": " + reason;
    m_backupFailed = backup;
    DebugLog("  mix file not saved: %s\n", m_saveError.c_str());
    return false;
}

bool MixFile::SaveMixFile(const std::string& path, uint32_t magic)
{
    // Reset so that after a save that succeeds, SaveError is empty and BackupFailed is false.
    m_saveError.clear();
    m_backupFailed = false;
    const std::string key = Key(path);
    AtomicFile file(path);
    // The new file is opened before the backup and before the hook, so a folder that cannot be
    // written fails before either happens.
    if (!file.Open())
        return Failed(file.Target(), file.Error(), false);
    // The flag is erased only after the backup succeeds, so a failed backup is tried again by the
    // next save.
    if (m_backupDue.count(key)) {
        if (!KeepBackup(path))
            return false;
        m_backupDue.erase(key);
    }
    // The hook runs after the open and any backup, before the image is built.
    if (m_store)
        m_store();
    std::vector<uint8_t> image;
    if (!WriteMix(magic, kVersion, file, image) || !file.Commit())
        return Failed(file.Target(), file.Error(), false);
    m_rejected.erase(key);
    struct stat info;
    // The stamp is taken after Commit, from the new file's identity. If stat fails, only the bytes
    // are remembered, and SeenAt then falls back to comparing them.
    if (stat(path.c_str(), &info) == 0)
        Remember(info);
    // Key is computed again because the file now exists: realpath can resolve it now even when it
    // could not before the save, so the key may differ from key.
    RememberBytes(Key(path), &image);
    return true;
}

// --- reading ---

MixLoadResult MixFile::LoadMixFile(const std::string& path, bool silent, uint32_t magic)
{
    int error = 0;
    FILE* file = OpenRegularFile(path, error);
    if (!file) {
        // error 0 (missing, or not a regular file) returns before anything is marked rejected, and
        // shows nothing.
        if (error == 0)
            return MixLoadResult::NotOpened;
        m_loadError = path + ": " + strerror(error);
        DebugLog("  mix file not read: %s\n", m_loadError.c_str());
        return MixLoadResult::Unreadable;
    }
    struct stat info;
    // The stamp comes from the open descriptor, so it describes the file actually read.
    if (fstat(fileno(file), &info) == 0)
        Remember(info);
    const std::string key = Key(path);
    std::vector<uint8_t> data;
    size_t size = 0;
    const bool read = ReadImage(file, data, size);
    fclose(file);
    // Bytes are kept only when the whole file was read. A file larger than MaxFileSize had only
    // its header read, so its entry is erased.
    RememberBytes(key, read && data.size() == size ? &data : nullptr);
    MixLoadResult result = MixLoadResult::Corrupt;
    if (read)
        result = ReadMixImage(magic, kVersion, data.data(), size, silent);
    else
        Report(result, silent);

    if (result == MixLoadResult::Loaded) {
        m_rejected.erase(key);
        m_backupDue.erase(key);
    } else {
        m_rejected.insert(key);
        // Only a silent load schedules a backup; a rejection shown to the user marks the path
        // rejected only.
        if (silent)
            m_backupDue.insert(key);
        DebugLog("  mix file rejected: %s\n", path.c_str());
    }
    return result;
}

// Like LoadMixFile on a stream already open, but it records no stamp, bytes or rejection.
MixLoadResult MixFile::ReadMix(uint32_t magic, uint32_t version, FILE* file, bool silent)
{
    std::vector<uint8_t> data;
    size_t size = 0;
    if (!ReadImage(file, data, size)) {
        Report(MixLoadResult::Corrupt, silent);
        return MixLoadResult::Corrupt;
    }
    return ReadMixImage(magic, version, data.data(), size, silent);
}

bool MixFile::ReadImage(FILE* file, std::vector<uint8_t>& data, size_t& size) const
{
    long end = -1;
    // The size is ftell at the end of the file; a stream that cannot seek fails here.
    if (fseek(file, 0, SEEK_END) == 0)
        end = ftell(file);
    if (end < 0 || fseek(file, 0, SEEK_SET) != 0)
        return false;
    size = size_t(end);
    // Example: with MaxFileSize 1000, a 5000-byte file reads only its 20-byte header, while size
    // stays 5000 so Check can still judge the file by its size.
    data.resize(ReadableBytes(size));
    // A file that shrank after ftell reads short and fails.
    return fread(data.data(), 1, data.size(), file) == data.size();
}

size_t MixFile::ReadableBytes(size_t size) const
{
    return size > MaxFileSize() ? MixFileCheck::kHeaderBytes : size;
}

MixLoadResult MixFile::ReadMixImage(uint32_t magic, uint32_t version, const uint8_t* data, size_t size,
                                    bool silent)
{
    const MixFileCheck checker = Checker();
    // Only whole words are converted: 1 to 3 trailing bytes are ignored, and null data gives no
    // words.
    std::vector<uint32_t> words(data ? ReadableBytes(size) / 4 : 0);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = GetLE32(&data[4 * i]);
    const MixLoadResult result = checker.Check(magic, version, words, size);
    if (result != MixLoadResult::Loaded) {
        Report(result, silent);
        return result;
    }
    // The block count is read as signed, so zero or a negative count applies nothing, and never
    // more blocks are applied than there are controllers.
    const size_t blocks = std::min(size_t(std::max(int32_t(words[4]), 0)), m_controllers.size());
    size_t offset = MixFileCheck::kHeaderBytes;
    for (size_t k = 0; k < blocks; ++k) {
        const uint32_t length = ApplyMixBlock(&words[offset / 4]);
        // Blocks are applied in file order, each starting where the one before ended; a 0 length
        // stops the rest.
        if (length == 0)
            break;
        offset += length;
    }
    return result;
}

uint32_t MixFile::ApplyMixBlock(const uint32_t* block)
{
    const uint32_t index = block[0];
    const uint32_t length = block[1];
    if (index >= m_controllers.size())
        return 0;
    PageController* controller = m_controllers[index];
    if (length < MixFileCheck::kBlockHeaderBytes ||
        4 * uint64_t(CountOf(controller)) + MixFileCheck::kBlockHeaderBytes < length)
        return 0;
    m_values.clear();
    for (uint32_t i = 0; i < (length - MixFileCheck::kBlockHeaderBytes) / 4; ++i) {
        float value;
        memcpy(&value, &block[3 + i], sizeof value);
        // Values are held to 0..1: -0.5 becomes 0 and 1.2 becomes 1.
        m_values.push_back(value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value);
    }
    ApplyValues(controller);
    return length;
}

void MixFile::ApplyValues(PageController* controller)
{
    // With fewer values than parameters, only the first parameters are set and the rest keep their
    // values.
    if (!controller || size_t(controller->GetParameterCount()) < m_values.size())
        return;
    for (size_t i = 0; i < m_values.size(); ++i)
        controller->SetParameter(int32_t(i), m_values[i]);
}

void MixFile::Report(MixLoadResult result, bool silent)
{
    if (silent)
        return;
    const char* text = result == MixLoadResult::TooOld        ? kTooOldText
                       : result == MixLoadResult::WrongLength ? kWrongLengthText
                       : result == MixLoadResult::Corrupt     ? kCorruptText
                                                              : nullptr;
    if (text)
        m_messages.ShowMessage(text, kErrorCaption, MessageStyle::Ok | MessageStyle::IconError);
}

bool MixFile::WasRejected(const std::string& path) const
{
    // Uses the same Key as LoadMixFile, so another spelling of the same existing file matches.
    return m_rejected.count(Key(path)) != 0;
}
