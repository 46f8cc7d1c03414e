#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/UnattendedMessages.h"
#include "support/RecordingMessageSink.h"
#include "support/TempFolder.h"

#include <filesystem>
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

// A box that must reach the person and was written instead of shown (after the quit, or up when it
// came) is kept and told once at the next start, whole and in order; one that was seen, or that does
// not ask for it, is not. A record cut short by the end of the process is left out.
TEST(UnattendedMessagesTest, ABoxNoOneSawIsKeptForTheNextStartAndToldOnce)
{
    TempFolder folder;
    const std::string unseen = folder / "state/VelbrinControl/VelbrinControl.unseen";
    const uint32_t keep = MessageStyle::Ok | MessageStyle::IconError | MessageStyle::KeepUntilSeen;
    {
        CallbackSink shown;
        UnattendedMessages messages(shown, nullptr, "VelbrinControl");
        messages.KeepUnseenIn(unseen);
        messages.ShowMessage("Seen at exit.", "Error", keep);
        EXPECT_EQ(messages.TakeUnseen(), "");
        testing::internal::CaptureStderr();
        shown.whileUp = [&] { messages.Unattend(""); };
        messages.ShowMessage("Up when the quit came.\n\nSaved as /a.vlbx.", "Error", keep);
        messages.ShowMessage("Lost the display.", "VelbrinControl", MessageStyle::Ok);
        messages.ShowMessage("Could not save the mix file.", "Error", keep);
        testing::internal::GetCapturedStderr();
    }
    std::vector<uint8_t> cut = TempFolder::Read(unseen);
    const std::string partial = "2026-01-01 00:00:00";
    cut.insert(cut.end(), partial.begin(), partial.end());
    TempFolder::Write(unseen, cut);

    RecordingMessageSink shown;
    UnattendedMessages next(shown, nullptr, "VelbrinControl");
    next.KeepUnseenIn(unseen);
    EXPECT_THAT(next.TakeUnseen(), MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}: Up when the quit came\\.\n\n"
                                                "Saved as /a\\.vlbx\\.\n\n"
                                                "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}: Could not save the mix file\\."));
    EXPECT_EQ(next.TakeUnseen(), "");
    EXPECT_TRUE(shown.messages.empty());
}

// Where "<log>.old" cannot take a full log (a folder has that name), the log keeps its latest half from
// a line's start, so it stays within its bound.
TEST(UnattendedMessagesTest, AFullLogThatCannotMoveAsideKeepsItsLatestLines)
{
    TempFolder folder;
    const std::string log = folder / "VelbrinControl.log";
    std::filesystem::create_directories(log + ".old/inside");
    std::string lines;
    for (int n = 0; lines.size() <= UnattendedMessages::kLogLimit; ++n)
        lines += "2026-01-01 00:00:00 [1] line " + std::to_string(n) + "\n";
    TempFolder::Write(log, std::vector<uint8_t>(lines.begin(), lines.end()));
    RecordingMessageSink shown;
    UnattendedMessages messages(shown, nullptr, "VelbrinControl");
    testing::internal::CaptureStderr();
    messages.Unattend(log);
    for (int box = 0; box < 3; ++box)
        messages.ShowMessage("The newest.", "Error", MessageStyle::Ok);
    testing::internal::GetCapturedStderr();
    const std::string kept = ReadText(log);
    EXPECT_LE(kept.size(), UnattendedMessages::kLogLimit / 2 + 200);
    EXPECT_EQ(kept.compare(0, 20, "2026-01-01 00:00:00 "), 0) << kept.substr(0, 40);
    EXPECT_NE(kept.find(lines.substr(lines.size() - 200)), std::string::npos) << "the latest lines stay";
    EXPECT_THAT(kept, MatchesRegex("(.*\n)*([^\n]+\\] Error: The newest\\.\n){3}"));
}

}  // namespace
