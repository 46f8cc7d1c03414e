#pragma once
// Where the window manager shows a top-level window, and placing one there. Rectangles are the outer
// frame on the screen, decorations included, as the window manager has it (the client window on the
// root and _NET_FRAME_EXTENTS), not the toolkit's cache: a window is placed by the window manager only
// after it is mapped, and the toolkit learns of it later still. GUI thread only.

#include <cstdint>
#include <functional>

class wxTopLevelWindow;

struct FrameExtents {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
};

struct OuterRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// True while the window is on the screen: the window manager has placed it.
bool IsOnScreen(wxTopLevelWindow& window);
// The outer rectangle: the window manager's while the window is mapped; for a hidden one, where it will
// appear, with the decorations it was last given, else assumed (none when null).
OuterRect GetOuterRect(wxTopLevelWindow& window, const FrameExtents* assumed = nullptr);
// The decorations the window manager gives the window (or told it will give it): false when it has told
// none. Known for a hidden window that was shown before, or whose extents were asked for.
bool GetFrameExtents(wxTopLevelWindow& window, FrameExtents& extents);
// Puts the window's outer top-left corner at (x, y): at once when it is mapped, else where it appears
// when it is next shown.
void MoveOuterTo(wxTopLevelWindow& window, int32_t x, int32_t y);
// Calls then once the window is on the screen (the window manager has placed it), at once when it is;
// after 2 s whatever the window manager did. Dropped when the window goes first.
void OnceOnScreen(wxTopLevelWindow& window, std::function<void()> then);
// The same, once the window also stands still where the window manager puts it (which it may do step
// by step) and the toolkit has drawn it: work that keeps the GUI thread busy from the next idle turn on
// leaves the window showing its last state, not an empty one.
void OnceDrawnOnScreen(wxTopLevelWindow& window, std::function<void()> then);
// Gives a window whose size the user cannot change a client area of width x height. The toolkit sizes
// such a window from its own record of the client area, which it empties while the window is minimised,
// and in part when the window manager changes the decorations of a hidden window: sized from that
// record, the window would show as narrow as its menu bar.
void SetFixedClientSize(wxTopLevelWindow& window, int32_t width, int32_t height);
// Brings a shown window forward, out of a minimised state, with the keyboard focus, as asked for by the
// user's latest action in this program (the window manager may refuse it for an older one).
void ActivateShown(wxTopLevelWindow& window);
