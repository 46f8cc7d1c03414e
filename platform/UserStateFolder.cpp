/*
 * Chooses the first absolute base among XDG_STATE_HOME, HOME and the password entry's home, then
 * appends the program name.
 */
#include "platform/UserStateFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string UserStateFolder::Locate(const std::string& programName)
{
    std::string base;
    const char* xdg = getenv("XDG_STATE_HOME");
    const char* home = getenv("HOME");
    const passwd* entry = nullptr;
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/state";
    else if ((entry = getpwuid(getuid())) && entry->pw_dir && entry->pw_dir[0] == '/')
        base = std::string(entry->pw_dir) + "/.local/state";
    else
        return {};
    // Trailing slashes go, though "///" stops at "/", which the return drops so the result is
    // "/name", not "//name".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return (base == "/" ? "" : base) + "/" + programName;
}
