#include "platform/wx/FramePlacement.h"

#include <utility>

#include <wx/toplevel.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

GtkWindow* DesktopWindow(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// How often and how long a window just shown is looked at until the window manager has mapped it.
constexpr guint kPollMs = 10;
constexpr int kPollTimes = 200;
// A window manager may move a window it maps back into place step by step: the window is in place once
// its frame has stood still for this many looks.
constexpr int kStillPolls = 5;

// The window manager maps a window's frame once it has placed it: until then the client may be mapped
// inside an unmapped frame, so neither the toolkit's "mapped" nor the client's map event tells.
bool Viewable(GdkWindow* gdkWindow)
{
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return gdkWindow != nullptr;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    XWindowAttributes attributes;
    gdk_x11_display_error_trap_push(display);
    const Status got = XGetWindowAttributes(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), &attributes);
    gdk_x11_display_error_trap_pop_ignored(display);
    return got && attributes.map_state == IsViewable;
}

// The window's desktop window while it is on the screen where the window manager put it.
GdkWindow* MappedWindow(wxTopLevelWindow& window)
{
    GtkWindow* gtkWindow = DesktopWindow(window);
    if (!gtkWindow || !gtk_widget_get_mapped(GTK_WIDGET(gtkWindow)))
        return nullptr;
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
    return Viewable(gdkWindow) ? gdkWindow : nullptr;
}

struct ScreenWaiter {
    GtkWidget* widget = nullptr;
    std::function<void()> then;
    guint timer = 0;
    gulong destroyed = 0;
    gulong drawHandler = 0;  // 0: the waiter waits neither for a draw nor for the frame to stand still
    bool drawn = false;
    GdkRectangle frame = {0, 0, 0, 0};
    int still = 0;  // looks since the frame last moved
    int left = kPollTimes;
};

void DropWaiter(ScreenWaiter* waiter)
{
    if (waiter->timer)
        g_source_remove(waiter->timer);
    g_signal_handler_disconnect(waiter->widget, waiter->destroyed);
    if (waiter->drawHandler)
        g_signal_handler_disconnect(waiter->widget, waiter->drawHandler);
    delete waiter;
}

// Whether the window's frame has stood still in place since the waiter last looked.
bool StandsStill(ScreenWaiter* waiter, GdkWindow* gdkWindow)
{
    GdkRectangle frame = {0, 0, 0, 0};
    if (gdkWindow)
        gdk_window_get_frame_extents(gdkWindow, &frame);
    if (gdk_rectangle_equal(&frame, &waiter->frame))
        return ++waiter->still >= kStillPolls;
    waiter->frame = frame;
    waiter->still = 0;
    return false;
}

// Runs the waiter's call once the window is viewable (standing still and drawn, when it waits for
// that), or when the wait is over whatever the window manager did.
gboolean Poll(gpointer data)
{
    auto* waiter = static_cast<ScreenWaiter*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(waiter->widget);
    bool ready = gtk_widget_get_mapped(waiter->widget) && Viewable(gdkWindow);
    if (ready && waiter->drawHandler)
        ready = StandsStill(waiter, gdkWindow) && waiter->drawn;
    if (--waiter->left > 0 && !ready)
        return G_SOURCE_CONTINUE;
    waiter->timer = 0;
    std::function<void()> then = std::move(waiter->then);
    DropWaiter(waiter);
    then();
    return G_SOURCE_REMOVE;
}

void OnWidgetDestroyed(GtkWidget*, gpointer data)
{
    DropWaiter(static_cast<ScreenWaiter*>(data));
}

gboolean OnWidgetDrawn(GtkWidget*, cairo_t*, gpointer data)
{
    static_cast<ScreenWaiter*>(data)->drawn = true;
    return FALSE;
}

void WaitForScreen(wxTopLevelWindow& window, bool drawn, std::function<void()> then)
{
    GtkWindow* gtkWindow = DesktopWindow(window);
    if (!gtkWindow || MappedWindow(window)) {
        then();
        return;
    }
    auto* waiter = new ScreenWaiter;
    waiter->widget = GTK_WIDGET(gtkWindow);
    waiter->then = std::move(then);
    waiter->destroyed = g_signal_connect(gtkWindow, "destroy", G_CALLBACK(OnWidgetDestroyed), waiter);
    // A window off the screen is not drawn: a draw from now on is one on the screen. The frame's moves
    // into place uncover parts of it, which the toolkit draws as they come (before idle work).
    if (drawn)
        waiter->drawHandler = g_signal_connect_after(gtkWindow, "draw", G_CALLBACK(OnWidgetDrawn), waiter);
    waiter->timer = g_timeout_add(kPollMs, Poll, waiter);
}

// The decorations a window had when it was last on the screen.
constexpr const char* kKeptExtents = "velbrin-kept-extents";

void FreeExtents(gpointer data)
{
    delete static_cast<FrameExtents*>(data);
}

// The place a hidden window was given, for its next map.
constexpr const char* kPendingPlace = "velbrin-pending-place";
constexpr const char* kPlaceWatched = "velbrin-place-watched";

void FreePlace(gpointer data)
{
    delete static_cast<OuterRect*>(data);
}

void OnMapAsked(GtkWidget* widget, gpointer data)
{
    if (!g_object_get_data(G_OBJECT(widget), kPendingPlace))
        return;
    // The window lives as long as its widget, and the wait ends with the widget.
    auto* window = static_cast<wxTopLevelWindow*>(data);
    OnceOnScreen(*window, [widget, window] {
        auto* place = static_cast<OuterRect*>(g_object_get_data(G_OBJECT(widget), kPendingPlace));
        if (!place)
            return;
        const OuterRect wanted = *place;
        g_object_set_data(G_OBJECT(widget), kPendingPlace, nullptr);
        const OuterRect rect = GetOuterRect(*window);
        if (rect.x != wanted.x || rect.y != wanted.y)
            MoveOuterTo(*window, wanted.x, wanted.y);
    });
}

}  // namespace

