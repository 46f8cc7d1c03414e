#pragma once
// The program's boxes while someone may answer them, and none after. Until Unattend, every box goes
// to the sink that shows it. From then on (a quit asked by a signal, a display that is gone) nothing
// is shown: each box is written as one line to standard error and appended, with the time and the
// process id, to a log file, and answered with its default button (OK; Yes, or No with NoDefault).
// Unattend also writes the boxes that are up at that moment: the quit ends them, perhaps unread.
// A box of style MessageStyle::KeepUntilSeen that is written instead of shown is also kept in the
// unseen file, for the next start to show (TakeUnseen).
//
// GUI thread only. Unattend may run inside a box's loop, and where the display was found gone: it
// and every later box touch neither the display nor the toolkit.

#include "platform/MessageSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UnattendedMessages : public MessageSink {
public:
    // A log longer than this is moved to "<log>.old" before the next line is appended; where that
    // cannot be done, only its latest kLogLimit / 2 bytes are kept.
    static constexpr size_t kLogLimit = 256 * 1024;
    // The unseen file takes no box beyond this size.
    static constexpr size_t kUnseenLimit = 64 * 1024;

    // attended shows the boxes; record (may be null) is also given every box that is written instead,
    // to keep a log of all boxes without showing one. Neither is owned. Lines on standard error begin
    // with "<program>: ".
    UnattendedMessages(MessageSink& attended, MessageSink* record, std::string program);

    // The file that keeps the boxes no one saw; empty: none are kept.
    void KeepUnseenIn(const std::string& path) { m_unseenPath = path; }
    // The boxes kept in the unseen file, oldest first, each "<time>: <text>" and separated by an empty
    // line; the file is removed. Empty when there are none.
    std::string TakeUnseen();

    // logPath: the file that the lines are appended to, its folder made when missing; empty: standard
    // error only. Later calls change nothing.
    void Unattend(const std::string& logPath);
    bool IsUnattended() const { return m_unattended; }

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, uint32_t style) override;

private:
    struct Box {
        std::string text;
        std::string caption;
        uint32_t style;
    };
    void Write(const Box& box);
    void Keep(const Box& box, const std::string& stamp);
    void LimitLog();

    MessageSink& m_attended;
    MessageSink* m_record;
    std::string m_program;
    std::string m_logPath;
    std::string m_unseenPath;
    bool m_unattended = false;
    std::vector<Box> m_up;  // the boxes shown now
};
