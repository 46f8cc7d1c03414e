#include "FirmwareFixture.h"

#include "platform/SystemPrivilegedRunner.h"
#include "platform/helper/ChildProcess.h"
#include "platform/helper/LineChannel.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Command = std::vector<std::string>;

class DriverManagementTest : public FirmwareTest {
protected:
    // Starts an update of the fixture's file; a result of 0 is success.
    int Update() { return updater->Update(file.bytes.data(), uint32_t(file.bytes.size())); }

    const FirmwareFile file = FirmwareFile::Build({{kImageMain, 100, 0x20000000}});
    // Handle of an interface the test itself opens on the unit; 0 when none is held.
    FwHandle blocker = 0;
};

TEST_F(DriverManagementTest, OpeningUnloadsTheUnitsDriversAndClosingLoadsExactlyThoseBack)
{
    // Unloading removes the remote driver first and then the main one, and only closing runs the
    // loads, in the reverse order.
    ASSERT_EQ(Update(), 0);
    EXPECT_TRUE(updater->IsDeviceOpen());
    EXPECT_FALSE(updater->DriversLoaded());
    EXPECT_EQ(runner.Authorizations(), 1);
    EXPECT_EQ(runner.Commands(), (std::vector<Command>{Unload("snd-velbrin-remote"), Unload("snd-velbrin")}));
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{2000, 1000, 1000}));

    runner.Clear();
    clock.Reset();
    // Close answers 1 when every reload it ran succeeded, or none was needed, and 0 when one
    // failed.
    EXPECT_EQ(updater->Close(), 1);
    EXPECT_EQ(runner.Commands(), (std::vector<Command>{Load("snd-velbrin"), Load("snd-velbrin-remote")}));
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{1000, 1000, 1000, 2000}));
    EXPECT_TRUE(updater->DriversLoaded());
    EXPECT_FALSE(updater->IsDeviceOpen());
    EXPECT_EQ(raw.OpenDevices(), 0);
    EXPECT_EQ(runner.Authorizations(), 0) << "closing asks nothing";
    EXPECT_FALSE(runner.IsAuthorized()) << "the update's rights end with it";
}

// One refused update: the fault set up before it, the code Update must return, the driver commands
// expected in order, and the one message expected.
struct UpdateCase {
    const char* what;
    std::function<void()> script;
    int result;
    std::vector<Command> commands;
    const char* said;  // the line that reports the failure, or nullptr
};

// Every refused Update leaves the unit's drivers loaded and no interface of the updater open.
TEST_F(DriverManagementTest, ARefusedUpdateLeavesNothingUnloaded)
{
    const Command unloadRemote = Unload("snd-velbrin-remote"), unloadMain = Unload("snd-velbrin");
    const Command loadRemote = Load("snd-velbrin-remote"), loadMain = Load("snd-velbrin");
    // Only a driver that was unloaded is loaded again. A failed first unload therefore loads
    // nothing, and a failed second unload reloads just the remote driver. Faults found after both
    // unloads reload both, main first.
    const UpdateCase cases[] = {
        {"rights refused", [this] { runner.RefuseAuthorization(true); }, 4, {},
         "Administrator rights were not granted: refused by the simulation"},
        {"first unload fails", [&] { runner.FailCommand(unloadRemote, 1); }, 5,
         {unloadRemote}, "Could not unload driver snd-velbrin-remote (status 1)"},
        {"second unload fails", [&] { runner.FailCommand(unloadMain, 1); }, 5,
         {unloadRemote, unloadMain, loadRemote}, "Could not unload driver snd-velbrin (status 1)"},
        {"no unit on the bus", [this] { bus.Unplug(&unit); }, 5, {}, nullptr},
        {"the unit held by another interface",
         [this] {
             // Holds the unit open through the raw interface and keeps the handle in blocker, so
             // the checks below count it and the loop closes it.
             raw.OpenDevice(raw.MatchDevices(0x5D3B, 0).front().serviceId, &blocker);
         },
         5, {unloadRemote, unloadMain, loadMain, loadRemote}, nullptr},
        {"no bridgeCo tag", [this] { unit.flash.SetIdentity("bridgeCx", 1); }, 7,
         {unloadRemote, unloadMain, loadMain, loadRemote}, nullptr},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine and sink for each case, so no state from the previous case carries over.
        updater = std::make_unique<FirmwareUpdater>();
        updater->SetMessageSink([this](const std::string& line) { messages.push_back(line); });
        messages.clear();
        runner.Clear();
        // Plugs the unit back in after the unplugging case; the identity is reset at the end of
        // the loop for the same reason.
        bus.Plug(&unit);
        c.script();
        EXPECT_EQ(Update(), c.result);
        EXPECT_EQ(runner.Commands(), c.commands);
        EXPECT_EQ(messages, c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{});
        EXPECT_FALSE(runner.IsAuthorized());
        EXPECT_TRUE(runner.UnloadedDrivers().empty());
        EXPECT_TRUE(updater->DriversLoaded());
        EXPECT_FALSE(updater->IsDeviceOpen());
        // The blocker's interface is the only one allowed to stay open; exchange closes it and
        // sets blocker to 0 for the next case.
        EXPECT_EQ(raw.OpenDevices(), blocker ? 1 : 0);
        if (blocker)
            raw.CloseDevice(std::exchange(blocker, 0));
        unit.flash.SetIdentity("bridgeCo", 0x00A5C3E1);
    }
}

