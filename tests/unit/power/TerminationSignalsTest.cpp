#include <gtest/gtest.h>

#include "PrivateBus.h"
#include "platform/TerminationSignals.h"

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

bool HasAction(int signal, void (*handler)(int))
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == handler;
}

bool HasDefaultAction(int signal)
{
    return HasAction(signal, SIG_DFL);
}

const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

// The signals that follow the first (a logout's SIGTERM and SIGHUP, a terminal's two SIGHUPs) are held
// while the exit runs; once the mix is written, the next one would end the program.
TEST_P(TerminationSignalsTest, TheFirstSignalAsksOnceOnThisThreadAndTheOthersWaitForTheSave)
{
    const int signal = GetParam();
    int asked = 0;
    std::thread::id where;
    {
        TerminationSignals signals("test", [&] {
            ++asked;
            where = std::this_thread::get_id();
        });
        for (int each : kQuitSignals)
            EXPECT_FALSE(HasDefaultAction(each)) << each;
        ASSERT_EQ(kill(getpid(), signal), 0);
        for (int each : kQuitSignals)
            ASSERT_EQ(kill(getpid(), each), 0);
        EXPECT_TRUE(Pump([&] { return asked > 0; }));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(where, std::this_thread::get_id()) << "runs where the main context is iterated";
        EXPECT_EQ(signals.Received(), signal);
        for (int each : kQuitSignals)
            EXPECT_FALSE(HasDefaultAction(each)) << each;
        signals.ExitSaved();
        for (int each : kQuitSignals)
            EXPECT_TRUE(HasDefaultAction(each)) << each;
        Pump([] { return false; }, 50);
        EXPECT_EQ(asked, 1);
    }
}

// Rows: the second signal, and whether the mix is written before it comes. The GUI thread never comes
// back to the main context (its exit hangs): held signals do not end the process, the bound does, as
// the first signal would have; after the save, a signal ends it at once.
TEST_P(TerminationSignalsTest, AHungExitEndsAtItsBoundAndASignalAfterTheSaveAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signal = GetParam();
    for (int second : kQuitSignals) {
        SCOPED_TRACE(second);
        EXPECT_EXIT(
            {
                TerminationSignals signals("test", [] { _exit(3); }, 1);
                raise(signal);
                raise(second);
                usleep(600000);
                raise(second);
                sleep(5);
                _exit(0);
            },
            ::testing::KilledBySignal(signal),
            "test: the exit did not end within 1 s of the signal to quit; the program ends now\\.");
        EXPECT_EXIT(
            {
                TerminationSignals signals("test", [] { _exit(3); }, 1);
                raise(signal);
                usleep(100000);
                signals.ExitSaved();
                raise(second);
                sleep(5);
                _exit(0);
            },
            ::testing::KilledBySignal(second), "");
    }
}

INSTANTIATE_TEST_SUITE_P(TermIntAndHangUp, TerminationSignalsTest, ::testing::ValuesIn(kQuitSignals));

TEST(TerminationSignals, WithoutASignalDestructionGivesTheDefaultActionsBack)
{
    {
        TerminationSignals signals("test", [] {});
        EXPECT_FALSE(HasDefaultAction(SIGTERM));
        EXPECT_EQ(signals.Received(), 0);
    }
    for (int each : kQuitSignals)
        EXPECT_TRUE(HasDefaultAction(each)) << each;
}

// Started under nohup: the hang-up stays ignored while the object lives and after it.
TEST(TerminationSignals, AHangUpIgnoredAtStartStaysIgnored)
{
    signal(SIGHUP, SIG_IGN);
    {
        TerminationSignals signals("test", [] {});
        EXPECT_TRUE(HasAction(SIGHUP, SIG_IGN));
        EXPECT_FALSE(HasDefaultAction(SIGTERM));
    }
    EXPECT_TRUE(HasAction(SIGHUP, SIG_IGN));
    signal(SIGHUP, SIG_DFL);
}

}  // namespace