bool IsOnScreen(wxTopLevelWindow& window)
{
    return MappedWindow(window) != nullptr;
}

OuterRect GetOuterRect(wxTopLevelWindow& window, const FrameExtents* assumed)
{
    if (GdkWindow* gdkWindow = MappedWindow(window)) {
        FrameExtents kept;
        GetFrameExtents(window, kept);  // kept for when the window is hidden
        // The client on the root less _NET_FRAME_EXTENTS, or the window manager's frame window where it
        // tells no extents.
        GdkRectangle frame;
        gdk_window_get_frame_extents(gdkWindow, &frame);
        return {frame.x, frame.y, frame.width, frame.height};
    }
    OuterRect rect;
    window.GetPosition(&rect.x, &rect.y);
    GtkWindow* gtkWindow = DesktopWindow(window);
    if (!gtkWindow) {
        window.GetSize(&rect.width, &rect.height);
        return rect;
    }
    gint width = 0, height = 0;
    gtk_window_get_size(gtkWindow, &width, &height);
    FrameExtents extents;
    if (!GetFrameExtents(window, extents) && assumed)
        extents = *assumed;
    rect.width = width + extents.left + extents.right;
    rect.height = height + extents.top + extents.bottom;
    return rect;
}

bool GetFrameExtents(wxTopLevelWindow& window, FrameExtents& extents)
{
    GtkWindow* gtkWindow = DesktopWindow(window);
    GdkWindow* gdkWindow = gtkWindow ? gtk_widget_get_window(GTK_WIDGET(gtkWindow)) : nullptr;
    if (!gdkWindow)
        return false;
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    // Format 32 comes as longs.
    const bool found = gdk_property_get(gdkWindow, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                        gdk_atom_intern_static_string("CARDINAL"), 0, 4 * sizeof(long), FALSE,
                                        &type, &format, &length, &data) &&
                       format == 32 && length >= int(4 * sizeof(long)) && data;
    FrameExtents told;
    if (found) {
        const auto* values = reinterpret_cast<const long*>(data);
        told = {int32_t(values[0]), int32_t(values[1]), int32_t(values[2]), int32_t(values[3])};
    }
    g_free(data);
    // A window manager may take the decorations off a window it no longer shows: a hidden window has
    // those it had when it was last on the screen.
    auto* kept = static_cast<FrameExtents*>(g_object_get_data(G_OBJECT(gtkWindow), kKeptExtents));
    if (MappedWindow(window)) {
        if (!found)
            return false;
        if (!kept)
            g_object_set_data_full(G_OBJECT(gtkWindow), kKeptExtents, kept = new FrameExtents, FreeExtents);
        *kept = told;
    } else if (kept) {
        told = *kept;
    } else if (!found || (told.left == 0 && told.right == 0 && told.top == 0 && told.bottom == 0)) {
        return false;
    }
    extents = told;
    return true;
}

void MoveOuterTo(wxTopLevelWindow& window, int32_t x, int32_t y)
{
    // The toolkit's own record first: it moves a window it hides back to where it thinks the window is.
    window.Move(x, y);
    GtkWindow* gtkWindow = DesktopWindow(window);
    if (!gtkWindow)
        return;
    // With the north-west gravity the toolkit asks for, the window manager puts the frame's top-left
    // corner at the point; on a hidden window the point is kept for its next map.
    gtk_window_move(gtkWindow, x, y);
    if (MappedWindow(window)) {
        g_object_set_data(G_OBJECT(gtkWindow), kPendingPlace, nullptr);
        return;
    }
    // A window manager may place a window mapped again where it likes: the place is looked at once the
    // window shows.
    g_object_set_data_full(G_OBJECT(gtkWindow), kPendingPlace, new OuterRect{x, y, 0, 0}, FreePlace);
    if (!g_object_get_data(G_OBJECT(gtkWindow), kPlaceWatched)) {
        g_object_set_data(G_OBJECT(gtkWindow), kPlaceWatched, gtkWindow);
        g_signal_connect(gtkWindow, "map", G_CALLBACK(OnMapAsked), &window);
    }
}

void OnceOnScreen(wxTopLevelWindow& window, std::function<void()> then)
{
    WaitForScreen(window, false, std::move(then));
}

void OnceDrawnOnScreen(wxTopLevelWindow& window, std::function<void()> then)
{
    WaitForScreen(window, true, std::move(then));
}

void SetFixedClientSize(wxTopLevelWindow& window, int32_t width, int32_t height)
{
    window.SetClientSize(width, height);
    GtkWindow* gtkWindow = DesktopWindow(window);
    // The client widget's request is what sizes a window that cannot be resized.
    if (gtkWindow && !gtk_window_get_resizable(gtkWindow) && window.m_wxwindow)
        gtk_widget_set_size_request(window.m_wxwindow, width, height);
}

void ActivateShown(wxTopLevelWindow& window)
{
    GtkWindow* gtkWindow = DesktopWindow(window);
    if (!gtkWindow || !window.IsShown())
        return;
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(gtkWindow));
    guint32 time = GDK_CURRENT_TIME;
    if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow))
        time = gdk_x11_display_get_user_time(gdk_window_get_display(gdkWindow));
    gtk_window_present_with_time(gtkWindow, time);
}