TEST_F(DriverManagementTest, ABadImageIsRefusedBeforeRightsAreAskedOrDriversTouched)
{
    std::vector<uint8_t> bytes = file.bytes;
    // Cutting the file at the image's offset plus 99 leaves the 100-byte image one byte short.
    bytes.resize(file.table[kImageMain].fileOffset + 99);  // image 1 now ends past the file
    EXPECT_EQ(updater->Update(bytes.data(), uint32_t(bytes.size())), 6);
    EXPECT_EQ(runner.Authorizations(), 0);
    EXPECT_TRUE(runner.Commands().empty());
    EXPECT_TRUE(unit.flash.Log().empty());
}

TEST_F(DriverManagementTest, AFailedReloadIsReportedAndRetriedForThatDriverOnly)
{
    ASSERT_EQ(Update(), 0);
    runner.Clear();
    runner.FailCommand(Load("snd-velbrin"), 1);
    EXPECT_EQ(updater->Close(), 0);
    // Both loads still run when the first fails, and only the failed driver stays listed as
    // unloaded.
    EXPECT_EQ(runner.Commands(), (std::vector<Command>{Load("snd-velbrin"), Load("snd-velbrin-remote")}));
    EXPECT_EQ(runner.UnloadedDrivers(), (std::vector<std::string>{"snd-velbrin"}));
    EXPECT_FALSE(updater->DriversLoaded());
    EXPECT_TRUE(Said("Could not load driver snd-velbrin again (status 1)"));
    EXPECT_TRUE(runner.IsAuthorized()) << "the rights stay for the next try";

    runner.Clear();
    // LoadDrivers retries only snd-velbrin, using the rights kept from the update, and gives them
    // up once everything is loaded.
    EXPECT_TRUE(updater->LoadDrivers());
    EXPECT_EQ(runner.Commands(), (std::vector<Command>{Load("snd-velbrin")}));
    EXPECT_TRUE(updater->DriversLoaded());
    EXPECT_EQ(runner.Authorizations(), 0);
    EXPECT_FALSE(runner.IsAuthorized());
}

