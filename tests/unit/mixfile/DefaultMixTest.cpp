#include "unit/mixfile/MixFixture.h"

#include "CtrlPanel/DefaultMix.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// File accesses of this thread as an ordinary user's while it lives: as root, the file-system ids
// become nobody's (root's powers over files go with them) and folder is handed to that user; run by an
// ordinary user, nothing changes.
class AsUser {
public:
    static constexpr uid_t kUser = 65534;
    static bool IsRoot() { return geteuid() == 0; }
    explicit AsUser(const std::string& folder)
    {
        if (IsRoot() && chown(folder.c_str(), kUser, kUser) == 0) {
            setfsgid(kUser);
            setfsuid(kUser);
        }
    }
    ~AsUser()
    {
        if (IsRoot()) {
            setfsuid(0);
            setfsgid(0);
        }
    }
};

// Runs what on the file at path, however long the path: the folders are entered one name at a time
// (made when make is set).
template <typename What>
auto AtFile(const std::string& path, What what, bool make = false)
{
    const int back = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const size_t slash = path.rfind('/');
    bool reached = chdir("/") == 0;
    for (size_t at = 1; reached && at < slash;) {
        const size_t end = std::min(path.find('/', at), slash);
        const std::string name = path.substr(at, end - at);
        if (make)
            mkdir(name.c_str(), 0700);
        reached = chdir(name.c_str()) == 0;
        at = end + 1;
    }
    const auto result = what(reached ? path.substr(slash + 1) : std::string());
    EXPECT_EQ(fchdir(back), 0);
    close(back);
    return result;
}

// What replacing or changing a file alters: identity, modification time, size; and the bytes.
std::string StateOf(const std::string& path)
{
    return AtFile(path, [](const std::string& name) {
        struct stat info;
        if (lstat(name.c_str(), &info) != 0)
            return std::string("none");
        const std::vector<uint8_t> bytes = S_ISREG(info.st_mode) ? TempFolder::Read(name) : std::vector<uint8_t>{};
        return std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_mode) + " " +
               std::string(bytes.begin(), bytes.end());
    });
}

void WriteAt(const std::string& path, const std::vector<uint8_t>& bytes)
{
    AtFile(
        path,
        [&](const std::string& name) {
            TempFolder::Write(name, bytes);
            return 0;
        },
        true);
}

// The text of the box at index, or "" when there is none.
std::string Box(const RecordingMessageSink& messages, size_t index)
{
    return index < messages.messages.size() ? messages.messages[index] : "";
}

// Sets an environment variable while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = getenv(name);
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    std::string m_old;
};

class DefaultMixTest : public MixFileTest {
protected:
    std::vector<uint8_t> CorruptImage()
    {
        std::vector<uint8_t> bytes = mix.BuildMixImage(2, 1);
        bytes[600] ^= 1;
        return bytes;
    }
    DefaultMix defaultMix{mix, messages};
};

TEST_F(DefaultMixTest, TheDefaultMixLiesInTheXdgConfigFolderWhichIsCreated)
{
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
        defaultMix.SetDefaultMixPath();
    }
    EXPECT_EQ(defaultMix.GetPath(), folder / "config/VelbrinControl/com.brennimar.VelbrinDefault.vlbx");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config/VelbrinControl"));
    EXPECT_TRUE(defaultMix.IsSilent());

    // Set once: a later call keeps the path.
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "other").c_str());
    defaultMix.SetDefaultMixPath();
    EXPECT_EQ(defaultMix.GetPath(), folder / "config/VelbrinControl/com.brennimar.VelbrinDefault.vlbx");
}

TEST_F(DefaultMixTest, WithoutAnAbsoluteXdgConfigHomeTheHomeConfigFolderIsUsed)
{
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        ScopedEnv home("HOME", (folder / "home").c_str());
        ScopedEnv config("XDG_CONFIG_HOME", xdg);
        DefaultMix fresh(mix, messages);
        fresh.SetDefaultMixPath();
        EXPECT_EQ(fresh.GetPath(), folder / "home/.config/VelbrinControl/com.brennimar.VelbrinDefault.vlbx");
    }
}

