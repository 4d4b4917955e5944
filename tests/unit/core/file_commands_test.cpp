/*
 * Unit tests for how a file's bytes become editor text and for the file commands (New, Open, Save,
 * SaveAs, Exit, close and drop) that run on that text. The table tests feed byte strings to
 * ReadTextFile, DecodeFile and FindTextCut and compare the text kept and the split between bytes
 * shown and bytes not shown. FileCommandsTest wires a MemoryDocument, FakeFiles, FakePrompts and
 * RecordingEvents into one FileCommands. Each test scripts the answers and chooser paths before it
 * calls a command, then checks the text, the files, the messages and the caption and recent-file
 * events. Harness exposes the same fixture so one function per command can run the four shared
 * save-or-stop cases.
 */
#include "core/file_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/memory_document.h"
#include "fakes/fake_files.h"
#include "fakes/fake_prompts.h"

namespace scribbet {
namespace {

using namespace std::string_literals;

// One row of the ReadTextFile table: the raw file bytes and the text that must come back; name
// becomes the test's name.
struct ReadCase {
    const char* name;
    ByteBuffer bytes;
    AnsiText expected;
};

class ReadTextFileTest : public ::testing::TestWithParam<ReadCase> {};

// A stop byte ends the text only where a character starts. In "\xB0\x1A" "cd\x1A" "e", 0xB0 opens
// a double-byte character, so the first 0x1A is its trail and is kept. The second 0x1A starts a
// character, so the text is "\xB0\x1A" "cd".
TEST_P(ReadTextFileTest, StopsAtZeroOrCtrlZAtACharacterStart) {
    EXPECT_EQ(ReadTextFile(GetParam().bytes), GetParam().expected);
}

// Rows with an embedded zero use the s suffix, because a plain literal would end at the zero and
// drop the bytes after it. Literals like "\x1A" "cd" are split so the hex escape cannot absorb the
// c and d as hex digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTextFileTest,
    ::testing::Values(
        ReadCase{"Empty", "", ""},
        ReadCase{"CtrlZEnds", "ab\x1A" "cd", "ab"},
        ReadCase{"ZeroEnds", "ab\0cd"s, "ab"},
        ReadCase{"CtrlZAsTrailByteKept", "\xB0\x1A" "cd\x1A" "e", "\xB0\x1A" "cd"},
        ReadCase{"LeadBeforeZeroDropped", "ab\xB0\0cd"s, "ab"},
        ReadCase{"LoneLeadAtEndKept", "ab\xB0", "ab\xB0"},
        ReadCase{"ByteOrderMarkKept", "\xEF\xBB\xBF" "a\r\n", "\xEF\xBB\xBF" "a\r\n"},
        ReadCase{"Utf16UpToFirstZero", "\xFF\xFE" "a\0b\0"s, "\xFF\xFE" "a"},
        ReadCase{"ChineseThenCtrlZ", "\xD6\xD0\xCE\xC4\x1A\xD6\xD0", "\xD6\xD0\xCE\xC4"},
        ReadCase{"TrailCtrlZThenZeroAtStart", "\xB0\x1A\xB0\x1A\0x"s, "\xB0\x1A\xB0\x1A"},
        ReadCase{"AsciiTrailThenCtrlZ", "\x81" "a\x1A", "\x81" "a"},
        ReadCase{"NothingToStop", "plain\r\ntext", "plain\r\ntext"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a file holds beyond the text it is read as, in every encoding that
// the file is read in.
struct CutCase {
    const char* name;
    ByteBuffer bytes;
    FileEncoding encoding;     // as the file is read
    std::optional<Pos> shown;  // nothing: every byte is in the text
    // Counts the stop byte and everything after it, so AnsiCtrlZ gives shown 2 and notShown 3
    // (0x1A, c, d), which sum to the file size of 5.
    Pos notShown = 0;
    // The byte found at the cut, either 0x1A or zero.
    char stop = '\0';
};

// gtest finds this overload when it prints a failing parameter, so it shows the row's name instead
// of dumping raw bytes.
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class TextCutTest : public ::testing::TestWithParam<CutCase> {};

// Counts are in file bytes, marks included: Utf8BomCtrlZ shows 3 mark bytes plus 3 character
// bytes, 6 in all. Utf16LeCtrlZ shows FF FE 'a' 00 (4 bytes) and hides 1A 00 'b' 00 (4 bytes).
TEST_P(TextCutTest, NamesWhereTheTextEndsAndWhatFollows) {
    const CutCase& c = GetParam();
    const DecodedFile decoded = DecodeFile(c.bytes);
    ASSERT_EQ(decoded.encoding, c.encoding);
    const std::optional<TextCut> cut = FindTextCut(c.bytes, decoded.text, decoded.encoding);
    ASSERT_EQ(cut.has_value(), c.shown.has_value());
    // A row with no cut expected is complete once presence has matched.
    if (!cut) return;
    EXPECT_EQ(cut->shown, *c.shown);
    EXPECT_EQ(cut->notShown, c.notShown);
    EXPECT_EQ(cut->stop, c.stop);
    EXPECT_EQ(cut->shown + cut->notShown, static_cast<Pos>(c.bytes.size()));
}

// In AnsiLeadBeforeZero the lead byte before the zero is not shown, so shown is 2 and notShown is
// 4. In Utf16ZerosOfItsOwn the zeros are halves of UTF-16 units, so they do not stop the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCutTest,
    ::testing::Values(
        CutCase{"AnsiCtrlZ", "\xD6\xD0\x1A" "cd", FileEncoding::Ansi, 2, 3, '\x1A'},
        CutCase{"AnsiZero", "ab\0cd"s, FileEncoding::Ansi, 2, 3, '\0'},
        CutCase{"AnsiLeadBeforeZero", "ab\xB0\0cd"s, FileEncoding::Ansi, 2, 4, '\0'},
        CutCase{"AnsiCtrlZFirst", "\x1A", FileEncoding::Ansi, 0, 1, '\x1A'},
        CutCase{"AnsiCtrlZAsTrailByte", "\xB0\x1A" "cd", FileEncoding::Ansi, std::nullopt},
        CutCase{"AnsiCtrlZLast", "abc\x1A", FileEncoding::Ansi, 3, 1, '\x1A'},
        CutCase{"NoStopByte", "plain\r\n", FileEncoding::Ansi, std::nullopt},
        CutCase{"Utf8CtrlZ", "\xE4\xB8\xAD\x1A" "xy", FileEncoding::Utf8, 3, 3, '\x1A'},
        CutCase{"Utf8BomCtrlZ", "\xEF\xBB\xBF\xE4\xB8\xAD\x1A", FileEncoding::Utf8Bom, 6, 1,
                '\x1A'},
        CutCase{"Utf16LeCtrlZ", "\xFF\xFE" "a\0\x1A\0b\0"s, FileEncoding::Utf16Le, 4, 4, '\x1A'},
        CutCase{"Utf16BeZero", "\xFE\xFF\0a\0\0\0b"s, FileEncoding::Utf16Be, 4, 4, '\0'},
        CutCase{"Utf16ZerosOfItsOwn", "\xFF\xFE" "a\0b\0"s, FileEncoding::Utf16Le, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// 10000 pairs check that lead/trail tracking stays in step over long input. The three tails test a
// 0x1A at a character start (cut), a 0x1A as trail of a final lead (kept), and a lead before a
// zero (dropped with it).
TEST(ReadTextFile, LongRunsOfDoubleByteCharacters) {
    std::string run;
    for (int i = 0; i < 10000; ++i) run += "\xB0\xA1";
    EXPECT_EQ(ReadTextFile(run + "\x1A" "tail"), run);
    EXPECT_EQ(ReadTextFile(run + "\xB0\x1A" "x"), run + "\xB0\x1A" "x");
    EXPECT_EQ(ReadTextFile(run + "\xB0"s + "\0x"s), run);
}

// Keeps every caption and recent-file call in order, so tests compare whole sequences; assigning a
// fresh object clears it.
class RecordingEvents final : public FileCommandEvents {
public:
    std::vector<std::string> captions;
    std::vector<std::string> recent;
    void SetCaption(const std::string& caption) override { captions.push_back(caption); }
    void AddRecentFile(const std::string& path) override { recent.push_back(path); }
};

// Message texts are compared exactly. This is the text of the question asked before changes would
// be lost.
const char kAskSave[] = "文件已经被修改，是否保存？";
// The error after a failed write; it is also the first line of the message that names a backup.
const char kSaveFailed[] = "保存文件失败！";
// The error after a file could not be read, whether from Open or from a drop.
const char kOpenFailed[] = "打开文件失败！";

// Members are built in declaration order, so the clipboard, document, files, prompts and events
// must all come before commands, which takes them in its constructor.
class FileCommandsTest : public ::testing::Test {
protected:
    MemoryClipboard clipboard;
    MemoryDocument document{clipboard};
    FakeFiles files;
    FakePrompts prompts;
    RecordingEvents events;
    FileCommands commands{document, files, prompts, events};

    // The document after loading `path`, then changed by typing.
    void LoadAndEdit(const std::string& path, const ByteBuffer& bytes) {
        // After the load the caret goes to 0 and "edit " is typed, so the text is "edit " plus the
        // file and the document is modified. Events are then reset so only the command under test
        // shows up.
        files.files[path] = bytes;
        ASSERT_TRUE(commands.LoadTextFile(path));
        document.SetSelection(0, 0);
        document.ReplaceSelection("edit ");
        events = RecordingEvents();
    }
    // prompts.messages also holds errors, so only questions are counted.
    int QuestionsAsked() const {
        int n = 0;
        for (const auto& m : prompts.messages) n += m.kind == MessageKind::Question;
        return n;
    }
};

// The load cuts at the 0x1A, keeps the four bytes before it, and leaves no modified flag and no
// undo step. Open sets the caption with the path and adds the file to the recent list.
TEST_F(FileCommandsTest, OpenLoadsTheFileByTheLoadingRule) {
    files.files["/d/a.txt"] = "\xD6\xD0\r\n\x1A" "junk";
    prompts.choices.push_back("/d/a.txt"s);
    commands.Open();
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].kind, ChooserKind::Open);
    EXPECT_EQ(prompts.choosers[0].title, "请输入欲打开的文本文件名：");
    EXPECT_EQ(document.GetText(), "\xD6\xD0\r\n");
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(commands.CurrentPath(), "/d/a.txt");
    EXPECT_EQ(events.captions, std::vector<std::string>{"Scribbet - /d/a.txt"});
    EXPECT_EQ(events.recent, std::vector<std::string>{"/d/a.txt"});
}

// No skips saving. With no path scripted the open chooser is cancelled, so the text, the path and
// both event lists stay as they were.
TEST_F(FileCommandsTest, OpenCancelledChangesNothing) {
    LoadAndEdit("/d/a.txt", "text");
    prompts.answers.push_back(Answer::No);
    commands.Open();
    EXPECT_EQ(document.GetText(), "edit text");
    EXPECT_EQ(commands.CurrentPath(), "/d/a.txt");
    EXPECT_TRUE(events.captions.empty());
    EXPECT_TRUE(events.recent.empty());
}

// messages[0] is the save question and messages[1] the read error. The document ends empty and
// untitled, with the caption showing no path.
TEST_F(FileCommandsTest, OpenOfAnUnreadableFileIsReportedAndLeavesAnEmptyUntitledDocument) {
    LoadAndEdit("/d/a.txt", "text");
    files.unreadable.insert("/d/bad.txt");
    files.files["/d/bad.txt"] = "never shown";
    prompts.answers.push_back(Answer::No);
    prompts.choices.push_back("/d/bad.txt"s);
    commands.Open();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[1].text, kOpenFailed);
    EXPECT_EQ(document.GetText(), "");
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(commands.CurrentPath(), "");
    EXPECT_EQ(events.captions, std::vector<std::string>{"Scribbet"});
    EXPECT_TRUE(events.recent.empty());
}

// With a current path, Save writes straight to it without a chooser and only updates the recent
// list.
TEST_F(FileCommandsTest, SaveWritesTheCurrentFileWithoutAsking) {
    LoadAndEdit("/d/a.txt", "\xD6\xD0");
    commands.Save();
    EXPECT_TRUE(prompts.choosers.empty());
    EXPECT_EQ(files.files["/d/a.txt"], "edit \xD6\xD0");
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(events.recent, std::vector<std::string>{"/d/a.txt"});
    EXPECT_TRUE(events.captions.empty());  // saving never changes the caption
}

// A write that failed half-way and could not put the old bytes back says
// where they are.
TEST_F(FileCommandsTest, AFailedSaveNamesTheBackupThatHoldsTheOldBytes) {
    // SaveDocument with no path targets the current file. The error adds a line with the backup
    // path taken from FakeFiles.oldBytesKeptIn.
    LoadAndEdit("/d/a.txt", "old");
    files.unwritable.insert("/d/a.txt");
    files.oldBytesKeptIn["/d/a.txt"] = "/d/a.txt~Xy12Ab";
    EXPECT_EQ(commands.SaveDocument(std::nullopt), SaveResult::Failed);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text, "保存文件失败！\n原文件的内容保存在：/d/a.txt~Xy12Ab");
    EXPECT_TRUE(document.IsModified());
}

// An untitled document opens a Save chooser, writes to the chosen path and adopts that path.
TEST_F(FileCommandsTest, SaveOfAnUntitledDocumentAsksForAName) {
    document.ResetText("new text");
    document.SetModified(true);
    prompts.choices.push_back("/d/new.txt"s);
    commands.Save();
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].kind, ChooserKind::Save);
    EXPECT_EQ(prompts.choosers[0].title, "请输入欲保存到的文本文件名：");
    EXPECT_EQ(files.files["/d/new.txt"], "new text");
    EXPECT_EQ(commands.CurrentPath(), "/d/new.txt");
    EXPECT_FALSE(document.IsModified());
}

