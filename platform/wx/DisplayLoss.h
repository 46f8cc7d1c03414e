#pragma once
// The X display missing or lost. MissingText says in one line why the toolkit found no display at
// start. While an object lives, a connection to the display that breaks (the server ended, an ssh -X
// session closed, a logout that ended the display before any signal) no longer ends the process in the
// toolkit's own handler at once: Xlib's fatal I/O error handler first calls onLost on the thread that
// found the connection gone (the GUI thread, the only one that talks to the display), then ends the
// process with kExitStatus, without exit handlers or destructors (the toolkit cannot unwind without
// its display).
//
// onLost must not touch the display (no window, cursor, box or toolkit call); a second loss during it
// ends the process at once. Made once the toolkit has opened the display; GUI thread only; one object
// at a time.

#include <functional>
#include <string>

class DisplayLoss {
public:
    // The status every X program gives when its display goes (Xlib's own handler, the toolkit's).
    static constexpr int kExitStatus = 1;

    // onLost gets the display's name.
    explicit DisplayLoss(std::function<void(const std::string& display)> onLost);
    // Puts back the handler that was there before.
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Why there is no display: DISPLAY unset, or the display it names cannot be opened.
    static std::string MissingText();
};