TEST_F(DefaultMixTest, ACommandLineFileReplacesThePathAndIsWrittenAtExit)
{
    const std::string file = folder / "given.vlbx";
    defaultMix.SetCommandLinePath(file);
    defaultMix.SetDefaultMixPath();
    EXPECT_EQ(defaultMix.GetPath(), file);
    EXPECT_FALSE(defaultMix.IsSilent());

    // Missing: nothing shown at start, created at exit.
    EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::NotOpened);
    SetDistinctValues();
    EXPECT_TRUE(defaultMix.SaveAtExit());
    EXPECT_EQ(TempFolder::Read(file).size(), 1176u);

    // Present and sound: loaded, and written back at exit.
    ResetAll(0.5f);
    EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::Loaded);
    EXPECT_EQ(sets[7]->GetParameter(6), 0.7f + 0.006f);
    EXPECT_TRUE(defaultMix.SaveAtExit());
    EXPECT_TRUE(messages.messages.empty());
}

// Whatever the default mix is (sound, damaged, missing), a session that started from a rejected
// command-line file changes neither file: its mix goes beside the default mix, and a box says where.
TEST_F(DefaultMixTest, ARejectedCommandLineFileAndTheDefaultMixStayAsTheyAreAndTheMixGoesBesideIt)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    const std::string file = folder / "given.vlbx";
    const std::vector<uint8_t> corrupt = CorruptImage();
    const std::vector<uint8_t> sound = mix.BuildMixImage(2, 1);
    const struct {
        const char* what;
        const std::vector<uint8_t>* defaultMix;  // null: none
    } cases[] = {{"a sound default mix", &sound}, {"a damaged default mix", &corrupt}, {"no default mix", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder / "config");
        messages.messages.clear();
        DefaultMix session(mix, messages);
        session.SetDefaultMixPath();
        const std::string defaultFile = session.GetPath();
        if (c.defaultMix)
            TempFolder::Write(defaultFile, *c.defaultMix);
        TempFolder::Write(file, corrupt);
        session.SetCommandLinePath(file);

        EXPECT_EQ(session.LoadAtStart(), MixLoadResult::Corrupt);
        EXPECT_EQ(messages.messages, std::vector<std::string>{kCorrupt});
        SetDistinctValues();
        EXPECT_TRUE(session.SaveAtExit());
        EXPECT_EQ(TempFolder::Read(file), corrupt);
        if (c.defaultMix) {
            EXPECT_EQ(TempFolder::Read(defaultFile), *c.defaultMix);
        } else {
            EXPECT_FALSE(std::filesystem::exists(defaultFile));
        }
        EXPECT_FALSE(std::filesystem::exists(defaultFile + ".bak"));
        const std::string beside = session.SessionFile(file);
        EXPECT_EQ(std::filesystem::path(beside).parent_path(), std::filesystem::path(defaultFile).parent_path());
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_NE(messages.messages[1].find(file + " could not be read"), std::string::npos) << messages.messages[1];
        EXPECT_NE(messages.messages[1].find("saved as " + beside + "."), std::string::npos) << messages.messages[1];
        ResetAll(0.5f);
        EXPECT_EQ(mix.LoadMixFile(beside, false), MixLoadResult::Loaded);
        EXPECT_EQ(sets[7]->GetParameter(6), 0.7f + 0.006f);
    }

    // A save the user asks for over it is theirs to make; the file then is ours again.
    ASSERT_TRUE(mix.SaveMixFile(file, MixFile::kMagic));
    DefaultMix session(mix, messages);
    session.SetCommandLinePath(file);
    EXPECT_TRUE(session.SaveAtExit());
    EXPECT_EQ(TempFolder::Read(file).size(), 1176u);
}