// count is checked before operator[], which would insert the key and make a missing file look like
// an empty one.
TEST_F(FileCommandsTest, SaveOfAnEmptyDocumentWritesAnEmptyFile) {
    prompts.choices.push_back("/d/empty.txt"s);
    commands.Save();
    ASSERT_EQ(files.files.count("/d/empty.txt"), 1u);
    EXPECT_EQ(files.files["/d/empty.txt"], "");
}

// A failed write changes nothing: the old bytes, the modified flag, the selection, the path and
// the recent list all stay.
TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsEverything) {
    LoadAndEdit("/d/a.txt", "old");
    files.unwritable.insert("/d/a.txt");
    const Selection selection = document.GetSelection();
    EXPECT_EQ(commands.SaveDocument(std::nullopt), SaveResult::Failed);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text, kSaveFailed);
    EXPECT_EQ(files.files["/d/a.txt"], "old");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetSelection(), selection);
    EXPECT_EQ(commands.CurrentPath(), "/d/a.txt");
    EXPECT_TRUE(events.recent.empty());
}

// The document is unmodified, yet SaveAs still writes. The old file keeps its bytes, and the
// caption event is absent even though the path changes.
TEST_F(FileCommandsTest, SaveAsAlwaysAsksAndTakesTheNewName) {
    LoadAndEdit("/d/a.txt", "text");
    document.SetModified(false);
    prompts.choices.push_back("/d/b.txt"s);
    commands.SaveAs();
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].title, "请输入欲另存到的文本文件名：");
    EXPECT_EQ(files.files["/d/b.txt"], "edit text");
    EXPECT_EQ(files.files["/d/a.txt"], "text");
    EXPECT_EQ(commands.CurrentPath(), "/d/b.txt");
    EXPECT_EQ(events.recent, std::vector<std::string>{"/d/b.txt"});
    EXPECT_TRUE(events.captions.empty());
}

