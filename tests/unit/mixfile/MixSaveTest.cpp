#include "unit/mixfile/MixFixture.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file system a save meets, as this binary's flock and openat (linked with --wrap) present it.
struct FileSystem {
    bool unnamedFiles = true;  // O_TMPFILE
    int lockError = 0;         // what every flock fails with; 0: locks work
    int nameError = 0;         // what naming an unnamed file (linkat through /proc) fails with; 0: it works
};
FileSystem g_fileSystem;

class UsingFileSystem {
public:
    explicit UsingFileSystem(FileSystem fileSystem) : m_saved(g_fileSystem) { g_fileSystem = fileSystem; }
    ~UsingFileSystem() { g_fileSystem = m_saved; }

private:
    FileSystem m_saved;
};

}  // namespace

extern "C" int __real_flock(int fd, int operation);
extern "C" int __wrap_flock(int fd, int operation)
{
    if (g_fileSystem.lockError) {
        errno = g_fileSystem.lockError;
        return -1;
    }
    return __real_flock(fd, operation);
}

extern "C" int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
extern "C" int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    if (g_fileSystem.nameError && strncmp(from, "/proc/self/fd/", 14) == 0) {
        errno = g_fileSystem.nameError;
        return -1;
    }
    return __real_linkat(fromFolder, from, toFolder, to, flags);
}

namespace {

// openat as the file system presents it; glibc's headers may name it openat64.
int OpenAt(int (*real)(int, const char*, int, ...), int folder, const char* path, int flags, va_list arguments)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const int mode = (flags & O_CREAT) || unnamed ? va_arg(arguments, int) : 0;
    if (unnamed && !g_fileSystem.unnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(folder, path, flags, mode);
}

}  // namespace

