/*
 * Runs the save and load dialogs for mix files through FileDialogSink and MessageSink and leaves
 * the reading and writing to MixFile. Saving loops. Each answer is split into folder and name,
 * given the extension when it lacks one, and then checked against the disk, since the dialog
 * confirmed only the name as typed. A declined replacement reopens the dialog in the same folder.
 * Loading asks once and passes the path to MixFile with messages shown.
 */
#include "CtrlPanel/MixDialogs.h"

#include "CtrlPanel/MixFile.h"
#include "platform/FileDialogSink.h"
#include "platform/MessageSink.h"

#include <cctype>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {
// The toolkit's file filter tells case apart: the pattern offers a mix named "MIX.VLBX" too.
const char* const kWildcard = "Velbrin Mix file (*.vlbx)|*.[vV][lL][bB][xX]";
const char* const kExtension = ".vlbx";
const char* const kSaveMessage = "Save Velbrin Mix file";

// Whether name ends in ".vlbx", in any case.
bool HasExtension(const std::string& name)
{
    // Compares the last five characters, lowered, with the lowercase extension. For example,
    // "a.VLBX" matches, while "vlbx" is four characters and too short.
    const size_t length = strlen(kExtension);
    if (name.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (tolower(static_cast<unsigned char>(name[name.size() - length + i])) != kExtension[i])
            return false;
    return true;
}

// Splits path into its folder and its name.
std::pair<std::string, std::string> Split(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    // A path such as "/a.vlbx" gives the folder "/" rather than an empty one, and a bare name
    // gives an empty folder.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}
}  // namespace

MixDialogs::MixDialogs(MixFile& mix, FileDialogSink& files, MessageSink& messages)
    : m_mix(mix), m_files(files), m_messages(messages)
{
}

bool MixDialogs::OnSaveMix(uint32_t magic)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.message = kSaveMessage;
    request.defaultFile = "Settings.vlbx";
    request.wildcard = kWildcard;
    request.overwritePrompt = true;
    std::string path;
    while (true) {
        if (!m_files.AskPath(request, path))
            return false;
        auto [folder, name] = Split(path);
        if (name.empty() || HasExtension(name))
            break;
        // The dialog confirmed the name as typed; the name saved to is confirmed here. A point at the end
        // was the start of the extension.
        if (name.back() == '.') {
            // For example, "mix." becomes "mix.vlbx", not "mix..vlbx".
            name.pop_back();
            path.pop_back();
        }
        path += kExtension;
        struct stat info;
        // lstat looks at the entry itself, so any entry at the path, a dangling link included,
        // needs a Yes. The default answer is No. When nothing is there, the name is taken without
        // asking.
        if (lstat(path.c_str(), &info) != 0 ||
            m_messages.ShowMessage("A file named \"" + name + kExtension +
                                       "\" already exists. Do you want to replace it?",
                                   kSaveMessage,
                                   MessageStyle::YesNo | MessageStyle::NoDefault | MessageStyle::IconWarning) ==
                MessageAnswer::Yes)
            break;
        // After a No, the dialog opens again in the same folder and offers the extended name.
        request.defaultDir = folder;
        request.defaultFile = name;
    }
    if (m_mix.SaveMixFile(path, magic))
        return true;
    // The box gives MixFile's reason. Unlike the boxes DefaultMix shows at exit, it does not carry
    // KeepUntilSeen.
    m_messages.ShowMessage(std::string(MixFile::kNotSavedText) + "\n\n" + m_mix.SaveError(), "Error",
                           MessageStyle::Ok | MessageStyle::IconError);
    return false;
}

MixLoadResult MixDialogs::OnLoadMix(uint32_t magic)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.message = "Load Velbrin Mix file";
    request.wildcard = kWildcard;
    std::string path;
    if (!m_files.AskPath(request, path))
        return MixLoadResult::NotOpened;
    // false shows the load's messages, and magic is passed on unchanged.
    return m_mix.LoadMixFile(path, false, magic);
}