// With no path scripted the chooser is cancelled, and the files.writes count stays 0.
TEST_F(FileCommandsTest, SaveAsCancelledWritesNothing) {
    LoadAndEdit("/d/a.txt", "text");
    commands.SaveAs();
    EXPECT_EQ(files.writes, 0);
    EXPECT_TRUE(document.IsModified());
}

// An unmodified document is dropped without a question. The caption loses the path and the recent
// list is left alone.
TEST_F(FileCommandsTest, NewEmptiesTheDocumentAndKeepsTheRecentFiles) {
    files.files["/d/a.txt"] = "text";
    ASSERT_TRUE(commands.LoadTextFile("/d/a.txt"));
    events = RecordingEvents();
    commands.New();
    EXPECT_EQ(QuestionsAsked(), 0);
    EXPECT_EQ(document.GetText(), "");
    EXPECT_EQ(commands.CurrentPath(), "");
    EXPECT_EQ(events.captions, std::vector<std::string>{"Scribbet"});
    EXPECT_TRUE(events.recent.empty());
}

// SetText marks the document modified, so New asks; Cancel then keeps "TEXT".
TEST_F(FileCommandsTest, AToolEditCountsAsAChangeToSave) {
    files.files["/d/a.txt"] = "text";
    ASSERT_TRUE(commands.LoadTextFile("/d/a.txt"));
    document.SetText("TEXT");  // a whole-text tool
    prompts.answers.push_back(Answer::Cancel);
    commands.New();
    EXPECT_EQ(QuestionsAsked(), 1);
    EXPECT_EQ(document.GetText(), "TEXT");
}