// The .bak is the rejected file itself under a second name, however large: nothing is copied.
TEST_F(DefaultMixTest, ARejectedDefaultMixIsKeptOnceAsBakBeforeTheFirstWriteOverIt)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    defaultMix.SetDefaultMixPath();
    const std::string file = defaultMix.GetPath();
    const struct {
        const char* what;
        off_t sparse;  // 0: the damaged image; else a file of this size with nothing written
    } rejected[] = {{"a damaged mix", 0}, {"a sparse file of 1 GiB", off_t(1) << 30}};
    for (const auto& r : rejected) {
        SCOPED_TRACE(r.what);
        std::filesystem::remove(file + ".bak");
        TempFolder::Write(file, r.sparse ? std::vector<uint8_t>{} : CorruptImage());
        ASSERT_EQ(truncate(file.c_str(), r.sparse ? r.sparse : 1176), 0);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        struct stat before;
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        ResetAll(0.5f);
        const auto values = Snapshot();

        EXPECT_NE(defaultMix.LoadAtStart(), MixLoadResult::Loaded);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_EQ(Snapshot(), values);

        // A Save over it that fails once the .bak is made (a full disk) leaves the file the session's:
        // the second name is the program's own.
        {
            FileSizeLimit limit(500);
            EXPECT_FALSE(mix.SaveMixFile(file, MixFile::kMagic));
        }
        ASSERT_TRUE(defaultMix.SaveAtExit());
        EXPECT_TRUE(messages.messages.empty()) << messages.messages[0];
        struct stat backup;
        ASSERT_EQ(stat((file + ".bak").c_str(), &backup), 0);
        EXPECT_EQ(backup.st_ino, before.st_ino);
        EXPECT_EQ(backup.st_size, before.st_size);
        EXPECT_EQ(backup.st_mode & 0777, 0600u);  // as private as the file
        EXPECT_EQ(TempFolder::Read(file).size(), 1176u);
    }

    // Once: the next write does not keep the (now sound) file again.
    std::filesystem::remove(file + ".bak");
    ASSERT_TRUE(defaultMix.SaveAtExit());
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DefaultMixTest, ASoundOrMissingDefaultMixGetsNoBak)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    defaultMix.SetDefaultMixPath();
    EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::NotOpened);
    ASSERT_TRUE(defaultMix.SaveAtExit());
    EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::Loaded);
    ASSERT_TRUE(defaultMix.SaveAtExit());
    EXPECT_FALSE(std::filesystem::exists(defaultMix.GetPath() + ".bak"));
}

