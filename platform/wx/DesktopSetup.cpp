/*
 * Sets GTK variables with setenv without overwriting; the guard removes GDK_GL only when it set
 * it.
 */
#include "platform/wx/DesktopSetup.h"

#include <cstdlib>

void UseX11Backend()
{
    setenv("GDK_BACKEND", "x11", 0);
}

ToolkitStartWithoutGl::ToolkitStartWithoutGl() : m_set(!getenv("GDK_GL") && setenv("GDK_GL", "disable", 0) == 0) {}

ToolkitStartWithoutGl::~ToolkitStartWithoutGl()
{
    if (m_set)
        unsetenv("GDK_GL");
}
