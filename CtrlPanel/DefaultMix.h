#pragma once
// The mix read at start-up and written at exit: "com.brennimar.VelbrinDefault.vlbx" in the user's
// configuration folder (UserConfigFolder, "VelbrinControl"), or a file named on the command line in
// its place. GUI thread only.
//
// Nothing the user saved is replaced at exit without a copy, no file whose bytes this session has not
// seen is replaced at all, and the session's mix is never dropped without a word. The mix goes to a
// session file of its own (SessionFiles, in the default mix's folder), the file staying as it is, and a
// box says where and why, when the file:
// - could not be read at start-up (a box says so then too), or was a command-line file that was
//   rejected, or a rejected default mix whose "<file>.bak" could not be made;
// - holds other bytes than the session last read or wrote there, or was made while the session ran;
// - cannot be written (the box names the file and the reason).
// The boxes at exit are kept until seen (MessageStyle::KeepUntilSeen): one that no one could see, after
// a quit by signal or a lost display, is shown at the next start.
// The mix is dropped only when its session file cannot be written either, and the box says so.
//
// A command-line file that brings no mix at start-up (missing, unreadable, rejected) leaves the session
// on the default mix, read silently; the default mix is not written at exit then.

#include "CtrlPanel/MixFileCheck.h"

#include <string>

class MessageSink;
class MixFile;

class DefaultMix {
public:
    static constexpr const char* kFileName = "com.brennimar.VelbrinDefault.vlbx";
    static constexpr const char* kFolderName = "VelbrinControl";

    // Neither is owned.
    DefaultMix(MixFile& mix, MessageSink& messages);

    // Sets the path to the default mix when it is still empty (the folder is created when missing).
    void SetDefaultMixPath();
    // The file named on the command line replaces the path; its load shows its errors. An empty name
    // names no file: the default mix stays.
    void SetCommandLinePath(const std::string& path);
    // Nothing is written at exit (a second copy of the program was refused).
    void DisableWriteOnExit() { m_writeOnExit = false; }

    const std::string& GetPath() const { return m_path; }
    bool IsSilent() const { return m_silent; }
    bool IsFromCommandLine() const { return !m_silent; }

    // Reads the file at the path: silently for the default mix, with messages for a command-line file;
    // a file there that cannot be read is shown in a box either way. NotOpened (nothing shown) when
    // there is no path or no file. The result is the path's; AppliedAtStart says whether the session
    // took a mix, the default mix's included.
    MixLoadResult LoadAtStart();
    bool AppliedAtStart() const { return m_applied; }
    // Writes the current mix at exit (above). False when writing at exit is off or the mix could not
    // be written anywhere.
    bool SaveAtExit();

    // The first name for a session file of the file at path: "<name>.session-<8 hex digits>.vlbx" in
    // the default mix's folder (beside the file when there is none), the digits made from the file's
    // full path.
    std::string SessionFile(const std::string& path) const;

private:
    // Writes to path; when that cannot be done, to path's session file. Failures are shown.
    bool SaveTo(const std::string& path);
    // Writes the mix to a new session file of the file at path and shows text followed by where the mix
    // went, or why it could not go there.
    bool SaveSession(const std::string& path, const std::string& text);
    std::string SessionFolder(const std::string& path) const;
    // Creates the default mix's folder when file lies in it; false, with the reason, when it cannot.
    bool MakeFolderFor(const std::string& file, std::string& error) const;
    void ShowError(const std::string& text);
    // "Could not save the mix file.", why, and that the session's mix is lost.
    void ShowNotSaved(const std::string& why);

    MixFile& m_mix;
    MessageSink& m_messages;
    std::string m_path;
    std::string m_defaultPath;
    std::string m_defaultFolder;
    bool m_silent = true;
    bool m_writeOnExit = true;
    bool m_applied = false;
    bool m_unreadable = false;     // a file was at the path at start-up and could not be read
    bool m_absentAtStart = false;  // nothing was at the path at start-up
};