// The damaged default mix stays, the user is told, and every session of that file puts its mix in a
// session file of its own beside it; a name taken by anything is left alone, and the next name is taken.
TEST_F(DefaultMixTest, ABakThatCannotBeMadeKeepsTheRejectedFileAndTheMixGoesToItsSessionFile)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    defaultMix.SetDefaultMixPath();
    const std::string file = defaultMix.GetPath();
    const std::string beside = defaultMix.SessionFile(file);
    EXPECT_EQ(beside.rfind(file.substr(0, file.size() - 5) + ".session-", 0), 0u) << beside;
    const std::vector<uint8_t> corrupt = CorruptImage();
    TempFolder::Write(file, corrupt);
    std::filesystem::create_directories(file + ".bak/inside");  // the backup cannot replace a folder
    const auto configFolder = std::filesystem::path(file).parent_path();

    std::vector<std::vector<uint8_t>> sessionMixes;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        messages.messages.clear();
        messages.styles.clear();
        EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::Corrupt);
        ResetAll(float(session + 1) / 10.0f);  // each session's own mix
        EXPECT_TRUE(defaultMix.SaveAtExit());
        EXPECT_EQ(TempFolder::Read(file), corrupt);
        const std::string own = session == 0 ? beside : beside.substr(0, beside.size() - 5) + "-" +
                                                            std::to_string(session + 1) + ".vlbx";
        sessionMixes.push_back(TempFolder::Read(own));
        EXPECT_EQ(sessionMixes.back().size(), 1176u);
        ASSERT_EQ(messages.messages.size(), 1u);
        const std::string& box = messages.messages[0];
        EXPECT_NE(box.find(file + ".bak: cannot replace the file: Is a directory"), std::string::npos) << box;
        EXPECT_NE(box.find("saved as " + own + "."), std::string::npos) << box;
        EXPECT_EQ(messages.styles[0], MessageStyle::Ok | MessageStyle::IconError | MessageStyle::KeepUntilSeen);
        // The mix, its .bak, and one session file for each session so far.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(configFolder), {}), 3 + session);
    }
    EXPECT_NE(sessionMixes[0], sessionMixes[1]);
    EXPECT_EQ(TempFolder::Read(beside), sessionMixes[0]) << "no session writes over another's mix";

    const std::string next = beside.substr(0, beside.size() - 5) + "-2.vlbx";
    const std::string outside = folder / "outside";
    const struct {
        const char* what;
        std::function<void()> take;
    } others[] = {
        {"a file that is no mix", [&] { TempFolder::Write(beside, {'n', 'o', 't', 'e', 's', 0, 0, 0, 1}); }},
        {"a link to a file", [&] { std::filesystem::create_symlink(outside, beside); }},
        {"a folder", [&] { std::filesystem::create_directories(beside + "/inside"); }},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        std::filesystem::remove_all(beside);
        std::filesystem::remove(next);
        TempFolder::Write(outside, {'x'});
        other.take();
        const auto kind = std::filesystem::symlink_status(beside).type();
        const std::vector<uint8_t> held = kind == std::filesystem::file_type::regular ? TempFolder::Read(beside)
                                                                                        : std::vector<uint8_t>{};
        messages.messages.clear();
        EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::Corrupt);
        EXPECT_TRUE(defaultMix.SaveAtExit());
        EXPECT_EQ(TempFolder::Read(next).size(), 1176u);
        EXPECT_EQ(std::filesystem::symlink_status(beside).type(), kind);
        if (kind == std::filesystem::file_type::regular) {
            EXPECT_EQ(TempFolder::Read(beside), held);
        }
        EXPECT_EQ(TempFolder::Read(outside), std::vector<uint8_t>{'x'});
        EXPECT_EQ(TempFolder::Read(file), corrupt);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].find("saved as " + next + "."), std::string::npos) << messages.messages[0];
    }
}

