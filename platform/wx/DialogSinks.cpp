/*
 * Builds the toolkit sinks first, in member order, because the scripted sinks wrap them. It then
 * puts an UnattendedMessages in front of whichever message sink answers, while file dialogs go
 * straight to the scripted or toolkit sink. The unseen file and the log both live in the program's
 * state folder.
 */
#include "platform/wx/DialogSinks.h"

#include "platform/ScriptedDialogs.h"
#include "platform/UnattendedMessages.h"
#include "platform/UserStateFolder.h"
#include "platform/wx/ModalDialogs.h"
#include "platform/wx/WxFileDialogSink.h"
#include "platform/wx/WxMessageSink.h"

DialogSinks::DialogSinks(const std::string& program, std::function<wxWindow*()> parent)
    : m_modal(std::make_unique<ModalDialogs>()),
      m_messages(std::make_unique<WxMessageSink>(parent)),
      m_files(std::make_unique<WxFileDialogSink>(parent)),
      m_scripted(ScriptedDialogs::FromEnvironment(m_messages.get(), m_files.get())),
      m_program(program)
{
    // The record writes to the scripted log without answers, so boxes that are not shown are still
    // logged.
    if (m_scripted)
        m_scriptedRecord = std::make_unique<ScriptedDialogs>(m_scripted->LogPath(), "");
    MessageSink& attended = m_scripted ? static_cast<MessageSink&>(*m_scripted) : *m_messages;
    m_front = std::make_unique<UnattendedMessages>(attended, m_scriptedRecord.get(), program);
    const std::string folder = UserStateFolder::Locate(m_program);
    if (!folder.empty())
        m_front->KeepUnseenIn(folder + "/" + m_program + ".unseen");
}

DialogSinks::~DialogSinks() = default;

MessageSink& DialogSinks::Messages()
{
    return *m_front;
}

FileDialogSink& DialogSinks::Files()
{
    if (m_scripted)
        return *m_scripted;
    return *m_files;
}

bool DialogSinks::IsShowing() const
{
    return m_modal->Any();
}

void DialogSinks::EndShown()
{
    m_modal->EndAll();
}

std::string DialogSinks::TakeUnseen()
{
    return m_front->TakeUnseen();
}

void DialogSinks::Unattend()
{
    const std::string folder = UserStateFolder::Locate(m_program);
    // With no state folder, the empty path leaves standard error as the only output.
    m_front->Unattend(folder.empty() ? std::string() : folder + "/" + m_program + ".log");
}
