#pragma once
// The program's message and file-dialog sinks: the scripted ones when VELBRIN_TEST_DIALOGS is set
// (platform/ScriptedDialogs.h; a "show" answer there shows that one for real), else the toolkit's
// boxes and dialogs, parented to the window that parent returns when each is shown. Once unattended
// (UnattendedMessages), boxes are no longer shown but written to standard error and to
// "<program>.log" in the program's state folder (UserStateFolder); the scripted log still gets them.
// GUI thread only.

#include "platform/FileDialogSink.h"
#include "platform/MessageSink.h"

#include <functional>
#include <memory>
#include <string>

class ModalDialogs;
class ScriptedDialogs;
class UnattendedMessages;
class WxFileDialogSink;
class WxMessageSink;
class wxWindow;

class DialogSinks {
public:
    // program names the log and begins the lines on standard error.
    DialogSinks(const std::string& program, std::function<wxWindow*()> parent);
    ~DialogSinks();
    DialogSinks(const DialogSinks&) = delete;
    DialogSinks& operator=(const DialogSinks&) = delete;

    MessageSink& Messages();
    FileDialogSink& Files();

    // True while a modal dialog of the toolkit runs its loop: the windows that may parent it stay.
    bool IsShowing() const;
    // Ends every running dialog as its Cancel would (see ModalDialogs::EndAll).
    void EndShown();
    // What boxes of style MessageStyle::KeepUntilSeen said while no one could see them (kept in
    // "<program>.unseen" beside the log), each with its time; empty when nothing. Said once: the record
    // is removed.
    std::string TakeUnseen();
    // From now on no box is shown (a quit that no one may be there to answer, a display that is gone);
    // those up now are written too. Touches neither the display nor the toolkit.
    void Unattend();

private:
    std::unique_ptr<ModalDialogs> m_modal;
    std::unique_ptr<WxMessageSink> m_messages;
    std::unique_ptr<WxFileDialogSink> m_files;
    std::unique_ptr<ScriptedDialogs> m_scripted;
    std::unique_ptr<ScriptedDialogs> m_scriptedRecord;  // the scripted log, without answers
    std::unique_ptr<UnattendedMessages> m_front;
    std::string m_program;
};