// Whatever keeps the mix from its file at exit, the file stays as it was, the mix goes to the file's
// session file, and one box names the file and the system's reason and says where the mix went; when
// the session file cannot be written either, the box says so and why. Run as an ordinary user.
TEST_F(DefaultMixTest, AMixThatCannotBeWrittenAtExitGoesToTheSessionFileOrTheBoxSaysItIsLost)
{
    struct Failure {
        const char* what;
        std::function<std::string(DefaultMix&)> arrange;  // the file that cannot be written
        std::string reason;
        std::string sessionReason;  // why the session file cannot be written either; "": it can
    };
    const std::string config = folder / "config/VelbrinControl";
    const std::string defaultFile = config + "/com.brennimar.VelbrinDefault.vlbx";
    std::unique_ptr<FileSizeLimit> limit;
    const std::vector<Failure> failures = {
        {"a full disk",
         [&](DefaultMix&) {
             limit = std::make_unique<FileSizeLimit>(500);  // the image is 1176 bytes
             return defaultFile;
         },
         "cannot write: File too large", "cannot write: File too large"},
        {"the default mix is a folder",
         [&](DefaultMix&) {
             std::filesystem::create_directories(defaultFile + "/inside");
             return defaultFile;
         },
         "cannot replace the file: Is a directory", ""},
        {"a mix the user made read-only",
         [&](DefaultMix& atExit) {
             TempFolder::Write(folder / "mine.vlbx", mix.BuildMixImage(2, 1));
             chmod((folder / "mine.vlbx").c_str(), 0444);
             atExit.SetCommandLinePath(folder / "mine.vlbx");
             return folder / "mine.vlbx";
         },
         "cannot replace the file: Permission denied", ""},
        {"a read-only folder",
         [&](DefaultMix& atExit) {
             std::filesystem::create_directories(folder / "shelf");
             chmod((folder / "shelf").c_str(), 0555);
             atExit.SetCommandLinePath(folder / "shelf/given.vlbx");
             return folder / "shelf/given.vlbx";
         },
         "cannot create a file in " + folder / "shelf: Permission denied", ""},
        {"a command-line file in a missing folder",
         [&](DefaultMix& atExit) {
             atExit.SetCommandLinePath(folder / "gone/given.vlbx");
             return folder / "gone/given.vlbx";
         },
         "cannot create a file in " + folder / "gone: No such file or directory", ""},
        {"the configuration folder cannot be made",
         [&](DefaultMix&) {
             TempFolder::Write(folder / "config", {'x'});
             return defaultFile;
         },
         "cannot create the folder " + config + ": Not a directory",
         "cannot create the folder " + config + ": Not a directory"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        std::filesystem::remove_all(folder / "config");
        messages.messages.clear();
        messages.styles.clear();
        ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
        AsUser user(folder.Path());
        DefaultMix atExit(mix, messages);
        const std::string file = failure.arrange(atExit);
        atExit.SetDefaultMixPath();
        atExit.LoadAtStart();
        const std::string before = StateOf(file);
        SetDistinctValues();
        EXPECT_EQ(atExit.SaveAtExit(), failure.sessionReason.empty());
        limit.reset();
        const std::string session = atExit.SessionFile(file);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0],
                  std::string("Error|Could not save the mix file.\n\n") + file + ": " + failure.reason + "\n\n" +
                      (failure.sessionReason.empty() ? "This session's mix was saved as " + session + "."
                                                     : "The session file could not be written either.\n\n" +
                                                           session + ": " + failure.sessionReason +
                                                           "\n\nThis session's mix is not saved."));
        EXPECT_EQ(messages.styles[0], MessageStyle::Ok | MessageStyle::IconError | MessageStyle::KeepUntilSeen);
        EXPECT_EQ(StateOf(file), before);
        if (failure.sessionReason.empty()) {
            ResetAll(0.5f);
            EXPECT_EQ(mix.LoadMixFile(session, true), MixLoadResult::Loaded);
            EXPECT_EQ(sets[7]->GetParameter(6), 0.7f + 0.006f);
        } else {
            EXPECT_FALSE(std::filesystem::exists(session));
        }
        chmod((folder / "shelf").c_str(), 0755);
    }
}