extern "C" int __real_openat(int folder, const char* path, int flags, ...);
extern "C" int __wrap_openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenAt(__real_openat, folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int __real_openat64(int folder, const char* path, int flags, ...);
extern "C" int __wrap_openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenAt(__real_openat64, folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

namespace {

constexpr uid_t kOther = 54321;

// File accesses of this thread as another user's, root's powers dropped with them (root only).
class ActingAs {
public:
    explicit ActingAs(uid_t user)
    {
        setfsgid(user);
        setfsuid(user);
    }
    ~ActingAs()
    {
        setfsuid(0);
        setfsgid(0);
    }
    bool Holds(uid_t user) const { return uid_t(setfsuid(uid_t(-1))) == user; }
};

// The files this process holds open in folder: a writer's temporary file, named or not.
std::vector<struct stat> OpenFilesIn(const std::string& folder)
{
    const std::string real = std::filesystem::canonical(folder).string() + "/";
    std::vector<struct stat> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string named = std::filesystem::read_symlink(entry.path(), error).string();
        struct stat info;
        if (!error && named.compare(0, real.size(), real) == 0 && stat(entry.path().c_str(), &info) == 0 &&
            S_ISREG(info.st_mode))
            open.push_back(info);
    }
    return open;
}

class MixSaveTest : public MixFileTest {
protected:
    void SetUp() override
    {
        path = folder / "mix.vlbx";
        old = {'o', 'l', 'd', '\n'};
        TempFolder::Write(path, old);
    }
    std::string path;
    std::vector<uint8_t> old;
};

TEST_F(MixSaveTest, AFailingWriteLeavesTheOldFileAndNoTemporaryFile)
{
    {
        FileSizeLimit limit(500);  // the image is 1176 bytes
        EXPECT_FALSE(mix.SaveMixFile(path, MixFile::kMagic));
    }
    EXPECT_EQ(TempFolder::Read(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"mix.vlbx"});
    // The same save goes through once the disk has room.
    EXPECT_TRUE(mix.SaveMixFile(path, MixFile::kMagic));
    EXPECT_EQ(TempFolder::Read(path).size(), 1176u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"mix.vlbx"});
}

TEST_F(MixSaveTest, AFailingRenameLeavesTheTargetAndNoTemporaryFile)
{
    const std::string target = folder / "a-folder.vlbx";
    std::filesystem::create_directories(target + "/inside");
    EXPECT_FALSE(mix.SaveMixFile(target, MixFile::kMagic));
    EXPECT_TRUE(std::filesystem::is_directory(target + "/inside"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a-folder.vlbx", "mix.vlbx"}));
}

// Wherever a user keeps mixes: on a file system whose locks fail (a network home without a lock
// service, some user-space mounts) or that has no unnamed files, under names as long as file systems
// take, and in a folder where someone has taken every name an earlier writer would have chosen. The save
// goes through and leaves no file of its own; every other name stays as it was.
TEST_F(MixSaveTest, ASaveGoesThroughWhereverAUserKeepsMixes)
{
    std::string threeByteCharacters;
    for (int i = 0; i < 85; ++i)
        threeByteCharacters += "\xE2\x82\xAC";  // 255 bytes
    struct Case {
        const char* what;
        FileSystem fileSystem;
        std::string name;
        bool planted;  // the 100 names ".<name>.unfinished-save.<pid>-<n>" are taken
    };
    const std::vector<Case> cases = {
        {"locks fail with ENOLCK, no unnamed files", {false, ENOLCK}, "mix.vlbx", false},
        {"locks fail with EINVAL", {true, EINVAL}, "mix.vlbx", false},
        {"a 250-byte name", {}, std::string(245, 'm') + ".vlbx", false},
        {"85 three-byte characters, no unnamed files", {false, 0}, threeByteCharacters, false},
        {"earlier writers' names taken by links, folders and FIFOs", {false, 0}, "mix.vlbx", true},
        {"the same where locks fail", {false, ENOLCK}, "mix.vlbx", true},
        {"unnamed files that cannot be named (EPERM)", {true, 0, EPERM}, "mix.vlbx", false},
        {"the same with ENOSYS, and locks fail", {true, ENOLCK, ENOSYS}, "mix.vlbx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        std::vector<std::string> expected = {c.name};
        for (int n = 0; c.planted && n < 100; ++n) {
            const std::string name =
                "." + c.name + ".unfinished-save." + std::to_string(getpid()) + "-" + std::to_string(n);
            const std::string planted = folder / name;
            ASSERT_EQ(n % 3 == 0 ? symlink("elsewhere.vlbx", planted.c_str())
                      : n % 3 == 1 ? mkdir(planted.c_str(), 0700)
                                   : mkfifo(planted.c_str(), 0600),
                      0);
            expected.push_back(name);
        }
        std::sort(expected.begin(), expected.end());
        UsingFileSystem fileSystem(c.fileSystem);
        EXPECT_TRUE(mix.SaveMixFile(folder / c.name, MixFile::kMagic)) << mix.SaveError();
        EXPECT_EQ(TempFolder::Read(folder / c.name).size(), 1176u);
        EXPECT_EQ(folder.Names(), expected);
    }
}

// Every link of the chain stays a link; the file at its end is replaced, or created when missing.
TEST_F(MixSaveTest, ALinkedTargetStaysALinkAndTheFileItNamesIsWritten)
{
    struct Chain {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name -> what it names
        std::string file;                                        // where the mix lands
    };
    const std::string absent = folder / "absent.vlbx";
    const std::vector<Chain> chains = {
        {"to the existing file", {{"link.vlbx", path}}, path},
        {"dangling, absolute", {{"link.vlbx", absent}}, absent},
        {"dangling, relative", {{"link.vlbx", "sub/absent.vlbx"}}, folder / "sub/absent.vlbx"},
        {"a chain ending nowhere", {{"link.vlbx", "second.vlbx"}, {"second.vlbx", absent}}, absent},
    };
    std::filesystem::create_directories(folder / "sub");
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.what);
        for (const auto& [name, to] : chain.links) {
            std::filesystem::remove(folder / name);
            ASSERT_EQ(symlink(to.c_str(), (folder / name).c_str()), 0);
        }
        ASSERT_TRUE(mix.SaveMixFile(folder / "link.vlbx", MixFile::kMagic)) << mix.SaveError();
        for (const auto& link : chain.links)
            EXPECT_TRUE(std::filesystem::is_symlink(folder / link.first));
        EXPECT_EQ(TempFolder::Read(chain.file).size(), 1176u);
        std::filesystem::remove(chain.file);
    }
}

// Temporary files of a save killed before its commit go with the next save of the same file, whatever
// their number; one that a writer still holds (locked), and every file not named as a temporary, stay.
TEST_F(MixSaveTest, ASaveRemovesTheTemporaryFilesOfItsFileThatNoWriterHolds)
{
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead);
    const std::string temporary = ".mix.vlbx.unfinished-save.";
    const std::string held = temporary + gone + "-3";  // a live save in another pid namespace
    const std::vector<std::string> removed = {temporary + gone + "-0", temporary + std::to_string(getpid()) + "-17",
                                              temporary + "q7Rw2ZkP0aXy"};
    const std::vector<std::string> kept = {
        held,
        temporary + "q7Rw2ZkP0aX",
        ".mix.vlbx." + gone + "-0",
        ".mix.vlbx.2024-12",
        ".other.vlbx.unfinished-save." + gone + "-0",
        temporary + gone + "-0.x",
        temporary + "notes",
    };
    for (const auto& list : {removed, kept})
        for (const std::string& name : list)
            TempFolder::Write(folder / name, {'t'});
    const int writer = open((folder / held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);

    ASSERT_TRUE(mix.SaveMixFile(path, MixFile::kMagic));
    close(writer);
    std::vector<std::string> expected = kept;
    expected.push_back("mix.vlbx");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

// Another user's link is not followed in a folder that anyone but the user can write (a shared folder
// such as /tmp, a group's project folder, another user's folder), whether it names a file of the user's
// or a name where one would be created.
TEST_F(MixSaveTest, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can plant a link as another user";
    const struct {
        mode_t mode;
        uid_t owner;
    } folders[] = {{01777, 0}, {01770, 0}, {02770, 0}, {0777, 0}, {0770, 0}, {0755, kOther}};
    const std::string shared = folder / "shared";
    const std::string link = shared + "/planted.vlbx";
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    for (const auto& f : folders) {
        for (const std::string& to : {path, folder / "absent.vlbx"}) {
            char what[64];
            snprintf(what, sizeof what, "folder %04o of uid %u, link to ", unsigned(f.mode), unsigned(f.owner));
            SCOPED_TRACE(what + to);
            ASSERT_EQ(chown(shared.c_str(), f.owner, f.owner), 0);
            ASSERT_EQ(chmod(shared.c_str(), f.mode), 0);
            std::filesystem::remove(link);
            ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
            ASSERT_EQ(lchown(link.c_str(), kOther, kOther), 0);

            EXPECT_FALSE(mix.SaveMixFile(link, MixFile::kMagic));
            EXPECT_EQ(mix.SaveError(), link + ": cannot follow its links: another user's link in a shared folder");
            EXPECT_EQ(TempFolder::Read(path), old);
            EXPECT_FALSE(std::filesystem::exists(folder / "absent.vlbx"));
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"mix.vlbx", "shared"}));
            EXPECT_TRUE(std::filesystem::is_symlink(link));
        }
    }
}

