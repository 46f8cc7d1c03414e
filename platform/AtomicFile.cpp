#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40;
// Between ".<name>" and the ending in a temporary file's name.
const char* const kMarker = ".unfinished-save.";
// The random ending: 12 of 62 letters and digits, about 71 bits.
constexpr size_t kRandomLength = 12;
const char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kCreateAttempts = 100;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Puts the names of path in front of rest, in order; a trailing slash adds ".", as the path then
// names a folder.
void PushNames(const std::string& path, std::deque<std::string>& rest)
{
    std::deque<std::string> names;
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (!path.empty() && path.back() == '/')
        names.push_back(".");
    rest.insert(rest.begin(), names.begin(), names.end());
}

void Replace(int& fd, int by)
{
    close(fd);
    fd = by;
}

// The process's umask, read without changing it (other threads may be creating files); when it cannot
// be read, the strictest.
mode_t Umask()
{
    mode_t mask = 077;
    FILE* status = fopen("/proc/self/status", "re");
    if (!status)
        return mask;
    char line[256];
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "Umask:", 6) == 0) {
            mask = mode_t(strtoul(line + 6, nullptr, 8)) & 0777;
            break;
        }
    fclose(status);
    return mask;
}

// Whether name in folder is the file open at fd.
bool Names(int folder, const std::string& name, int fd)
{
    struct stat named, open;
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Whether a temporary file's name ends as a writer makes it end: "<random>", or "<pid>-<n>" as writers
// of earlier versions did.
bool IsTemporaryEnding(const std::string& ending)
{
    if (ending.size() == kRandomLength &&
        ending.find_first_not_of(kRandomAlphabet, 0, sizeof kRandomAlphabet - 1) == std::string::npos)
        return true;
    const size_t dash = ending.find_first_not_of("0123456789");
    return dash > 0 && dash != std::string::npos && ending[dash] == '-' && dash + 1 < ending.size() &&
           ending.find_first_not_of("0123456789", dash + 1) == std::string::npos;
}

// ".<name>.unfinished-save.", name cut (never inside a UTF-8 character) so that a random ending still
// fits the longest name a file system takes.
std::string TemporaryPrefix(const std::string& name)
{
    const size_t room = NAME_MAX - 1 - strlen(kMarker) - kRandomLength;
    size_t length = name.size();
    if (length > room) {
        length = room;
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    return "." + name.substr(0, length) + kMarker;
}

// Fills size bytes from the kernel's random source; where it cannot be read, from the clocks, which
// keeps names apart but not from guessing.
void RandomBytes(unsigned char* out, size_t size)
{
    ssize_t got;
    do
        got = getrandom(out, size, 0);
    while (got < 0 && errno == EINTR);
    if (got == ssize_t(size))
        return;
    static unsigned long long counter = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long x = (unsigned long long)(now.tv_sec) * 1000000000ull + (unsigned long long)(now.tv_nsec) +
                           (unsigned long long)(getpid()) * 0x9E3779B97F4A7C15ull + ++counter;
    for (size_t i = 0; i < size; ++i) {
        x += 0x9E3779B97F4A7C15ull;
        unsigned long long z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        out[i] = static_cast<unsigned char>(z ^ (z >> 31));
    }
}

std::string TemporaryName(const std::string& name)
{
    unsigned char bytes[kRandomLength];
    RandomBytes(bytes, sizeof bytes);
    std::string temporary = TemporaryPrefix(name);
    for (unsigned char byte : bytes)
        temporary += kRandomAlphabet[byte % (sizeof kRandomAlphabet - 1)];
    return temporary;
}

// Locks fd for its writer: 0 when locked, EWOULDBLOCK when another holds it, else the reason locks do
// not work here (ENOLCK on a network file system without a lock service, EINVAL, ENOTSUP, ...).
int Lock(int fd)
{
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Removes the temporary files of name's saves that no writer holds locked: each writer locks its own
// from creation to rename, so one that can be locked was left by a killed save, whatever its ending.
// Where locks do not work, none can be told from a live writer's, and none is removed.
void RemoveOrphans(int folder, const std::string& name)
{
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing < 0 ? nullptr : fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            close(listing);
        return;
    }
    // A name too long for a random ending has its prefix cut; earlier writers used it whole.
    const std::string prefixes[2] = {TemporaryPrefix(name), "." + name + kMarker};
    while (const dirent* entry = readdir(dir)) {
        const std::string file = entry->d_name;
        bool named = false;
        for (const std::string& prefix : prefixes)
            named = named || (file.compare(0, prefix.size(), prefix) == 0 &&
                              IsTemporaryEnding(file.substr(prefix.size())));
        struct stat info;
        if (!named || fstatat(dirfd(dir), file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const int fd = openat(dirfd(dir), file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (Lock(fd) == 0 && Names(dirfd(dir), file, fd))
            unlinkat(dirfd(dir), file.c_str(), 0);
        close(fd);
    }
    closedir(dir);
}

// Whether anyone but the user can write in a folder: its group, others, or an owner who is not the user.
bool OthersCanWrite(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) || (folder.st_uid != geteuid() && (folder.st_mode & S_IWUSR));
}

// Makes the rename durable; a folder that cannot be synced is not an error of the write.
void SyncFolder(int folder)
{
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : m_path(path), m_target(path) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Fail(const std::string& step)
{
    return Refuse(step, strerror(errno));
}

bool AtomicFile::Refuse(const std::string& step, const std::string& reason)
{
    if (!m_failed)
        m_error = step + ": " + reason;
    m_failed = true;
    return false;
}

void AtomicFile::Discard()
{
    // The name goes before the descriptor, and only while it names this file: while the lock is held
    // no clean-up can have taken it, but where locks do not work anything may have.
    if (!m_temporary.empty() && Names(m_folder, m_temporary, m_fd))
        unlinkat(m_folder, m_temporary.c_str(), 0);
    m_temporary.clear();
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_unnamed = false;
    if (m_folder >= 0)
        close(m_folder);
    m_folder = -1;
}

// The path name followed by rest in m_folder, for the user: the path as given until a link is followed.
std::string AtomicFile::Shown(const std::string& name, const std::deque<std::string>& rest) const
{
    if (!m_linked)
        return m_path;
    const int error = errno;
    char buffer[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(m_folder);
    const ssize_t n = readlink(self.c_str(), buffer, sizeof buffer);
    errno = error;
    if (n <= 0 || size_t(n) == sizeof buffer)
        return m_path;
    std::string shown(buffer, size_t(n));
    if (shown == "/")
        shown.clear();
    if (!name.empty())
        shown += "/" + name;
    for (const std::string& part : rest)
        shown += "/" + part;
    return shown.empty() ? "/" : shown;
}

// Walks m_path one name at a time, to the folder that holds the target and the target's name there.
// A missing last name is a file to create, so a dangling link leads to the file it names.
bool AtomicFile::Resolve()
{
    std::deque<std::string> rest;
    PushNames(m_path, rest);
    if (rest.empty())
        rest.push_back(".");
    m_folder = open(!m_path.empty() && m_path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return Fail("cannot create a file in " + FolderOf(m_path));
    for (int links = 0; !rest.empty();) {
        m_name = rest.front();
        rest.pop_front();
        struct stat info;
        const int fd = openat(m_folder, m_name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || fstat(fd, &info) != 0) {
            const int error = errno;
            if (fd >= 0)
                close(fd);
            if (error == ENOENT && rest.empty())
                break;
            m_target = Shown(m_name, rest);
            errno = error;
            return Fail("cannot create a file in " + FolderOf(m_target));
        }
        if (S_ISLNK(info.st_mode)) {
            const bool followed = FollowLink(fd, m_name, rest, links);
            close(fd);
            if (!followed)
                return false;
            continue;
        }
        if (!rest.empty() && S_ISDIR(info.st_mode)) {
            Replace(m_folder, fd);
            continue;
        }
        close(fd);
        if (rest.empty())
            break;
        m_target = Shown(m_name, rest);
        errno = ENOTDIR;
        return Fail("cannot create a file in " + FolderOf(m_target));
    }
    m_target = Shown(m_name, rest);
    return true;
}

// Follows the link open at link (O_PATH), named name in m_folder, as the links-th link of the walk:
// its text goes in front of rest.
bool AtomicFile::FollowLink(int link, const std::string& name, std::deque<std::string>& rest, int& links)
{
    m_target = Shown(name, rest);
    if (++links > kMaxLinks) {
        errno = ELOOP;
        return Fail("cannot follow its links");
    }
    struct stat own, folder;
    if (fstat(link, &own) != 0 || fstat(m_folder, &folder) != 0)
        return Fail("cannot follow its links");
    // Where someone else may have put it, only the user's own links and root's are followed: another
    // user's link could lead the write to any file or name the user may write.
    if (OthersCanWrite(folder) && own.st_uid != geteuid() && own.st_uid != 0)
        return Refuse("cannot follow its links", "another user's link in a shared folder");
    // And the kernel's own judgement of the same hop, as an open would follow it.
    const int judged = openat(m_folder, name.c_str(), O_PATH | O_CLOEXEC);
    if (judged < 0 && errno != ENOENT)
        return Fail("cannot follow its links");
    if (judged >= 0)
        close(judged);
    char text[PATH_MAX];
    const ssize_t n = readlinkat(link, "", text, sizeof text);
    if (n <= 0 || size_t(n) == sizeof text) {
        errno = n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG;
        return Fail("cannot follow its links");
    }
    if (text[0] == '/') {
        const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root < 0)
            return Fail("cannot follow its links");
        Replace(m_folder, root);
    }
    PushNames(std::string(text, size_t(n)), rest);
    m_linked = true;
    return true;
}

// False, the write refused, when the target exists and is not a regular file or the user could not open
// it for writing (as root may, whatever its mode). target: the existing file, st_mode 0 when there is none.
bool AtomicFile::CheckTarget(struct stat& target)
{
    if (fstatat(m_folder, m_name.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0) {
        target = {};
        return errno == ENOENT || Fail("cannot replace the file");
    }
    if (S_ISDIR(target.st_mode)) {
        errno = EISDIR;
        return Fail("cannot replace the file");
    }
    if (!S_ISREG(target.st_mode))
        return Refuse("cannot replace the file", "not a regular file");
    return faccessat(m_folder, m_name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0 ||
           Fail("cannot replace the file");
}

// An unnamed file, which no kill can leave behind; only where /proc shows it, for Commit to name it.
// Open for reading too: where the naming is refused after all, Commit moves its bytes to a named file.
bool AtomicFile::CreateUnnamed()
{
    const int fd = openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat open, named;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (fstat(fd, &open) != 0 || stat(self.c_str(), &named) != 0 || open.st_dev != named.st_dev ||
        open.st_ino != named.st_ino) {
        close(fd);
        return false;
    }
    // Locked before it has a name: no clean-up ever sees it unlocked. Where locks do not work, unlocked.
    Lock(fd);
    m_fd = fd;
    m_unnamed = true;
    return true;
}

// A file of a random name; another name when one is taken. False with errno when none could be made.
bool AtomicFile::CreateNamed()
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string candidate = TemporaryName(m_name);
        const int fd = openat(m_folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        // A clean-up may take the file between its creation and the lock: then it removes the name.
        // Where locks do not work, the write goes on unlocked.
        if (Lock(fd) == EWOULDBLOCK || !Names(m_folder, candidate, fd)) {
            close(fd);
            continue;
        }
        m_fd = fd;
        m_temporary = candidate;
        return true;
    }
    errno = EEXIST;
    return false;
}

// Gives the unnamed file a random name beside the target, from which it is renamed.
bool AtomicFile::NameUnnamed()
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string candidate = TemporaryName(m_name);
        if (linkat(AT_FDCWD, self.c_str(), m_folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = candidate;
            m_unnamed = false;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Copies the unnamed file's bytes to a new named temporary file of the given mode, which takes its place.
bool AtomicFile::MoveToNamed(mode_t mode)
{
    const int unnamed = m_fd;
    m_fd = -1;
    m_unnamed = false;
    if (!CreateNamed()) {
        close(unnamed);
        return Fail("cannot create a file in " + FolderOf(m_target));
    }
    struct stat own;
    if (fstat(unnamed, &own) == 0 && fchown(m_fd, own.st_uid, own.st_gid) != 0)
        (void)!fchown(m_fd, uid_t(-1), own.st_gid);
    (void)fchmod(m_fd, mode);
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(unnamed, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(unnamed);
            return Fail("cannot write");
        }
        if (n == 0)
            break;
        if (!Write(buffer, size_t(n))) {
            close(unnamed);
            return false;
        }
        at += n;
    }
    close(unnamed);
    return true;
}

bool AtomicFile::Open()
{
    Discard();
    m_failed = false;
    m_linked = false;
    m_error.clear();
    m_target = m_path;
    struct stat target;
    if (!Resolve() || !CheckTarget(target))
        return false;
    RemoveOrphans(m_folder, m_name);
    if (!CreateUnnamed() && !CreateNamed())
        return Fail("cannot create a file in " + FolderOf(m_target));
    return true;
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (m_failed)
        return false;
    if (m_fd < 0) {
        errno = EBADF;
        return Fail("cannot write");
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return Fail("cannot write");
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (m_fd < 0 && !m_failed) {
        errno = EBADF;
        Fail("cannot write");
    }
    struct stat target;
    if (m_failed || !CheckTarget(target)) {
        Discard();
        return false;
    }
    const bool replaces = target.st_mode != 0;
    // The replaced file's owner and group, where this user may give them (root, or a group of the
    // user's); an ordinary user's own file is theirs already.
    struct stat own;
    if (replaces && fstat(m_fd, &own) == 0 && (own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
        fchown(m_fd, target.st_uid, target.st_gid) != 0)
        (void)!fchown(m_fd, uid_t(-1), target.st_gid);
    // The file stays its owner's alone until its bytes are complete.
    const mode_t mode = replaces ? target.st_mode & 0777 : 0666 & ~Umask();
    (void)fchmod(m_fd, mode & m_modeLimit);
    // Where the unnamed file cannot be named (a file system or sandbox that refuses links through
    // /proc), its bytes go to a named one.
    if (m_unnamed && !NameUnnamed() && !MoveToNamed(mode & m_modeLimit)) {
        Discard();
        return false;
    }
    if (fsync(m_fd) != 0) {
        Fail("cannot write to the disk");
        Discard();
        return false;
    }
    // Renamed while still open and locked, so no clean-up takes it first.
    if (renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0) {
        Fail("cannot replace the file");
        Discard();
        return false;
    }
    m_temporary.clear();
    SyncFolder(m_folder);
    Discard();
    return true;
}