// A file this session did not read as it is at exit is not written over: one that could not be read at
// start-up (the box then names it and the reason), and one that something else changed, replaced or
// made while the session ran. It is left as it is and the mix goes to its session file. What this
// process itself saved there counts as read. Run as an ordinary user.
TEST_F(DefaultMixTest, AFileTheSessionDidNotReadAsItIsNowIsKeptAndTheMixGoesToItsSessionFile)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    const std::vector<uint8_t> image = mix.BuildMixImage(2, 1);
    std::vector<uint8_t> other = image;
    other[100] ^= 1;
    MixWords fixed = MixWords::From(other);
    fixed.FixBlockSum(5);
    fixed.FixLengthAndSum();
    other = fixed.Bytes();
    const std::string config = folder / "config/VelbrinControl";
    const std::string given = folder / "given.vlbx";
    std::string deep = folder.Path();
    while (deep.size() < 5000)
        deep += "/" + std::string(200, 'f');
    deep += "/deep.vlbx";
    const auto replace = [&](const std::string& file) {
        TempFolder::Write(file + ".new", other);
        std::filesystem::rename(file + ".new", file);
    };
    struct Unseen {
        const char* what;
        std::string file;  // "": the default mix
        std::function<void(const std::string&)> before, during;
        std::string startBox;  // what the box at start-up says after the file's name; "": no box
        std::string exitBox;   // what the box at exit says after the file's name; "": written, no box
    };
    const std::string unread = " could not be read at start-up. It is left as it is";
    const std::string changed = " was changed by something else after this session read it. It is left as it is";
    const std::vector<Unseen> rows = {
        {"a command-line mix of mode 000", given, [](const std::string& f) { chmod(f.c_str(), 0); }, nullptr,
         ": Permission denied", unread + ", and so is the default mix. "},
        {"a default mix only root may read", "",
         [](const std::string& f) {
             chmod(f.c_str(), AsUser::IsRoot() ? 0600 : 0);
             if (AsUser::IsRoot()) {
                 setfsuid(0);
                 chown(f.c_str(), 0, 0);
                 setfsuid(AsUser::kUser);
             }
         },
         nullptr, ": Permission denied", unread + ". "},
        {"a command-line path too long to open", deep, nullptr, nullptr, ": File name too long",
         unread + ", and so is the default mix. "},
        {"a command-line link that names itself", given,
         [](const std::string& f) {
             std::filesystem::remove(f);
             std::filesystem::create_symlink(f, f);
         },
         nullptr, ": Too many levels of symbolic links", unread + ", and so is the default mix. "},
        {"a mix copied over the default mix", "", nullptr,
         [&](const std::string& f) {
             TempFolder::Write(f, other);
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // as a backup's
             utimensat(AT_FDCWD, f.c_str(), times, 0);
         },
         "", changed + ". "},
        {"a mix moved over the command-line mix", given, nullptr, replace, "",
         changed + ", and so is the default mix. "},
        {"a command-line mix made while the session ran", given, [](const std::string& f) { unlink(f.c_str()); },
         [&](const std::string& f) { TempFolder::Write(f, other); }, "",
         " did not exist when this session started, and has been made by something else since. It is left as it "
         "is, and so is the default mix. "},
        {"the default mix saved through Save after a change", "", nullptr,
         [&](const std::string& f) {
             replace(f);
             mix.SaveMixFile(f, MixFile::kMagic);
         },
         "", ""},
        {"the default mix made unreadable", "", nullptr, [](const std::string& f) { chmod(f.c_str(), 0); }, "",
         changed + ". "},
        // What leaves the bytes alone leaves the file the session's.
        {"a touch", "", nullptr, [](const std::string& f) { utimensat(AT_FDCWD, f.c_str(), nullptr, 0); }, "", ""},
        {"a chmod to the mode it has", given, nullptr,
         [](const std::string& f) {
             struct stat info;
             stat(f.c_str(), &info);
             chmod(f.c_str(), info.st_mode & 07777);
         },
         "", ""},
        {"a second hard link (a snapshot)", "", nullptr,
         [](const std::string& f) { link(f.c_str(), (f + ".snapshot").c_str()); }, "", ""},
        {"a user extended attribute (a sync client)", "", nullptr,
         [](const std::string& f) { EXPECT_EQ(setxattr(f.c_str(), "user.synced", "1", 1, 0), 0) << strerror(errno); },
         "", ""},
        {"the same bytes saved again by an editor", given, nullptr,
         [&](const std::string& f) {
             TempFolder::Write(f + ".new", TempFolder::Read(f));
             std::filesystem::rename(f + ".new", f);
         },
         "", ""},
    };
    for (const Unseen& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(folder / "config");
        std::filesystem::remove(given);
        messages.messages.clear();
        AsUser user(folder.Path());
        DefaultMix session(mix, messages);
        if (!row.file.empty())
            session.SetCommandLinePath(row.file);
        session.SetDefaultMixPath();
        const std::string file = session.GetPath();
        WriteAt(file, image);
        if (row.before)
            row.before(file);

        session.LoadAtStart();
        EXPECT_EQ(Box(messages, 0), row.startBox.empty() ? ""
                                                         : "Error|Could not read the mix file.\n\n" + file +
                                                               row.startBox +
                                                               "\n\nIt is left as it is: at exit, this session's "
                                                               "mix goes to a file of its own.");
        if (row.during)
            row.during(file);
        const std::string kept = StateOf(file);
        messages.messages.clear();
        SetDistinctValues();
        EXPECT_TRUE(session.SaveAtExit());
        if (row.exitBox.empty()) {
            EXPECT_TRUE(messages.messages.empty()) << Box(messages, 0);
            EXPECT_NE(StateOf(file), kept);
            continue;
        }
        EXPECT_EQ(StateOf(file), kept);
        const std::string beside = session.SessionFile(file);
        EXPECT_EQ(std::filesystem::path(beside).parent_path(), config);
        EXPECT_EQ(Box(messages, 0),
                  "Error|The mix file " + file + row.exitBox + "This session's mix was saved as " + beside + ".");
        ResetAll(0.5f);
        EXPECT_EQ(mix.LoadMixFile(beside, true), MixLoadResult::Loaded);
        EXPECT_EQ(sets[7]->GetParameter(6), 0.7f + 0.006f);
    }
}

