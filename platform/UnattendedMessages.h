#pragma once
// The program's boxes while someone may answer them, and none after. Until Unattend, every box goes
// to the sink that shows it. From then on (a quit asked by a signal, a display that is gone) nothing
// is shown: each box is written as one line to standard error and appended, with the time and the
// process id, to a log file, and answered with its default button (OK; Yes, or No with NoDefault).
// Unattend also writes the boxes that are up at that moment: the quit ends them, perhaps unread.
//
// GUI thread only. Unattend may run inside a box's loop, and where the display was found gone: it
// and every later box touch neither the display nor the toolkit.

#include "platform/MessageSink.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class UnattendedMessages : public MessageSink {
public:
    // A log longer than this is moved to "<log>.old" before the next line is appended.
    static constexpr size_t kLogLimit = 256 * 1024;

    // attended shows the boxes; record (may be null) is also given every box that is written instead,
    // to keep a log of all boxes without showing one. Neither is owned. Lines on standard error begin
    // with "<program>: ".
    UnattendedMessages(MessageSink& attended, MessageSink* record, std::string program);

    // logPath: the file that the lines are appended to, its folder made when missing; empty: standard
    // error only. Later calls change nothing.
    void Unattend(const std::string& logPath);
    bool IsUnattended() const { return m_unattended; }

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, uint32_t style) override;

private:
    void Write(const std::string& text, const std::string& caption);

    MessageSink& m_attended;
    MessageSink* m_record;
    std::string m_program;
    std::string m_logPath;
    bool m_unattended = false;
    std::vector<std::pair<std::string, std::string>> m_up;  // text and caption of the boxes shown now
};
