/*
 * Decides where the session's mix is read at start-up and where it is written at exit, using
 * MixFile's load and save and the sink's boxes. SetDefaultMixPath and SetCommandLinePath fix
 * m_path before LoadAtStart. LoadAtStart records what was at the path (absent, unreadable or
 * applied) for SaveAtExit to judge later. At exit the mix goes to the path only when those flags
 * and MixFile's SeenAt allow it. Otherwise, or when writing fails, SaveSession reserves a session
 * file through SessionFiles and writes there, and each of these routes ends in an error box.
 */
#include "CtrlPanel/DefaultMix.h"

#include "CtrlPanel/MixFile.h"
#include "CtrlPanel/SessionFiles.h"
#include "platform/DebugLog.h"
#include "platform/MessageSink.h"
#include "platform/UserConfigFolder.h"

#include <filesystem>

DefaultMix::DefaultMix(MixFile& mix, MessageSink& messages) : m_mix(mix), m_messages(messages) {}

void DefaultMix::SetDefaultMixPath()
{
    // The lookup runs only once. A later call just fills an empty m_path, so a command-line path
    // set earlier survives. The preset error text is what gets logged when no folder is found at
    // all.
    if (m_defaultPath.empty()) {
        m_defaultFolder = UserConfigFolder::Locate(kFolderName);
        std::string error = "no home folder is known";
        if (!m_defaultFolder.empty())
            m_defaultPath = m_defaultFolder + "/" + kFileName;
        // A folder that cannot be created is only logged and the path is kept. At exit,
        // MakeFolderFor tries to create it again before writing.
        if (m_defaultFolder.empty() || !UserConfigFolder::Create(m_defaultFolder, error))
            DebugLog("  no folder for the default mix: %s\n", error.c_str());
    }
    if (m_path.empty())
        m_path = m_defaultPath;
}

void DefaultMix::SetCommandLinePath(const std::string& path)
{
    if (path.empty())
        return;
    m_path = path;
    m_silent = false;
}

MixLoadResult DefaultMix::LoadAtStart()
{
    // Cleared first so that a call with no path reports that no mix was applied.
    m_applied = false;
    if (m_path.empty())
        return MixLoadResult::NotOpened;
    const MixLoadResult result = m_mix.LoadMixFile(m_path, m_silent);
    // These two flags are what SaveAtExit later uses to choose between writing the path and
    // writing a session file.
    m_absentAtStart = result == MixLoadResult::NotOpened;
    m_unreadable = result == MixLoadResult::Unreadable;
    if (m_unreadable)
        ShowError("Could not read the mix file.\n\n" + m_mix.LoadError() +
                  "\n\nIt is left as it is: at exit, this session's mix goes to a file of its own.");
    m_applied = result == MixLoadResult::Loaded;
    // A command-line file that brought no mix falls back to the default mix, read silently. m_path
    // still names the command-line file, so that file is the one SaveAtExit judges. The comparison
    // avoids reading one file twice.
    if (IsFromCommandLine() && !m_applied && !m_defaultPath.empty() && m_defaultPath != m_path)
        m_applied = m_mix.LoadMixFile(m_defaultPath, true) == MixLoadResult::Loaded;
    // The command-line file's result is returned even when the fallback applied the default mix.
    return result;
}

