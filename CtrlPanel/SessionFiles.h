#pragma once
// Session files: where a session's mix goes when its own file must be kept as it is or cannot be
// written. They lie in one folder (the default mix's): "<name>.session-<8 hex digits>.vlbx" first, the
// digits made from the full path of the file the mix belongs to, then "<name>.session-<digits>-<n>.vlbx"
// for n = 2, 3, ... ("<name>" is the file's name without ".vlbx", cut to keep the name within 255 bytes).
//
// Every session that needs one gets a session file of its own: a name that anything takes (an earlier
// session's mix, whatever file) is passed over, and the name chosen is made at once, empty, so nothing
// else takes it before the mix is written over it. GUI thread only.

#include <string>

class SessionFiles {
public:
    // The names tried for one file.
    static constexpr int kMaxNames = 1000;

    explicit SessionFiles(std::string folder);

    // The first name for the file at path, whatever is there now.
    std::string FirstChoice(const std::string& path) const;
    // Makes the first free session file of the file at path, empty, and returns its name; empty, with
    // error set, when none could be made (all kMaxNames taken, or the folder cannot be written).
    std::string Reserve(const std::string& path, std::string& error) const;
    // Removes a session file that Reserve made and no mix was written to (it is still empty).
    static void Release(const std::string& session);

private:
    std::string NameFor(const std::string& fullPath, int n) const;

    std::string m_folder;
};
