#pragma once
// Session files: where a session's mix goes when its own file must be kept as it is or cannot be
// written. They lie in one folder (the default mix's): "<name>.session-<8 hex digits>.vlbx" first, the
// digits made from the full path of the file the mix belongs to, then "<name>.session-<digits>-<n>.vlbx"
// for n = 2, 3, ... ("<name>" is the file's name without ".vlbx", cut to keep the name within 255 bytes).
//
// A session file is written over only by a later session of the same file: the index file in the
// folder (kIndexName: pairs of session file name and full path, each ended by a NUL) names the file each
// session file holds the mix of. A name that another file's session holds, that the index does not name,
// or that anything but a mix file takes, is passed over. GUI thread only.

#include <map>
#include <string>

class SessionFiles {
public:
    static constexpr const char* kIndexName = "session-files.index";
    // The names tried for one file.
    static constexpr int kMaxNames = 100;

    explicit SessionFiles(std::string folder);

    // The first name for the file at path, whatever is there now.
    std::string FirstChoice(const std::string& path) const;
    // The session file that the mix of the file at path may go to; empty, with error set, when all
    // kMaxNames are taken.
    std::string Choose(const std::string& path, std::string& error) const;
    // Notes in the index that session holds the mix of the file at path (entries whose session file is
    // gone are dropped); false when the index could not be written.
    bool Claim(const std::string& session, const std::string& path) const;

private:
    std::string NameFor(const std::string& fullPath, int n) const;
    // Session file name -> full path of the file whose mix it holds.
    std::map<std::string, std::string> ReadIndex() const;

    std::string m_folder;
};
