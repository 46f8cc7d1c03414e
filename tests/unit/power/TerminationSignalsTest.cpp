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

TEST_P(TerminationSignalsTest, TheFirstSignalAsksOnceOnThisThreadAndTheNextWouldEndTheProgram)
{
    const int signal = GetParam();
    int asked = 0;
    std::thread::id where;
    {
        TerminationSignals signals([&] {
            ++asked;
            where = std::this_thread::get_id();
        });
        for (int each : kQuitSignals)
            EXPECT_FALSE(HasDefaultAction(each)) << each;
        ASSERT_EQ(kill(getpid(), signal), 0);
        EXPECT_TRUE(Pump([&] { return asked > 0; }));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(where, std::this_thread::get_id()) << "runs where the main context is iterated";
        EXPECT_EQ(signals.Received(), signal);
        for (int each : kQuitSignals)
            EXPECT_TRUE(HasDefaultAction(each)) << each;
        Pump([] { return false; }, 50);
        EXPECT_EQ(asked, 1);
    }
}

// The GUI thread never comes back to the main context (its exit hangs): the second signal still ends
// the process, killed by that signal.
TEST_P(TerminationSignalsTest, ASecondSignalEndsTheProcessWhileTheMainContextIsNotRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            TerminationSignals signals([] { _exit(3); });
            raise(signal);
            usleep(100000);
            raise(signal);
            sleep(3);
            _exit(0);
        },
        ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(TermIntAndHangUp, TerminationSignalsTest, ::testing::ValuesIn(kQuitSignals));

TEST(TerminationSignals, WithoutASignalDestructionGivesTheDefaultActionsBack)
{
    {
        TerminationSignals signals([] {});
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
        TerminationSignals signals([] {});
        EXPECT_TRUE(HasAction(SIGHUP, SIG_IGN));
        EXPECT_FALSE(HasDefaultAction(SIGTERM));
    }
    EXPECT_TRUE(HasAction(SIGHUP, SIG_IGN));
    signal(SIGHUP, SIG_DFL);
}

}  // namespace
