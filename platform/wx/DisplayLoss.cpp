#include "platform/wx/DisplayLoss.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

std::function<void(const std::string&)> s_onLost;
XIOErrorHandler s_previous = nullptr;
bool s_handling = false;

// Xlib ends the process when a fatal I/O error handler returns: this one never does.
int OnFatalIoError(Display* display)
{
    if (!s_handling && s_onLost) {
        s_handling = true;
        // A field of the connection's structure: no request to the server.
        const char* name = display ? DisplayString(display) : nullptr;
        s_onLost(name ? name : "");
    }
    fflush(stdout);
    fflush(stderr);
    _exit(DisplayLoss::kExitStatus);
}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void(const std::string& display)> onLost)
{
    s_onLost = std::move(onLost);
    s_handling = false;
    s_previous = XSetIOErrorHandler(OnFatalIoError);
}

DisplayLoss::~DisplayLoss()
{
    XSetIOErrorHandler(s_previous);
    s_previous = nullptr;
    s_onLost = nullptr;
}

std::string DisplayLoss::MissingText()
{
    const char* name = getenv("DISPLAY");
    if (!name || !*name)
        return "no display: DISPLAY is not set (start the program in a desktop session, or set DISPLAY)";
    return std::string("cannot open the display ") + name +
           ": no X server answers there, or it does not let this user connect";
}