// Two files whose session files would have the same name (their paths' digits are alike), each in two
// sessions: every session's mix is in a session file of its own, none written over by another.
TEST_F(DefaultMixTest, EverySessionKeepsItsOwnSessionFileWhenTheNamesOfTwoFilesCollide)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    // A pair of folders whose "mix.vlbx" paths have the same 32-bit FNV-1a: a birthday search among
    // 2^19 scattered names, which finds about 32 pairs and misses once in e^32.
    const std::string base = std::filesystem::canonical(folder.Path()).string() + "/d";
    const auto hash = [](uint32_t h, const std::string& text) {
        for (unsigned char c : text)
            h = (h ^ c) * 16777619u;
        return h;
    };
    const auto name = [&](uint32_t i) {
        char hex[9];
        snprintf(hex, sizeof hex, "%08x", i * 0x9E3779B9u);
        return base + hex + "/mix.vlbx";
    };
    const uint32_t stem = hash(2166136261u, base);
    std::vector<std::pair<uint32_t, uint32_t>> hashes;
    for (uint32_t i = 0; i < (1u << 19); ++i)
        hashes.emplace_back(hash(stem, name(i).substr(base.size())), i);
    std::sort(hashes.begin(), hashes.end());
    const auto pair = std::adjacent_find(hashes.begin(), hashes.end(),
                                         [](const auto& a, const auto& b) { return a.first == b.first; });
    ASSERT_NE(pair, hashes.end());
    const std::string paths[2] = {name(pair->second), name((pair + 1)->second)};
    std::vector<std::string> sessionFiles;
    for (const int which : {0, 1, 0, 1}) {
        SCOPED_TRACE(paths[which]);
        std::filesystem::create_directories(std::filesystem::path(paths[which]).parent_path());
        TempFolder::Write(paths[which], CorruptImage());
        DefaultMix session(mix, messages);
        session.SetCommandLinePath(paths[which]);
        session.SetDefaultMixPath();
        EXPECT_EQ(session.LoadAtStart(), MixLoadResult::Corrupt);
        ResetAll(float(sessionFiles.size() + 1) / 10.0f);  // each session's own mix
        messages.messages.clear();
        EXPECT_TRUE(session.SaveAtExit());
        const std::string box = Box(messages, 0);
        const size_t at = box.find("saved as ");
        ASSERT_NE(at, std::string::npos) << box;
        sessionFiles.push_back(box.substr(at + 9, box.size() - at - 10));
    }
    DefaultMix names(mix, messages);
    names.SetDefaultMixPath();
    EXPECT_EQ(names.SessionFile(paths[1]), sessionFiles[0]);  // the names collide
    EXPECT_EQ(std::set<std::string>(sessionFiles.begin(), sessionFiles.end()).size(), 4u);
    for (size_t k = 0; k < sessionFiles.size(); ++k) {
        ASSERT_EQ(mix.LoadMixFile(sessionFiles[k], true), MixLoadResult::Loaded);
        EXPECT_EQ(sets[0]->GetParameter(0), float(k + 1) / 10.0f);
    }
}

