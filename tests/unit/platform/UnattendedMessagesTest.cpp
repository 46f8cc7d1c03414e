#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/UnattendedMessages.h"
#include "support/RecordingMessageSink.h"
#include "support/TempFolder.h"

#include <functional>

namespace {

using ::testing::MatchesRegex;

// A sink whose boxes run a callback while they are up (a quit that comes during a box).
class CallbackSink : public RecordingMessageSink {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, uint32_t style) override
    {
        if (whileUp)
            whileUp();
        return RecordingMessageSink::ShowMessage(text, caption, style);
    }
    std::function<void()> whileUp;
};

std::string ReadText(const std::string& path)
{
    const std::vector<uint8_t> bytes = TempFolder::Read(path);
    return std::string(bytes.begin(), bytes.end());
}

// Before: shown, answered by the person. The box that is up when the quit comes is written too. After:
// nothing shown, one line each on standard error and in the log, the default button as the answer.
TEST(UnattendedMessagesTest, BoxesAreShownUntilUnattendedThenWrittenAsOneLineAndAnsweredByTheirDefault)
{
    TempFolder folder;
    const std::string log = folder / "state/VelbrinControl/VelbrinControl.log";
    CallbackSink shown;
    RecordingMessageSink record;
    UnattendedMessages messages(shown, &record, "VelbrinControl");

    shown.answers = {MessageAnswer::No};
    EXPECT_EQ(messages.ShowMessage("Replace?", "Mix", MessageStyle::YesNo), MessageAnswer::No);
    testing::internal::CaptureStderr();
    shown.whileUp = [&] { messages.Unattend(log); };
    messages.ShowMessage("This file is corrupt.", "Error", MessageStyle::Ok);
    const struct {
        const char* text;
        const char* caption;
        uint32_t style;
        MessageAnswer answer;
        const char* line;
    } rows[] = {
        {"Could not save the mix file.\n\n/a/b.vlbx: cannot write: File too large\n", "Error",
         MessageStyle::Ok | MessageStyle::IconError, MessageAnswer::Ok,
         "Error: Could not save the mix file. /a/b.vlbx: cannot write: File too large"},
        {"Lost the display.", "VelbrinControl", MessageStyle::Ok, MessageAnswer::Ok, "Lost the display."},
        {"Go on?", "", MessageStyle::YesNo, MessageAnswer::Yes, "Go on?"},
        {"Overwrite?", "Mix", MessageStyle::YesNo | MessageStyle::NoDefault | MessageStyle::Cancel, MessageAnswer::No,
         "Mix: Overwrite?"},
    };
    std::string lines = "VelbrinControl: Error: This file is corrupt.\n";
    for (const auto& row : rows) {
        EXPECT_EQ(messages.ShowMessage(row.text, row.caption, row.style), row.answer) << row.text;
        lines += std::string("VelbrinControl: ") + row.line + "\n";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), lines);
    EXPECT_EQ(shown.messages, (std::vector<std::string>{"Mix|Replace?", "Error|This file is corrupt."}));
    EXPECT_EQ(record.messages.size(), std::size(rows)) << "a log of all boxes keeps those not shown";

    const std::string logged = ReadText(log);
    EXPECT_THAT(logged, MatchesRegex("([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} \\[[0-9]+\\] [^\n]+\n){5}"));
    EXPECT_NE(logged.find("] Error: This file is corrupt.\n"), std::string::npos);
    EXPECT_NE(logged.find("] Mix: Overwrite?\n"), std::string::npos);
}

}  // namespace