TEST_F(DriverManagementTest, ClosingWithNothingOpenOrUnloadedRunsNothing)
{
    // With no update run, Close and LoadDrivers both succeed without a command or a sleep.
    EXPECT_EQ(updater->Close(), 1);
    EXPECT_TRUE(updater->LoadDrivers());
    EXPECT_TRUE(runner.Commands().empty());
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(DriverManagementTest, WithoutRightsNothingIsOpened)
{
    // Without an update, no rights were granted: opening fails, QueryDevice answers this error
    // code, and no interface is left open.
    EXPECT_FALSE(updater->OpenDevice());
    EXPECT_EQ(updater->QueryDevice(), int(0xE00002BC));
    EXPECT_TRUE(runner.Commands().empty());
    EXPECT_EQ(raw.OpenDevices(), 0);
}

std::string BuiltFile(const std::string& name)
{
    // VELBRIN_BINARY_DIR in the environment overrides the build directory compiled in.
    const char* dir = getenv("VELBRIN_BINARY_DIR");
    return std::string(dir ? dir : VELBRIN_BUILD_DIR) + "/" + name;
}

// The real privileged runner and helper (the tests' build, started directly, with a stand-in for the
// driver tool), whose helper ends after a second without a request. Every block of the image times
// out, and each virtual second of the engine's waits takes 50 ms: the unload and the reload are
// seconds apart.
TEST_F(DriverManagementTest, AnUpdateThatOutlastsTheHelpersIdleBoundLoadsTheDriversAgain)
{
    TempFolder folder;
    const std::string toolLog = folder / "tool.log";
    // A shell script takes the driver tool's place and appends its arguments to tool.log, one line
    // per call, so the order of unloads and loads can be read back.
    std::ofstream(folder / "modprobe") << "#!/bin/sh\necho \"$*\" >>" << toolLog << "\n";
    chmod((folder / "modprobe").c_str(), 0755);
    const std::string helper = folder / DriverHelper::kProgramName;
    std::filesystem::copy_file(BuiltFile("tests/velbrin-driver-helper-test"), helper);
    chmod(helper.c_str(), 0755);
    SystemPrivilegedRunner::Config config;
    // With the pkexec command emptied, the helper is started without it, from the copy in the
    // folder.
    config.pkexec.clear();
    config.helper = helper;
    config.tool = folder / "modprobe";
    config.commandMs = 5000;
    config.idleMs = 1000;
    config.helperOwner = geteuid();
    SystemPrivilegedRunner helperRunner(config);
    static SimClock slow(20);  // outlives the bus's ticker, which may still be reading it
    // The destructor runs however the test leaves, including an ASSERT's early return, so the
    // fixture's updater, clock and runner are put back each time.
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[this] {
        updater.reset();  // its rights come from the runner that goes with this test
        SetClock(&clock);
        SetPrivilegedRunner(&runner);
    }};
    SetPrivilegedRunner(&helperRunner);
    SetClock(&slow);

    const int blocks = 40;
    const FirmwareFile image = FirmwareFile::Build({{kImageMain, blocks * 1024, 0x20000000}});
    // Each of the 40 blocks gets a corrupt echo, so each one times out and reports one TIMEOUT!
    // line.
    for (int n = 1; n <= blocks; ++n)
        unit.flash.Script(kSimFlashBlock, n, SimFlashFault::CorruptEcho);
    ASSERT_EQ(updater->Update(image.bytes.data(), uint32_t(image.bytes.size())), 0) << helperRunner.Error();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(updater->RunUpdate(), 0);
    // More than 2 s of real time passes in the update, twice the helper's idle bound.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * config.idleMs));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "TIMEOUT!"), blocks);
    EXPECT_TRUE(updater->DriversLoaded()) << helperRunner.Error();
    std::vector<std::string> toolLines;
    std::ifstream in(toolLog);
    for (std::string line; std::getline(in, line);)
        toolLines.push_back(line);
    // The tool saw the two unloads (-r) first, then the loads in the reverse order.
    EXPECT_EQ(toolLines, (std::vector<std::string>{"-r -- snd-velbrin-remote", "-r -- snd-velbrin", "-- snd-velbrin",
                                                   "-- snd-velbrin-remote"}));
}

TEST(FirmwareUpdaterInstance, TheGlobalEngineStartsIdle)
{
    // Each call returns the same engine, which starts with no progress, phase 0, drivers loaded
    // and no device open.
    FirmwareUpdater& updater = GetFirmwareUpdater();
    EXPECT_EQ(&updater, &GetFirmwareUpdater());
    EXPECT_EQ(updater.GetProgress(), 0.0f);
    EXPECT_EQ(updater.GetPhase(), 0);
    EXPECT_TRUE(updater.DriversLoaded());
    EXPECT_FALSE(updater.IsDeviceOpen());
    EXPECT_EQ(updater.ProductName(), "***");
}

// The process's engine is destroyed at exit before everything it needs: it closes the unit
// and loads the drivers again instead of dying in the clock, the bus or the runner.
TEST(FirmwareUpdaterInstance, TheGlobalEngineLoadsTheDriversAgainAtExit)
{
    const std::string probe = BuiltFile("tests/probe_firmware_exit");
    int out[2];
    // The probe writes its lines to this pipe and reads stdin from /dev/null. The parent closes
    // its own copy of the write end, so ReadLine reaches the end when the probe exits.
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ChildProcess child;
    const bool started = child.Start({probe}, none, out[1], false);
    close(out[1]);
    close(none);
    ASSERT_TRUE(started) << probe;

    std::vector<std::string> lines;
    LineChannel said(out[0]);
    // Reads until anything other than a line comes back, waiting up to 60 s for each one.
    for (std::string line; said.ReadLine(60000, &line) == LineChannel::kLine;)
        lines.push_back(line);
    close(out[0]);
    EXPECT_EQ(child.Finish(5000, 1000), 0) << "the probe ended normally";
    const std::string tool = kDriverTool;
    // The reloads come after main returns, so they run while the process tears down its globals.
    EXPECT_EQ(lines, (std::vector<std::string>{tool + " -r -- snd-velbrin-remote", tool + " -r -- snd-velbrin",
                                               "main returns", tool + " -- snd-velbrin",
                                               tool + " -- snd-velbrin-remote"}));
}

}  // namespace
