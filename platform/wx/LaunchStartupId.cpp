#include "platform/wx/LaunchStartupId.h"

#include <cstdlib>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// The time an X11 startup id ends with ("..._TIME<n>"); 0 when it has none.
guint32 LaunchTime(const std::string& startupId)
{
    const size_t at = startupId.rfind("_TIME");
    if (at == std::string::npos)
        return 0;
    const std::string digits = startupId.substr(at + 5);
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return guint32(std::stoull(digits));
}

}  // namespace

std::string TakeLaunchStartupId()
{
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id) {
        unsetenv("XDG_ACTIVATION_TOKEN");
        return id;
    }
    std::string token;
    if (const char* id = std::getenv("XDG_ACTIVATION_TOKEN"))
        token = id;
    unsetenv("XDG_ACTIVATION_TOKEN");
    return token;
}

void RaiseForLaunch(wxWindow* frame, const std::string& startupId)
{
    if (!frame)
        return;
    GtkWidget* widget = frame->GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget)) {
        frame->Raise();
        return;
    }
    // On a window already shown this sets the window's startup id and user time from the id and sends
    // the launcher's "remove"; the window then comes forward as asked for by that launch.
    if (!startupId.empty())
        gtk_window_set_startup_id(GTK_WINDOW(widget), startupId.c_str());
    // The launch's time, else now (a launch without one is still the user's): the window manager brings a
    // window forward, out of a minimised state and with the focus, for a request no older than the
    // user's latest action.
    guint32 time = LaunchTime(startupId);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (time == 0 && gdkWindow && GDK_IS_X11_WINDOW(gdkWindow))
        time = gdk_x11_get_server_time(gdkWindow);
    gtk_window_present_with_time(GTK_WINDOW(widget), time);
}