// CanClose lets an empty modified text go without asking, while Exit still asks.
TEST_F(FileCommandsTest, CloseCheckSkipsTheQuestionForAnEmptyText) {
    document.ResetText("x");
    document.SelectAll();
    document.ReplaceSelection("");
    ASSERT_TRUE(document.IsModified());
    EXPECT_TRUE(commands.CanClose());
    EXPECT_EQ(QuestionsAsked(), 0);
    EXPECT_FALSE(commands.Exit());  // Exit asks in the same state; unscripted: Cancel
    EXPECT_EQ(QuestionsAsked(), 1);
}

// Yes saves to the current path and Exit then returns true.
TEST_F(FileCommandsTest, YesSavesToTheCurrentFileAndGoesOn) {
    LoadAndEdit("/d/a.txt", "text");
    prompts.answers.push_back(Answer::Yes);
    EXPECT_TRUE(commands.Exit());
    EXPECT_EQ(prompts.messages[0].text, kAskSave);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Question);
    EXPECT_EQ(files.files["/d/a.txt"], "edit text");
}

// The fixture's members, for the tables below.
class Harness : public FileCommandsTest {
public:
    using FileCommandsTest::commands;
    using FileCommandsTest::document;
    using FileCommandsTest::events;
    using FileCommandsTest::files;
    using FileCommandsTest::LoadAndEdit;
    using FileCommandsTest::prompts;
    // Test::TestBody is pure virtual; this empty body lets Harness be built as a plain object, in
    // 338 and 383.
    void TestBody() override {}
};

