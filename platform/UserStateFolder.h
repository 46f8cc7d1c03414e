#pragma once
// The user's state folder of a program (what outlives a run without being a setting: the message
// log), as the XDG base-directory rules place it: $XDG_STATE_HOME (when it is an absolute path), else
// ~/.local/state ($HOME, else the password database), followed by the program's name.

#include <string>

class UserStateFolder {
public:
    // The folder, without a trailing slash; empty when no home folder is known. Nothing is created
    // (UserConfigFolder::Create makes any folder).
    static std::string Locate(const std::string& programName);
};
