/*
 * Tests MixDialogs, which runs a save or a load of the mix through a file dialog and reports
 * through a message box, both stood in for by sinks that replay queued answers and record what was
 * asked. Each test queues the dialog paths (and, for saves, the Yes/No replies) before the call.
 * It then checks the dialog request texts, the files left in the folder, the fixture's store count
 * or mix parameters, and the messages shown. An empty path answer, or no queued answer, acts as a
 * cancel.
 */
#include "unit/mixfile/MixFixture.h"

#include "CtrlPanel/MixDialogs.h"
#include "support/QueuedFileDialogSink.h"

namespace {

class MixDialogsTest : public MixFileTest {
protected:
    QueuedFileDialogSink files;
    // Declared after files so that files is constructed first, since members are initialised in
    // declaration order and dialogs takes files by its constructor.
    MixDialogs dialogs{mix, files, messages};
};

TEST_F(MixDialogsTest, SaveAsksWithTheProgramsTextsAndWritesThePathAsChosen)
{
    files.answers = {folder / "chosen.vlbx"};
    EXPECT_TRUE(dialogs.OnSaveMix(MixFile::kMagic));
    ASSERT_EQ(files.requests.size(), 1u);
    const FileDialogRequest& r = files.requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Save);
    EXPECT_EQ(r.message, "Save Velbrin Mix file");
    EXPECT_EQ(r.defaultDir, "");
    EXPECT_EQ(r.defaultFile, "Settings.vlbx");
    EXPECT_EQ(r.wildcard, "Velbrin Mix file (*.vlbx)|*.[vV][lL][bB][xX]");  // "MIX.VLBX" too
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"chosen.vlbx"});
    EXPECT_EQ(stores, 1);
    EXPECT_TRUE(messages.messages.empty());
}

// A name that does not end in ".vlbx" gets it (in place of a point at its end), so that Load shows it.
// When the completed name is taken, the user confirms its replacement, or is asked for a name again.
TEST_F(MixDialogsTest, ANameTypedWithoutAnExtensionGetsOneAndItsReplacementIsConfirmed)
{
    // A trailing point is replaced, not doubled ("a." gives "a.vlbx"), and an existing ".vlbx" in
    // any letter case is kept as typed.
    const struct {
        const char* typed;
        const char* saved;
    } names[] = {{"mix A", "mix A.vlbx"},         {"Live.VLBX", "Live.VLBX"},     {"take 1.2", "take 1.2.vlbx"},
                 {".mix", ".mix.vlbx"},           {"notes.txt", "notes.txt.vlbx"}, {"Live 1.5", "Live 1.5.vlbx"},
                 {"mix.v2", "mix.v2.vlbx"},       {"a.", "a.vlbx"},               {"b.vLbX", "b.vLbX"}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed);
        files.answers = {folder / name.typed};
        EXPECT_TRUE(dialogs.OnSaveMix(MixFile::kMagic));
        // 1176 bytes is the size of a saved mix image.
        EXPECT_EQ(TempFolder::Read(folder / name.saved).size(), 1176u);
    }
    // Each typed name gave its own file, so the count matches the table.
    EXPECT_EQ(folder.Names().size(), std::size(names));
    EXPECT_TRUE(messages.messages.empty());

    // "mix A.vlbx" is there now: No asks again, where the name was typed; Yes replaces it.
    TempFolder::Write(folder / "mix A.vlbx", {'m', 'i', 'n', 'e'});
    files.requests.clear();
    // The first call uses two answers: "mix A" is completed to the taken "mix A.vlbx", the user
    // answers No, and the empty path then cancels. The second call uses the last two: No, then
    // Yes.
    files.answers = {folder / "mix A", "", folder / "mix A", folder / "mix A"};
    messages.answers = {MessageAnswer::No, MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(dialogs.OnSaveMix(MixFile::kMagic));
    ASSERT_EQ(files.requests.size(), 2u);
    // The repeated dialog opens where the name was typed and offers the name as typed, without the
    // added extension.
    EXPECT_EQ(files.requests[1].defaultDir, folder.Path());
    EXPECT_EQ(files.requests[1].defaultFile, "mix A");
    EXPECT_EQ(TempFolder::Read(folder / "mix A.vlbx"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_TRUE(dialogs.OnSaveMix(MixFile::kMagic));
    EXPECT_EQ(TempFolder::Read(folder / "mix A.vlbx").size(), 1176u);
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[0],
              "Save Velbrin Mix file|A file named \"mix A.vlbx\" already exists. Do you want to replace it?");
    EXPECT_EQ(messages.styles[0], MessageStyle::YesNo | MessageStyle::NoDefault | MessageStyle::IconWarning);
    EXPECT_EQ(folder.Names().size(), std::size(names));
}

TEST_F(MixDialogsTest, ACancelledSaveWritesNothingAndShowsNothing)
{
    // No answer is queued, so the dialog counts as cancelled.
    EXPECT_FALSE(dialogs.OnSaveMix(MixFile::kMagic));
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_EQ(stores, 0);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MixDialogsTest, AFailedSaveSaysSoWithTheFileAndTheReason)
{
    // The parent folder does not exist, so the file cannot be created.
    files.answers = {folder / "no-such-folder/mix.vlbx"};
    EXPECT_FALSE(dialogs.OnSaveMix(MixFile::kMagic));
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"Error|Could not save the mix file.\n\n" + folder / "no-such-folder/mix.vlbx" +
                                       ": cannot create a file in " + folder / "no-such-folder" +
                                       ": No such file or directory"});
    EXPECT_EQ(messages.styles[0], MessageStyle::Ok | MessageStyle::IconError);
}

TEST_F(MixDialogsTest, LoadAsksWithTheProgramsTextsAndReportsTheOutcome)
{
    SetDistinctValues();
    ASSERT_TRUE(mix.SaveMixFile(folder / "good.vlbx", MixFile::kMagic));
    std::vector<uint8_t> bad = TempFolder::Read(folder / "good.vlbx");
    // Four bytes too long, so the load is refused as WrongLength.
    bad.resize(1180, 0);
    TempFolder::Write(folder / "long.vlbx", bad);
    ResetAll(0.5f);

    // In order: a cancel, a missing file (NotOpened with no message), the over-long file, then the
    // good one.
    files.answers = {"", folder / "missing.vlbx", folder / "long.vlbx", folder / "good.vlbx"};
    EXPECT_EQ(dialogs.OnLoadMix(MixFile::kMagic), MixLoadResult::NotOpened);
    EXPECT_EQ(dialogs.OnLoadMix(MixFile::kMagic), MixLoadResult::NotOpened);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(dialogs.OnLoadMix(MixFile::kMagic), MixLoadResult::WrongLength);
    EXPECT_EQ(messages.messages, std::vector<std::string>{kWrongLength});
    // The refused load left the value set by ResetAll.
    EXPECT_EQ(sets[0]->GetParameter(1), 0.5f);
    EXPECT_EQ(dialogs.OnLoadMix(MixFile::kMagic), MixLoadResult::Loaded);
    // This is the value written into good.vlbx before the reset.
    EXPECT_EQ(sets[0]->GetParameter(1), 0.001f);

    const FileDialogRequest& r = files.requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Open);
    EXPECT_EQ(r.message, "Load Velbrin Mix file");
    EXPECT_EQ(r.defaultDir, "");
    EXPECT_EQ(r.defaultFile, "");
    EXPECT_EQ(r.wildcard, "Velbrin Mix file (*.vlbx)|*.[vV][lL][bB][xX]");  // "MIX.VLBX" too
}

}  // namespace