// Every command that may throw away the document stops when the user
// cancels, when the save chooser is cancelled and when the save fails.
struct PendingCase {
    const char* name;
    // Runs the command on a modified document; returns whether it went on.
    bool (*run)(Harness& h);
};

// New went on if the document was emptied.
bool New(Harness& h) {
    h.commands.New();
    return h.document.GetText().empty();
}
// Open went on if its own chooser appeared. back() matters because in the untitled case a Save
// chooser comes first.
bool Open(Harness& h) {
    h.commands.Open();
    return h.prompts.choosers.size() > 0 &&
           h.prompts.choosers.back().kind == ChooserKind::Open;
}
bool Exit(Harness& h) { return h.commands.Exit(); }
bool Close(Harness& h) { return h.commands.CanClose(); }
// Drop went on if the dropped file's text replaced the document.
bool Drop(Harness& h) {
    h.files.files["/d/dropped.txt"] = "dropped";
    h.commands.DropFiles({"/d/dropped.txt"});
    return h.document.GetText() == "dropped";
}

class PendingCommandsTest : public ::testing::TestWithParam<PendingCase> {
protected:
    Harness h;
};

// Cancel: the command stops and the edited text stays.
TEST_P(PendingCommandsTest, CancelStops) {
    h.LoadAndEdit("/d/a.txt", "text");
    h.prompts.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(GetParam().run(h));
    EXPECT_EQ(h.document.GetText(), "edit text");
}

