/*
 * Tests the header and footer feature at three levels. ApplyHeaderFooter is checked as a pure byte
 * transform over a table of cases. CheckHeaderFooter is checked for the order in which it reports
 * missing inputs. ChangeHeaderFooter is checked as the batch that reads each listed file,
 * optionally saves a backup beside it, and rewrites it. Most batch tests run in a real temporary
 * folder from TempFolderTest, using its Put, Get, Path and Names helpers to set up and inspect
 * files. One test uses FakeFiles to force a write failure that a disk cannot produce on demand.
 */
#include "batch/header_footer.h"

#include <gtest/gtest.h>

#include "batch/temp_folder.h"
#include "fakes/fake_files.h"

namespace scribbet {
namespace {

using namespace std::string_literals;
using Mode = HeaderFooterMode;

// Builds a choice field by field so each table row fits on one line; backup defaults to off so
// rows that never touch the disk can leave it out.
HeaderFooterChoice Choice(Mode mode, bool header, bool footer, bool backup = false) {
    HeaderFooterChoice choice;
    choice.mode = mode;
    choice.header = header;
    choice.footer = footer;
    choice.backup = backup;
    return choice;
}

// One row of the byte table: choice and key go in, data is the input bytes, and result is exactly
// what ApplyHeaderFooter must return.
struct ApplyCase {
    const char* name;
    HeaderFooterChoice choice;
    std::string key;
    std::string data;
    std::string result;
};

// Lets gtest print a failing row by its name instead of dumping the raw bytes of the struct.
void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

class ApplyHeaderFooterTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyHeaderFooterTest, ChangesOnlyTheChosenEnds) {
    const ApplyCase& c = GetParam();
    EXPECT_EQ(ApplyHeaderFooter(c.data, c.key, c.choice), c.result);
}

// Remove strips the header first and then looks for the footer in what is left. With key abc on
// data abc, the header takes everything and the empty rest cannot end in abc, giving an empty
// result. Matches are exact bytes at the very start or end only: aab with key ab starts with a, so
// it is kept whole, and AB does not match ab. The s suffix keeps the zero byte inside the
// std::string; a plain literal would end at it.
const ApplyCase kApplies[] = {
    {"AddBoth", Choice(Mode::Add, true, true), "##", "abc", "##abc##"},
    {"AddHeader", Choice(Mode::Add, true, false), "##", "abc", "##abc"},
    {"AddFooter", Choice(Mode::Add, false, true), "##", "abc", "abc##"},
    {"AddToEmpty", Choice(Mode::Add, true, true), "#", "", "##"},
    {"RemoveBoth", Choice(Mode::Remove, true, true), "##", "##abc##", "abc"},
    {"RemoveBothOnlyHeaderThere", Choice(Mode::Remove, true, true), "##", "##abc", "abc"},
    {"RemoveBothNeitherThere", Choice(Mode::Remove, true, true), "##", "abc", "abc"},
    {"RemoveWholeThenFooterFindsNothing", Choice(Mode::Remove, true, true), "abc", "abc", ""},
    {"RemoveHeaderOnlyAtTheVeryStart", Choice(Mode::Remove, true, false), "ab", "aab", "aab"},
    {"RemoveFooterLeavesHeader", Choice(Mode::Remove, false, true), "##", "##abc##", "##abc"},
    {"RemoveCaseCounts", Choice(Mode::Remove, true, true), "AB", "abXab", "abXab"},
    {"RemoveShorterDataNeverMatches", Choice(Mode::Remove, true, true), "###", "##", "##"},
    // 啊 B0 A1 ends the file: a key equal to its trail byte matches, by bytes.
    {"RemoveTrailByte", Choice(Mode::Remove, false, true), "\xA1", "x\xB0\xA1", "x\xB0"},
    {"ZeroBytesAreData", Choice(Mode::Remove, true, true), "\0"s, "\0a\0"s, "a"},
};
// The last argument turns each row's name into the test name, so names must stay unique and use
// only letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Bytes, ApplyHeaderFooterTest, ::testing::ValuesIn(kApplies),
                         [](const auto& info) { return std::string(info.param.name); });