// A FIFO or a device is refused, by its own name or behind a link, and stays what it is.
TEST_F(MixSaveTest, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItIs)
{
    struct Target {
        const char* what;
        std::string given;  // the path saved to
        std::string node;   // what it names
    };
    const std::string real = std::filesystem::canonical(folder.Path());
    ASSERT_EQ(mkfifo((folder / "fifo.vlbx").c_str(), 0644), 0);
    // Where device nodes cannot be made, a FIFO stands in.
    if (mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(mkfifo((folder / "null").c_str(), 0666), 0);
    }
    ASSERT_EQ(symlink((folder / "null").c_str(), (folder / "link.vlbx").c_str()), 0);
    const std::vector<Target> targets = {
        {"a FIFO", folder / "fifo.vlbx", folder / "fifo.vlbx"},
        {"a device behind a link", folder / "link.vlbx", real + "/null"},
    };
    const std::vector<std::string> names = folder.Names();
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        struct stat before, after;
        ASSERT_EQ(stat(target.node.c_str(), &before), 0);
        EXPECT_FALSE(mix.SaveMixFile(target.given, MixFile::kMagic));
        EXPECT_EQ(mix.SaveError(), target.node + ": cannot replace the file: not a regular file");
        ASSERT_EQ(stat(target.node.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(folder.Names(), names);
    }
    EXPECT_EQ(stores, 0);
}

// The temporary file is its owner's alone while it is written; the saved file gets the permission bits
// of the file it replaces, never setuid, setgid or sticky, or 0666 less the umask when it is new.
TEST_F(MixSaveTest, ATemporaryFileIsPrivateAndASavedFileGetsOnlyPermissionBits)
{
    struct Case {
        const char* what;
        int before;  // the target's mode, -1 when it is new
        mode_t after;
    };
    const std::vector<Case> cases = {
        {"setuid", 04750, 0750},
        {"setgid and sticky", 03664, 0664},
        {"new", -1, 0640},
    };
    const mode_t mask = umask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder / "target.vlbx";
        std::filesystem::remove(target);
        if (c.before >= 0) {
            TempFolder::Write(target, old);
            ASSERT_EQ(chmod(target.c_str(), mode_t(c.before)), 0);
        }
        AtomicFile file(target);
        ASSERT_TRUE(file.Open()) << file.Error();
        ASSERT_TRUE(file.Write("new\n", 4));
        const std::vector<struct stat> temporary = OpenFilesIn(folder.Path());
        ASSERT_EQ(temporary.size(), 1u);
        EXPECT_EQ(temporary[0].st_mode & 07777, 0600u);
        struct stat info;
        ASSERT_TRUE(file.Commit()) << file.Error();
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after);
    }
    umask(mask);
}

