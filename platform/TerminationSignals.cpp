/*
 * The quit-signal handlers record only the first signal, arm alarm for the exit bound, and write a
 * byte to a non-blocking pipe. A GLib fd source on the pipe's read end then runs Waker::OnWake on
 * the main context, which records the signal and calls onQuit. If SIGALRM comes first, OnExitBound
 * writes the prepared line and raises the first signal again with its default action. The
 * constructor prepares all the shared state before installing the handlers; the destructor
 * restores the defaults and cancels the alarm before closing the pipe.
 */
#include "platform/TerminationSignals.h"

#include "platform/DebugLog.h"

#include <glib-unix.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Shared with the signal handlers: lock-free atomics and a text written before the handlers are set.
std::atomic<int> s_wakeFd{-1};
std::atomic<int> s_signal{0};
std::atomic<unsigned> s_boundSeconds{TerminationSignals::kExitBoundSeconds};
std::atomic<bool> s_hangUpIgnored{false};  // SIGHUP was ignored when the object was made
char s_boundText[256];
size_t s_boundLength = 0;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free int");
static_assert(std::atomic<unsigned>::is_always_lock_free, "the signal handler needs a lock-free unsigned");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free bool");

void SetAction(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // While any handler runs, the quit signals are blocked, so one handler is never interrupted by
    // another.
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void SetQuitActions(void (*handler)(int))
{
    SetAction(SIGTERM, handler);
    SetAction(SIGINT, handler);
    if (!s_hangUpIgnored.load())
        SetAction(SIGHUP, handler);
}

// The first signal starts the exit and its bound; the others are held (nothing more to do).
extern "C" void OnTerminationSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    // Only the change from 0 records a signal; later signals find it set and do nothing.
    if (s_signal.compare_exchange_strong(none, signal)) {
        alarm(s_boundSeconds.load());
        const int fd = s_wakeFd.load();
        if (fd >= 0) {
            const char byte = 1;
            const ssize_t written = write(fd, &byte, 1);
            (void)written;  // a full pipe has a wake-up in it already
        }
    }
    // The write may change errno under the interrupted code, so it is restored.
    errno = saved;
}

// The exit did not end within its bound: the process ends as the first signal would have ended it.
extern "C" void OnExitBound(int)
{
    const ssize_t written = write(STDERR_FILENO, s_boundText, s_boundLength);
    (void)written;
    const int signal = s_signal.load();
    if (signal == 0)
        return;
    // The default actions let raise end the process. SIGALRM's handler runs with the quit signals
    // blocked, so the first one is unblocked before it is raised.
    SetQuitActions(SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Reached only if the raised signal did not end the process; 128 plus the signal's number is
    // the exit status.
    _exit(128 + signal);
}

}  // namespace

struct TerminationSignals::Waker {
    static gboolean OnWake(gint fd, GIOCondition, gpointer data)
    {
        auto* self = static_cast<TerminationSignals*>(data);
        char bytes[16];
        // The pipe is non-blocking, so this drains every pending byte and stops.
        while (read(fd, bytes, sizeof bytes) > 0) {
        }
        // Returning G_SOURCE_REMOVE removes the source, so m_source is cleared to keep the
        // destructor from removing it again.
        self->m_source = 0;
        self->m_received = s_signal.load();
        DebugLog("+ signal %d: quitting\n", self->m_received);
        if (self->m_onQuit)
            self->m_onQuit();
        return G_SOURCE_REMOVE;
    }
};

TerminationSignals::TerminationSignals(const std::string& program, std::function<void()> onQuit,
                                       unsigned boundSeconds)
    : m_onQuit(std::move(onQuit))
{
    s_signal = 0;
    s_boundSeconds = boundSeconds;
    const int length = snprintf(s_boundText, sizeof s_boundText,
                                "%s: the exit did not end within %u s of the signal to quit; the program ends now.\n",
                                program.c_str(), boundSeconds);
    // snprintf returns the length it wanted, which may exceed the buffer; the length is clamped to
    // what was stored.
    s_boundLength = length < 0 ? 0 : std::min(size_t(length), sizeof s_boundText - 1);
    struct sigaction hangUp = {};
    sigaction(SIGHUP, nullptr, &hangUp);
    // Read before any handler is set, so that a SIGHUP ignored at start stays ignored.
    s_hangUpIgnored = hangUp.sa_handler == SIG_IGN;
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        DebugLog("+ no pipe for SIGTERM, SIGINT and SIGHUP: they keep their default action\n");
        return;
    }
    m_source = g_unix_fd_add(m_pipe[0], G_IO_IN, Waker::OnWake, this);
    // Every shared value is set before SetQuitActions installs the handlers that read it.
    s_wakeFd = m_pipe[1];
    SetAction(SIGALRM, OnExitBound);
    SetQuitActions(OnTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    SetQuitActions(SIG_DFL);
    // Cancels a pending exit bound.
    alarm(0);
    SetAction(SIGALRM, SIG_DFL);
    s_wakeFd = -1;
    if (m_source)
        g_source_remove(m_source);
    for (int fd : m_pipe)
        if (fd >= 0)
            close(fd);
}

void TerminationSignals::ExitSaved()
{
    // With the default actions back, a further signal ends the process at once; an alarm already
    // armed stays.
    SetQuitActions(SIG_DFL);
}
