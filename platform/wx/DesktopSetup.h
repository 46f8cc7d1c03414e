#pragma once
// What every program with windows does before wxWidgets starts.

// GTK is to use its X11 backend (the live pointer and modifiers need it): sets GDK_BACKEND=x11 unless
// the environment already names a backend. Call before wxWidgets initialises.
void UseX11Backend();

// While it lives, GTK starts without OpenGL (GDK_GL=disable, unless the environment says otherwise):
// nothing here draws with it, and the library's probe of the display for it crashes when the display
// goes away in the middle. The toolkit reads the setting as it starts; programs started later do not
// inherit it.
class ToolkitStartWithoutGl {
public:
    ToolkitStartWithoutGl();
    ~ToolkitStartWithoutGl();
    ToolkitStartWithoutGl(const ToolkitStartWithoutGl&) = delete;
    ToolkitStartWithoutGl& operator=(const ToolkitStartWithoutGl&) = delete;

private:
    bool m_set = false;
};