bool DefaultMix::SaveAtExit()
{
    if (!m_writeOnExit)
        return false;
    // Looks up the default path again if it is still empty, so an exit that follows no start-up
    // lookup still has a path.
    SetDefaultMixPath();
    if (m_path.empty()) {
        ShowNotSaved("No home folder is known, so there is no configuration folder for the default mix.");
        return false;
    }
    const std::string kept = IsFromCommandLine() ? "It is left as it is, and so is the default mix. "
                                                 : "It is left as it is. ";
    const MixFile::Seen seen = m_mix.SeenAt(m_path);
    // A file that was unreadable at start is written over only when SeenAt reports the bytes this
    // session last saw there. A rejected command-line file is never written over.
    if ((m_unreadable && seen != MixFile::Seen::Same) || (IsFromCommandLine() && m_mix.WasRejected(m_path)))
        return SaveSession(m_path, "The mix file " + m_path + " could not be read at start-up. " + kept);
    // Seen::Other means bytes this session neither read nor wrote. m_absentAtStart decides whether
    // the box speaks of a file made since start-up or of one changed after it was read.
    if (seen == MixFile::Seen::Other)
        return SaveSession(m_path, "The mix file " + m_path +
                                       (m_absentAtStart ? " did not exist when this session started, and has "
                                                          "been made by something else since. "
                                                        : " was changed by something else after this session "
                                                          "read it. ") +
                                       kept);
    std::string error;
    if (!MakeFolderFor(m_path, error))
        return SaveSession(m_path, std::string(MixFile::kNotSavedText) + "\n\n" + m_path + ": " + error + "\n\n");
    return SaveTo(m_path);
}

bool DefaultMix::SaveTo(const std::string& path)
{
    if (m_mix.SaveMixFile(path, MixFile::kMagic))
        return true;
    // BackupFailed picks the wording for a rejected file whose backup could not be made. In both
    // cases the mix then goes to a session file.
    if (!m_mix.BackupFailed())
        return SaveSession(path, std::string(MixFile::kNotSavedText) + "\n\n" + m_mix.SaveError() + "\n\n");
    return SaveSession(path, "The mix file " + path +
                                 " could not be read at start-up, and no backup of it could be made.\n\n" +
                                 m_mix.SaveError() + "\n\nIt is left as it is. ");
}

bool DefaultMix::SaveSession(const std::string& path, const std::string& text)
{
    const SessionFiles sessions(SessionFolder(path));
    std::string why;
    std::string session;
    // FirstChoice only decides whether the default folder must be made. Reserve picks the name
    // actually used and returns empty, with why filled, on failure.
    if (!MakeFolderFor(sessions.FirstChoice(path), why)) {
        why = sessions.FirstChoice(path) + ": " + why;
    } else if (!(session = sessions.Reserve(path, why)).empty()) {
        if (m_mix.SaveMixFile(session, MixFile::kMagic)) {
            ShowError(text + "This session's mix was saved as " + session + ".");
            return true;
        }
        why = m_mix.SaveError();
        // A reserved name whose write failed is handed back through Release before the failure
        // box.
        SessionFiles::Release(session);
    }
    ShowError(text + "The session file could not be written either.\n\n" + why +
              "\n\nThis session's mix is not saved.");
    return false;
}

std::string DefaultMix::SessionFolder(const std::string& path) const
{
    // Without a default folder the session file goes beside the file. The path is made absolute so
    // that a bare name such as "a.vlbx" still yields a folder. If that fails, the path's own
    // parent is used.
    if (!m_defaultFolder.empty())
        return m_defaultFolder;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : full).parent_path().string();
}

std::string DefaultMix::SessionFile(const std::string& path) const
{
    return SessionFiles(SessionFolder(path)).FirstChoice(path);
}

bool DefaultMix::MakeFolderFor(const std::string& file, std::string& error) const
{
    // The parents are compared as paths. For example, "/c/x.vlbx" with the default folder "/c"
    // must have "/c" made, while a file in any other folder needs nothing and succeeds.
    const bool inDefaultFolder =
        !m_defaultFolder.empty() && std::filesystem::path(file).parent_path() == std::filesystem::path(m_defaultFolder);
    return !inDefaultFolder || UserConfigFolder::Create(m_defaultFolder, error);
}

void DefaultMix::ShowNotSaved(const std::string& why)
{
    ShowError(std::string(MixFile::kNotSavedText) + "\n\n" + why + "\n\nThis session's mix is not saved.");
}

void DefaultMix::ShowError(const std::string& text)
{
    m_messages.ShowMessage(text, "Error", MessageStyle::Ok | MessageStyle::IconError | MessageStyle::KeepUntilSeen);
}