// paths, key and choice go in; check is the first problem CheckHeaderFooter must report, or Ready.
struct CheckCase {
    const char* name;
    std::vector<std::string> paths;
    std::string key;
    HeaderFooterChoice choice;
    HeaderFooterCheck check;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CheckHeaderFooterTest : public ::testing::TestWithParam<CheckCase> {};

// The rows fix the order. An empty list wins even with no position and no key. A missing position
// wins over an empty key. An Add with one end chosen and a non-empty key is Ready.
TEST_P(CheckHeaderFooterTest, ListThenPositionThenKey) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(CheckHeaderFooter(c.paths, c.key, c.choice), c.check);
}

const CheckCase kChecks[] = {
    {"NothingAtAll", {}, "", Choice(Mode::Add, false, false), HeaderFooterCheck::NoFiles},
    {"NoPositionNoKey", {"/a"}, "", Choice(Mode::Remove, false, false),
     HeaderFooterCheck::NoPosition},
    {"NoKey", {"/a"}, "", Choice(Mode::Add, false, true), HeaderFooterCheck::NoKey},
    {"Ready", {"/a"}, "#", Choice(Mode::Add, true, false), HeaderFooterCheck::Ready},
};
INSTANTIATE_TEST_SUITE_P(Fields, CheckHeaderFooterTest, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

class ChangeHeaderFooterTest : public TempFolderTest {};

// The file under sub is written where it stands. written keeps list order. Names shows only the
// two files and the sub folder, so with backup off nothing extra is left beside them.
TEST_F(ChangeHeaderFooterTest, RewritesEveryListedFileInPlace) {
    const std::string a = Put("a.txt", "abc");
    const std::string b = Put("sub/b.txt", "\xD6\xD0");  // 中
    const BatchOutcome outcome =
        ChangeHeaderFooter(files, {a, b}, "\xCE\xC4", Choice(Mode::Add, true, false));  // 文
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(outcome.written, (std::vector<std::string>{a, b}));
    EXPECT_EQ(Get(a), "\xCE\xC4" "abc");
    EXPECT_EQ(Get(b), "\xCE\xC4\xD6\xD0");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "sub", "sub/b.txt"}));
}

// After the first run the file is #abc# and the backup abc. The second run backs up #abc# before
// adding again, so the backup is replaced with the state just before each run, and a key already
// present is added once more.
TEST_F(ChangeHeaderFooterTest, AddingTwiceAddsTwiceAndTheBackupHoldsTheStateBefore) {
    const std::string a = Put("a.txt", "abc");
    const HeaderFooterChoice choice = Choice(Mode::Add, true, true, true);
    EXPECT_TRUE(ChangeHeaderFooter(files, {a}, "#", choice).failed.empty());
    EXPECT_EQ(Get(a + kBackupSuffix), "abc");
    EXPECT_TRUE(ChangeHeaderFooter(files, {a}, "#", choice).failed.empty());
    EXPECT_EQ(Get(a), "##abc##");
    EXPECT_EQ(Get(a + kBackupSuffix), "#abc#");
}

// gone is only a path and never exists, and dir.txt is a folder; both fail as Unreadable in Add
// and in Remove, while b is still processed in each pass. With key x, b goes from x to xx and back
// to x.
TEST_F(ChangeHeaderFooterTest, UnreadableFilesAreNeitherCreatedNorEmptied) {
    const std::string gone = Path("gone.txt");  // listed, then deleted before the run
    const std::string folder = PutFolder("dir.txt");
    const std::string b = Put("b.txt", "x");
    for (const Mode mode : {Mode::Add, Mode::Remove}) {
        const BatchOutcome outcome =
            ChangeHeaderFooter(files, {gone, folder, b}, "x", Choice(mode, true, false, true));
        const std::vector<FileFailure> failed{{gone, FileFault::Unreadable},
                                              {folder, FileFault::Unreadable}};
        EXPECT_EQ(outcome.failed, failed);
        EXPECT_EQ(outcome.written, std::vector<std::string>{b});
    }
    EXPECT_EQ(Get(b), "x");  // added, then removed
    // Only b got a backup; no gone.txt was created, and no backup was made for the folder.
    EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt", "b.txt.bak", "dir.txt"}));
}