// No: the command goes on and the file on disk keeps its old bytes.
TEST_P(PendingCommandsTest, NoGoesOnWithoutSaving) {
    h.LoadAndEdit("/d/a.txt", "text");
    h.prompts.answers.push_back(Answer::No);
    EXPECT_TRUE(GetParam().run(h));
    EXPECT_EQ(h.files.files["/d/a.txt"], "text");
}

// Yes with an unwritable file: the save error is the last message and the document stays modified.
TEST_P(PendingCommandsTest, YesWithAFailedSaveStops) {
    h.LoadAndEdit("/d/a.txt", "text");
    h.files.unwritable.insert("/d/a.txt");
    h.prompts.answers.push_back(Answer::Yes);
    EXPECT_FALSE(GetParam().run(h));
    EXPECT_EQ(h.prompts.messages.back().text, kSaveFailed);
    EXPECT_EQ(h.document.GetText(), "edit text");
    EXPECT_TRUE(h.document.IsModified());
}

// Yes on an untitled document opens the Save chooser, which has no scripted path; exactly one
// chooser proves Open's chooser never appeared.
TEST_P(PendingCommandsTest, YesOnAnUntitledDocumentWithTheChooserCancelledStops) {
    h.document.ResetText("untitled work");
    h.document.SetModified(true);
    h.prompts.answers.push_back(Answer::Yes);
    EXPECT_FALSE(GetParam().run(h));
    ASSERT_EQ(h.prompts.choosers.size(), 1u);
    EXPECT_EQ(h.prompts.choosers[0].kind, ChooserKind::Save);
    EXPECT_EQ(h.document.GetText(), "untitled work");
}

INSTANTIATE_TEST_SUITE_P(Commands, PendingCommandsTest,
                         ::testing::Values(PendingCase{"New", New}, PendingCase{"Open", Open},
                                           PendingCase{"Exit", Exit},
                                           PendingCase{"Close", Close},
                                           PendingCase{"Drop", Drop}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the first dropped path is loaded, with the usual cut at 0x1A, and the recent list gets
// nothing.
TEST(DropFiles, OpensTheFirstFileAsOpenDoesButAddsNoRecentFile) {
    Harness h;
    h.files.files["/d/a.txt"] = "first";
    ASSERT_TRUE(h.commands.LoadTextFile("/d/a.txt"));
    h.events.recent.clear();
    h.files.files["/d/one.txt"] = "one\x1A" "cut";
    h.files.files["/d/two.txt"] = "two";
    h.commands.DropFiles({"/d/one.txt", "/d/two.txt"});
    EXPECT_EQ(h.document.GetText(), "one");
    EXPECT_EQ(h.commands.CurrentPath(), "/d/one.txt");
    EXPECT_EQ(h.events.captions.back(), "Scribbet - /d/one.txt");
    EXPECT_TRUE(h.events.recent.empty());
    // Save now writes the dropped file, never the one shown before (once
    // the user agreed to lose what followed the 0x1A).
    h.document.AppendText("!");
    h.prompts.answers.push_back(Answer::Yes);
    h.commands.Save();
    // The cut tail "cut" is gone from the written file, which now holds "one" plus the appended
    // "!".
    EXPECT_EQ(h.files.files["/d/one.txt"], "one!");
    EXPECT_EQ(h.files.files["/d/a.txt"], "first");
}

// A path missing from FakeFiles gives the open error and leaves no current path.
TEST(DropFiles, AnUnreadableDropIsReported) {
    Harness h;
    h.commands.DropFiles({"/d/missing.txt"});
    ASSERT_EQ(h.prompts.messages.size(), 1u);
    EXPECT_EQ(h.prompts.messages[0].text, kOpenFailed);
    EXPECT_EQ(h.commands.CurrentPath(), "");
}

}  // namespace
}  // namespace scribbet