// A replaced file keeps its permission bits, and its owner and group where the saver may give them:
// a root copy saving a user's mix leaves it the user's.
TEST_F(MixSaveTest, AReplacedFileKeepsItsPermissionsAndOwner)
{
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
    } cases[] = {
        {"the user's own", 0640, geteuid()},
        {"another user's, saved by root", 0600, kOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != geteuid() && geteuid() != 0)
            continue;  // only root gives a file away
        ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        ASSERT_TRUE(mix.SaveMixFile(path, MixFile::kMagic)) << mix.SaveError();
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, gid_t(c.owner));
        EXPECT_EQ(TempFolder::Read(path).size(), 1176u);
    }
}

// A mix the user could not open for writing (made read-only, or closed to all) is not replaced: the
// save is refused, as opening it for writing would be, and the file stays as it was.
TEST_F(MixSaveTest, AFileTheUserCannotWriteIsNotReplaced)
{
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(folder.Path().c_str(), kOther, kOther), 0);
        ASSERT_EQ(chown(path.c_str(), kOther, kOther), 0);
    }
    for (const mode_t mode : {0444, 0000}) {
        SCOPED_TRACE(mode == 0444 ? "read-only" : "closed to all");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        bool saved;
        if (root) {
            ActingAs user(kOther);
            ASSERT_TRUE(user.Holds(kOther));
            saved = mix.SaveMixFile(path, MixFile::kMagic);
        } else {
            saved = mix.SaveMixFile(path, MixFile::kMagic);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(mix.SaveError(), path + ": cannot replace the file: Permission denied");
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(TempFolder::Read(path), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"mix.vlbx"});
    }
}

TEST(AtomicFileTest, NothingCommittedNothingChanged)
{
    TempFolder folder;
    const std::string path = folder / "f";
    TempFolder::Write(path, {'a'});
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles);
        UsingFileSystem fileSystem({unnamedFiles, 0});
        {
            AtomicFile file(path);
            ASSERT_TRUE(file.Open());
            ASSERT_TRUE(file.Write("bbbb", 4));
            EXPECT_EQ(OpenFilesIn(folder.Path()).size(), 1u);  // the temporary file
            EXPECT_EQ(folder.Names().size(), unnamedFiles ? 1u : 2u);
        }
        EXPECT_EQ(TempFolder::Read(path), std::vector<uint8_t>{'a'});
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"f"});
    }

    AtomicFile unopened(path);
    EXPECT_FALSE(unopened.Write("x", 1));
    EXPECT_FALSE(unopened.Commit());
    EXPECT_FALSE(unopened.Error().empty());
    EXPECT_EQ(TempFolder::Read(path), std::vector<uint8_t>{'a'});
}

}  // namespace