// A folder stands where a.txt.bak would go, so a's backup fails. a then stays abc and is reported
// as BackupFailed, while b after it is still backed up and changed.
TEST_F(ChangeHeaderFooterTest, FailedBackupLeavesTheFileAlone) {
    const std::string a = Put("a.txt", "abc");
    PutFolder("a.txt.bak");  // the backup cannot take this place
    const std::string b = Put("b.txt", "def");
    const BatchOutcome outcome = ChangeHeaderFooter(files, {a, b}, "#", Choice(Mode::Add, true, false, true));
    const std::vector<FileFailure> failed{{a, FileFault::BackupFailed}};
    EXPECT_EQ(outcome.failed, failed);
    EXPECT_EQ(Get(a), "abc");
    EXPECT_EQ(Get(b), "#def");
    EXPECT_EQ(Get(b + kBackupSuffix), "def");
}

// The file may be written, the folder not: the file is changed where it
// stands, but no backup can be put beside it, and then the file is left.
TEST_F(ChangeHeaderFooterTest, ReadOnlyFolderChangesTheFileButCannotBackItUp) {
    // The permission change happens inside AsUnprivilegedUser because a superuser can write into a
    // read-only folder regardless of its mode bits.
    const std::string a = Put("locked/a.txt", "abc");
    AsUnprivilegedUser(root, [&] {
        // Owner read and exec without write: the existing file can still be opened and rewritten,
        // but no new entry such as a.txt.bak can be made in the folder.
        std::filesystem::permissions(Path("locked"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
        const BatchOutcome withBackup =
            ChangeHeaderFooter(files, {a}, "#", Choice(Mode::Add, true, false, true));
        EXPECT_EQ(withBackup.failed, (std::vector<FileFailure>{{a, FileFault::BackupFailed}}));
        EXPECT_EQ(Get(a), "abc");
        // Without backup the same file is changed, so the write goes into the existing file rather
        // than through a new file in the folder.
        const BatchOutcome outcome =
            ChangeHeaderFooter(files, {a}, "#", Choice(Mode::Add, true, false, false));
        EXPECT_TRUE(outcome.failed.empty());
        EXPECT_EQ(Get(a), "#abc");
        EXPECT_EQ(Names(), (std::vector<std::string>{"locked", "locked/a.txt"}));
    });
}

// Files shared through links stay shared; a link at the backup's name is
// replaced by the backup, not written through.
TEST_F(ChangeHeaderFooterTest, LinksAreKeptAndBackupsNeverGoThroughThem) {
    const std::string a = Put("a.txt", "abc");
    // a-too.txt is a second name for the same file, so seeing the change through it shows the
    // batch wrote into the existing file instead of replacing it with a new one.
    std::filesystem::create_hard_link(a, Path("a-too.txt"));
    const std::string victim = Put("victim.txt", "victim");
    // a.txt.bak starts as a symlink to victim.txt. The checks below require that victim keeps its
    // bytes and that a.txt.bak ends as a regular file holding abc.
    std::filesystem::create_symlink("victim.txt", Path("a.txt.bak"));
    const BatchOutcome outcome = ChangeHeaderFooter(files, {a}, "#", Choice(Mode::Add, true, true, true));
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(Get(Path("a-too.txt")), "#abc#");
    EXPECT_EQ(Get(victim), "victim");
    EXPECT_FALSE(std::filesystem::is_symlink(Path("a.txt.bak")));
    EXPECT_EQ(Get(Path("a.txt.bak")), "abc");
}

// FakeFiles makes /b fail on write and records where /b's earlier bytes were kept; the outcome
// must pass that location on, while /b stays 2 and /a and /c still get the footer.
TEST(ChangeHeaderFooterFakeTest, UnwritableFileIsReportedAndTheRestWritten) {
    FakeFiles files;
    files.files = {{"/a", "1"}, {"/b", "2"}, {"/c", "3"}};
    files.unwritable = {"/b"};
    files.oldBytesKeptIn["/b"] = "/b~Q1w2e3";
    const BatchOutcome outcome =
        ChangeHeaderFooter(files, {"/a", "/b", "/c"}, "+", Choice(Mode::Add, false, true));
    const std::vector<FileFailure> failed{{"/b", FileFault::Unwritable}};
    EXPECT_EQ(outcome.failed, failed);
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].oldBytesKeptIn, "/b~Q1w2e3");  // told, so the user finds them
    EXPECT_EQ(outcome.written, (std::vector<std::string>{"/a", "/c"}));
    EXPECT_EQ(files.files["/a"], "1+");
    EXPECT_EQ(files.files["/b"], "2");
    EXPECT_EQ(files.files["/c"], "3+");
}

}  // namespace
}  // namespace scribbet