// A file named on the command line that brings no mix leaves the session on the default mix (read
// silently), not on factory values; the default mix is not written at exit, the missing file is
// made, and a rejected or unreadable one is kept. Run as an ordinary user.
TEST_F(DefaultMixTest, ACommandLineFileThatBringsNoMixLeavesTheSessionOnTheDefaultMix)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    const std::string given = folder / "given.vlbx";
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool written;  // the file receives the mix at exit
    } rows[] = {
        {"a missing file", [] {}, true},
        {"a damaged file", [&] { TempFolder::Write(given, CorruptImage()); }, false},
        {"an unreadable file",
         [&] {
             TempFolder::Write(given, mix.BuildMixImage(2, 1));
             chmod(given.c_str(), 0);
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(folder / "config");
        std::filesystem::remove(given);
        AsUser user(folder.Path());
        DefaultMix session(mix, messages);
        session.SetCommandLinePath(given);
        session.SetDefaultMixPath();
        const std::string defaultFile = folder / "config/VelbrinControl/com.brennimar.VelbrinDefault.vlbx";
        SetDistinctValues();
        const auto own = Snapshot();
        TempFolder::Write(defaultFile, mix.BuildMixImage(2, 1));
        row.arrange();
        const std::string kept = StateOf(given);
        ResetAll(0.5f);

        session.LoadAtStart();
        EXPECT_TRUE(session.AppliedAtStart());
        EXPECT_EQ(Snapshot(), own);
        const std::vector<uint8_t> defaultBytes = TempFolder::Read(defaultFile);
        EXPECT_TRUE(session.SaveAtExit());
        EXPECT_EQ(TempFolder::Read(defaultFile), defaultBytes);
        if (row.written) {
            EXPECT_EQ(TempFolder::Read(given), defaultBytes);
        } else {
            EXPECT_EQ(StateOf(given), kept);
        }
    }
}

// A wrapper's "$1" with nothing in it: the session reads and writes the default mix, without a box.
TEST_F(DefaultMixTest, AnEmptyCommandLineNameIsAPlainStart)
{
    ScopedEnv xdg("XDG_CONFIG_HOME", (folder / "config").c_str());
    defaultMix.SetCommandLinePath("");
    defaultMix.SetDefaultMixPath();
    const std::string file = folder / "config/VelbrinControl/com.brennimar.VelbrinDefault.vlbx";
    EXPECT_EQ(defaultMix.GetPath(), file);
    SetDistinctValues();
    const auto own = Snapshot();
    TempFolder::Write(file, mix.BuildMixImage(2, 1));
    ResetAll(0.5f);

    EXPECT_EQ(defaultMix.LoadAtStart(), MixLoadResult::Loaded);
    EXPECT_EQ(Snapshot(), own);
    ResetAll(0.25f);
    EXPECT_TRUE(defaultMix.SaveAtExit());
    EXPECT_TRUE(messages.messages.empty()) << Box(messages, 0);
    EXPECT_EQ(TempFolder::Read(file), mix.BuildMixImage(2, 1));
}

TEST_F(DefaultMixTest, NothingIsWrittenWhenWritingAtExitIsOff)
{
    defaultMix.SetCommandLinePath(folder / "given.vlbx");
    defaultMix.DisableWriteOnExit();
    EXPECT_FALSE(defaultMix.SaveAtExit());
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
