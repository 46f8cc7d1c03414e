#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, the terminal closed) turned into a request to quit that
// runs on the GUI thread, from the GLib main context that the toolkit's event loop runs, so the program
// leaves through its normal exit path and keeps its mix.
//
// A logout sends SIGTERM and SIGHUP at once, and a closing terminal sends SIGHUP twice: the signals that
// follow the first are held, so they cannot end the exit before the mix is written. Once the program
// says its mix is safe (ExitSaved), a further signal ends it at once. The exit has a bound of its own
// instead: from the first signal, a timer of boundSeconds (alarm, SIGALRM) ends a process whose exit
// hangs as the first signal would have, after one line on standard error. All the signal handlers do is
// async-signal-safe. A SIGHUP that the program was started with ignored (nohup) stays ignored.
// GUI thread only; one object at a time.

#include <functional>
#include <string>

class TerminationSignals {
public:
    // Long enough for a save to a slow disk and the unit's close, short of the ninety seconds after which a
    // login manager kills what is left of a session.
    static constexpr unsigned kExitBoundSeconds = 10;

    // program begins the line on standard error that a hung exit leaves.
    TerminationSignals(const std::string& program, std::function<void()> onQuit,
                       unsigned boundSeconds = kExitBoundSeconds);
    // Gives the signals back their default action and stops the bound.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signal that asked to quit, 0 while none has (or its request has not reached the GUI thread).
    int Received() const { return m_received; }
    // The mix is written: from now on a quit signal ends the process at once. The bound stays.
    void ExitSaved();

private:
    struct Waker;  // the main context's side of the pipe
    friend struct Waker;

    std::function<void()> m_onQuit;
    int m_pipe[2] = {-1, -1};
    unsigned m_source = 0;
    int m_received = 0;
};
