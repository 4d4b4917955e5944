// scribbet-tool run as a whole process over real files: every tool's bytes,
// the loading rule, the three outputs and the refusals of bad command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "cli/encoded_cases.h"
#include "cli/refusal_cases.h"
#include "cli/tool_files_fixture.h"
#include "cli/tool_cases.h"
#include "tools/tool_table.h"

namespace scribbet {
namespace {

// Adds to the per-test folder two helpers that tests use to name files the tool should create and
// to prove afterwards that no stray file, such as a backup or a leftover, was left beside the ones
// expected.
class ToolProgramTest : public ToolFilesTest {
protected:
    // Only builds the path and writes nothing, unlike Put, so the named file stays absent until
    // the tool makes it; Get then returns nothing if the tool never wrote it.
    std::string Path(const std::string& name) const { return (root / name).string(); }
    // Every name in the folder, the stream files of RunTool aside.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so the names are sorted before tests compare them with a
        // sorted literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Each ToolCase runs through both tests below: once with a file as input and standard output as
// output, once with standard input and an -o file.
class ToolCaseTest : public ToolProgramTest, public ::testing::WithParamInterface<ToolCase> {};

// The case's first argument must name a tool in the table, because the FindCommandTool result is
// dereferenced without a check.
TEST_P(ToolCaseTest, FileGivesTheToolsBytesOnStandardOutput) {
    const ToolCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // A generator reads no file; the others read theirs.
    if (FindCommandTool(args[0])->readsInput) args.push_back(Put("in.txt", c.input));
    const ToolRun run = Run(args);
    // Streaming run.err into the failure message shows the tool's complaint when the status is not
    // 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.expected);
}

// Every case, generators included, gets its input on standard input here; for NumberedLines the
// input is empty, so nothing extra is fed.
TEST_P(ToolCaseTest, StandardInputAndOutputFileGiveTheSameBytes) {
    const ToolCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // out.txt does not exist beforehand, so only a file the tool writes can satisfy the check
    // below.
    args.insert(args.end(), {"-o", Path("out.txt")});
    const ToolRun run = Run(args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Get returns an optional; when the tool wrote no file, it holds nothing and compares unequal
    // to any expected string, including an empty one.
    EXPECT_EQ(Get("out.txt"), c.expected);
}

// The case's name becomes the test name, so case names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Tools, ToolCaseTest, ::testing::ValuesIn(ToolCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class EncodedCaseTest : public ToolProgramTest,
                        public ::testing::WithParamInterface<EncodedToolCase> {
protected:
    // The base SetUp runs first so that the folder exists and the base TearDown can remove it even
    // when the test is skipped.
    void SetUp() override {
        ToolProgramTest::SetUp();
        // SCRIBBET_HAVE_ICONV is a build-time value; when it is 0 the whole test body is skipped.
        if (!SCRIBBET_HAVE_ICONV) GTEST_SKIP() << "no glibc iconv to convert with";
    }
};

TEST_P(EncodedCaseTest, IsReadAndWrittenInTheFilesEncoding) {
    const EncodedToolCase& c = GetParam();
    std::vector<std::string> args = c.args;
    if (FindCommandTool(args[0])->readsInput) args.push_back(Put("in.txt", c.input));
    const ToolRun run = Run(args);
    // An encoded case with no expected bytes is a refusal: status 1, the "nothing written" message
    // and an empty standard output.
    if (!c.expected) {
        // A result cut inside a character cannot be written as Unicode.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        return;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, *c.expected);
    // A generator has no in.txt to rewrite, so the check ends after standard output.
    if (!FindCommandTool(args[0])->readsInput) return;
    // In place: the file itself, in its own encoding.
    args.push_back("--in-place");
    // The in-place run must leave in.txt holding exactly the bytes the standard-output run
    // printed, in the file's own encoding.
    EXPECT_EQ(Run(args).status, 0);
    EXPECT_EQ(Get("in.txt"), *c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tools, EncodedCaseTest, ::testing::ValuesIn(EncodedToolCases()),
                         [](const auto& info) { return info.param.name; });

// Real Chinese text: the Chinese vim tutor, when installed, in each encoding.
TEST_F(ToolProgramTest, AnUnchangedTextComesBackByteForByteInEveryEncoding) {
    // The test depends on this fixed install path and skips when the file is not there.
    const std::filesystem::path tutor = "/usr/share/vim/vim90/tutor/tutor.zh_cn.utf-8";
    if (!std::filesystem::exists(tutor)) GTEST_SKIP() << "no Chinese tutor installed";
    const std::string utf8 = ReadAll(tutor);
    // The UTF-8 tutor is converted to GB18030; AsFile then builds from that text the bytes of a
    // file in each encoding tried.
    const std::optional<std::string> gbk = IconvConvert(utf8, "UTF-8", "GB18030");
    ASSERT_TRUE(gbk);
    for (const char* encoding : {"UTF-8", "UTF-8-BOM", "UTF-16LE"}) {
        const std::optional<std::string> file = AsFile(*gbk, encoding);
        ASSERT_TRUE(file);
        const std::string path = Put("tutor.txt", *file);
        // Nothing matches: the text is unchanged, and so are the bytes.
        ToolRun run = Run({"replace", "--find", "不会出现的句子", "--with", "x", path});
        EXPECT_EQ(run.status, 0) << run.err;
        // EXPECT_TRUE on == reports only the encoding on failure, not both texts of the whole
        // tutor.
        EXPECT_TRUE(run.out == *file) << encoding;
        // A Chinese option matches inside the converted text.
        run = Run({"replace", "--find", "。", "--with", "．", path, "--in-place"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::string replaced = *gbk;
        // Builds the expected text the same way the tool should: each A1 A3 is replaced only where
        // A1 starts a character.
        for (std::size_t at = 0; (at = replaced.find("\xA1\xA3", at)) != std::string::npos;) {
            // Only at character starts: count the high bytes before it.
            std::size_t run = 0;
            while (run < at && static_cast<unsigned char>(replaced[at - run - 1]) >= 0x80) ++run;
            if (run % 2 == 0) replaced.replace(at, 2, "\xA3\xAE");
            // Steps past the two matched bytes whether replaced or not; the replacement has the
            // same length, so the index stays valid.
            at += 2;
        }
        // Both sides are optionals, so a missing file or a failed AsFile also fails here.
        EXPECT_TRUE(Get("tutor.txt") == AsFile(replaced, encoding)) << encoding;
    }
}

TEST_F(ToolProgramTest, AFileNotInTheGivenEncodingIsRefusedAndLeftAlone) {
    // In GBK this is 中文 with CRLF; the test expects a run told to read it as UTF-8 or as UTF-16 to
    // refuse it.
    const std::string gbk = "\xD6\xD0\xCE\xC4\r\n";  // 中文
    const std::string path = Put("g.txt", gbk);
    for (const char* encoding : {"utf-8", "utf-16"}) {
        const ToolRun run = Run({"upper", "--encoding", encoding, "--in-place", path});
        EXPECT_EQ(run.status, 1) << encoding;
        EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
        // After each refusal the file must still hold its original bytes.
        EXPECT_EQ(Get("g.txt"), gbk);
    }
    // Valid UTF-8 holding a code point that stands for undecodable bytes
    // would not come back as itself.
    const std::string privatePlane = "\xE4\xB8\xAD\xF3\xB0\x80\x80";
    Put("p.txt", privatePlane);
    const ToolRun run = Run({"upper", "--encoding", "utf-8", "--in-place", Path("p.txt")});
    EXPECT_EQ(run.status, 1);
    // upper would change nothing here, yet the run must still fail and leave the file as it was.
    EXPECT_EQ(Get("p.txt"), privatePlane);
}

TEST_F(ToolProgramTest, OutputEncodingOverridesTheInputs) {
    const std::string path = Put("u.txt", "\xE4\xB8\xAD a\r\n");  // 中 a, UTF-8
    // The input is read as UTF-8 and written as ANSI, so 中 comes out as the GBK bytes D6 D0.
    ToolRun run = Run({"upper", "--output-encoding", "ansi", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\xD6\xD0 A\r\n");
    run = Run({"upper", "--output-encoding", "utf-16be", path});
    // Explicit length 12 because the bytes contain NULs: the FE FF BOM, then 4E 2D for 中, then
    // space, A, CR and LF, each preceded by 00.
    EXPECT_EQ(run.out, std::string("\xFE\xFF\x4E\x2D\0 \0A\0\r\0\n", 12));
    // GBK read as ANSI explicitly, though it were valid UTF-8: 小学 reads Сѧ.
    Put("g.txt", "\xD0\xA1\xD1\xA7");
    run = Run({"replace", "--find", "学", "--with", "x", "--encoding", "ansi", Path("g.txt")});
    // Read as ANSI, 学 is D1 A7 and is replaced, while 小 (D0 A1) is kept.
    EXPECT_EQ(run.out, "\xD0\xA1x");
}

// Fails for any tool in the table that no ToolCase names as its first argument, so a tool added to
// the table needs a case in ToolCases.
TEST_F(ToolProgramTest, EveryToolHasACase) {
    for (const ToolSpec& tool : CommandTools()) {
        const auto& cases = ToolCases();
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                                [&](const ToolCase& c) { return c.args[0] == tool.name; }))
            << tool.name;
    }
}

// One file's bytes and what upper prints for them, showing where the loaded text stops.
struct LoadCase {
    const char* name;
    std::string file;
    std::string expected;  // after upper
};

class LoadingRuleTest : public ToolProgramTest, public ::testing::WithParamInterface<LoadCase> {};

// The text is what the editor would load, also from a pipe.
TEST_P(LoadingRuleTest, InputEndsWhereTheEditorsTextEnds) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(Run({"upper", Put("in.txt", c.file)}).out, c.expected);
    EXPECT_EQ(Run({"upper", "-"}, c.file).out, c.expected);
}

// 0x1A and 0x00 end the text. After the lead byte 81, the 1A is read as its trail byte, so the
// text ends only at the second 1A. A lead byte right before a NUL is dropped, leaving just "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingRuleTest,
    ::testing::Values(LoadCase{"SubstituteEnds", "ab\x1A" "cd", "AB"},
                      LoadCase{"ZeroEnds", std::string("ab\0cd", 5), "AB"},
                      LoadCase{"LeadByteTakesASubstitute", "\x81\x1A" "c\x1A" "d", "\x81\x1A" "C"},
                      LoadCase{"LeadByteBeforeZeroIsDropped", std::string("a\x81\0b", 4), "A"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 1A cuts the file, so --truncate is needed for --in-place to write at all; the backup still
// keeps the whole old file, tail included.
TEST_F(ToolProgramTest, InPlaceWithBackupKeepsTheOldBytes) {
    const std::string old = "a 1\x1A" "tail";
    const std::string file = Put("doc.txt", old);
    const ToolRun run = Run({"regex-replace", "--in-place", "--pattern", "\\d", "--with", "#",
                             "--backup", "--truncate", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Get("doc.txt"), "a #");
    EXPECT_EQ(Get("doc.txt.bak"), old);
}

// A regular-expression run is all or nothing: a pattern that does not
// compile, or a search the engine gives up on or that runs out of time,
// writes nothing at all, says why, and exits with 1.
struct RegexRefusalCase {
    // Used as the test name, both in the name generator and in PrintTo.
    const char* name;
    std::vector<std::string> args;  // before --in-place FILE
    std::string text;
    const char* message;  // how standard error goes on after "scribbet-tool: "
};
// Makes gtest print only the case's name instead of all its fields when showing the parameter.
void PrintTo(const RegexRefusalCase& c, std::ostream* os) { *os << c.name; }

class RegexRefusalTest : public ToolProgramTest,
                         public ::testing::WithParamInterface<RegexRefusalCase> {};

// Each case writes to the file in place, so a refusal must leave the file's bytes as they were and
// no backup or other file beside it.
TEST_P(RegexRefusalTest, LeavesTheFileAndExitsWithOne) {
    const RegexRefusalCase& c = GetParam();
    const std::string file = Put("doc.txt", c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--in-place", file});
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // rfind with a start of 0 succeeds only when standard error begins with the prefix and the
    // case's message.
    EXPECT_EQ(run.err.rfind(std::string("scribbet-tool: ") + c.message, 0), 0u) << run.err;
    EXPECT_EQ(Get("doc.txt"), c.text);
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.txt"}));
}

// Ends with a full-width colon; since only the start of the error is checked, any detail after the
// colon is not compared.
const char kInvalidPattern[] = "正则表达式有误：";
const char kTooComplexPattern[] = "正则表达式过于复杂，已停止，文档未改动。";
// The first line, "ab", matches at once; on the twenty a's without a b, the nested star backtracks
// until the engine gives up. The refusal must therefore undo the first replacement too.
const std::string kGivesUpAfterAFirstMatch = "ab\r\n" + std::string(20, 'a') + "\r\nab";

// The unclosed group and class, the lone backslash, the missing back references and the unbounded
// lookbehind are all compile errors; the last two cases fail only while searching.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexRefusalTest,
    ::testing::Values(
        RegexRefusalCase{"ExtractUnclosedGroup", {"regex-extract", "--pattern", "("}, "abc",
                         kInvalidPattern},
        RegexRefusalCase{"ExtractUnclosedClass", {"regex-extract", "--pattern", "["}, "abc",
                         kInvalidPattern},
        RegexRefusalCase{"ExtractLoneBackslash", {"regex-extract", "--pattern", "\\"}, "abc",
                         kInvalidPattern},
        RegexRefusalCase{"ExtractMissingGroup", {"regex-extract", "--pattern", "(a)\\2"}, "aa",
                         kInvalidPattern},
        RegexRefusalCase{"ExtractMissingNamedGroup", {"regex-extract", "--pattern", "\\k<m>"},
                         "aa", kInvalidPattern},
        RegexRefusalCase{"ExtractMissingNumberedGroup", {"regex-extract", "--pattern", "\\g{5}"},
                         "aa", kInvalidPattern},
        RegexRefusalCase{"ExtractUnboundedLookbehind", {"regex-extract", "--pattern", "(?<=a+)b"},
                         "aab", kInvalidPattern},
        RegexRefusalCase{"ReplaceThatGivesUpAfterAFirstMatch",
                         {"regex-replace", "--pattern", "(a*)*b", "--with", "Z"},
                         kGivesUpAfterAFirstMatch, kTooComplexPattern},
        // Minutes of backtracking without the limit; the limit ends it.
        RegexRefusalCase{"ReplaceOutOfTime",
                         {"regex-replace", "--pattern", "((a+)\\2)+b", "--with", "Z",
                          "--timeout", "0.5"},
                         std::string(300000, 'a'), kTooComplexPattern}),
    [](const auto& info) { return std::string(info.param.name); });

// A generous limit changes nothing for a short search. A limit of 0 or a non-number is a
// command-line error with status 2, reported before any text is handled.
TEST_F(ToolProgramTest, TimeoutLetsAFinishingSearchStand) {
    const ToolRun run = Run({"regex-replace", "--pattern", "\\d+", "--with", "#", "--timeout", "60"},
                            "a1 b22");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "a# b#");
    EXPECT_EQ(Run({"upper", "--timeout", "0"}, "a").status, 2);
    EXPECT_EQ(Run({"upper", "--timeout", "x"}, "a").status, 2);
}

// Without --backup, an in-place run leaves no .bak and no other file in the folder.
TEST_F(ToolProgramTest, InPlaceWithoutBackupLeavesNoBackup) {
    const std::string file = Put("doc.txt", "ab");
    EXPECT_EQ(Run({"upper", "--in-place", file}).status, 0);
    EXPECT_EQ(Get("doc.txt"), "AB");
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.txt"}));
}

TEST_F(ToolProgramTest, DoubleDashLetsAFileNameStartWithADash) {
    Put("-doc.txt", "ab");
    const std::string dashed = (root / "-doc.txt").string();
    // The "--" goes right before the path, so the path is taken as the input.
    EXPECT_EQ(Run({"upper", "--", dashed}).out, "AB");
}

// Each tool must appear in the general help with two spaces before its name and one after.
TEST_F(ToolProgramTest, HelpListsEveryTool) {
    const ToolRun run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const ToolSpec& tool : CommandTools()) {
        EXPECT_NE(run.out.find(std::string("  ") + tool.name + " "), std::string::npos) << tool.name;
    }
}

// With --help the tool prints its options and exits 0; the --in-place file must keep its "ab".
TEST_F(ToolProgramTest, ToolHelpListsEveryOptionAndDoesNothingElse) {
    for (const ToolSpec& tool : CommandTools()) {
        // Rewritten each round so that every tool starts from the same "ab".
        const std::string file = Put("doc.txt", "ab");
        const ToolRun run = Run({tool.name, "--help", "--in-place", file});
        EXPECT_EQ(run.status, 0) << tool.name;
        for (const ToolOption& option : tool.options) {
            EXPECT_NE(run.out.find(std::string("--") + option.name), std::string::npos)
                << tool.name << " --" << option.name;
        }
        EXPECT_EQ(Get("doc.txt"), "ab") << tool.name;
    }
}

// A bad command line, or a file that cannot be read or written: the
// message, the status, and every file as it was.
struct BadCase {
    // Used as the test name through the name generator and operator<<.
    const char* name;
    std::vector<std::string> args;  // IN, OUT, MISSING and FOLDER stand for paths
    int status;
    const char* message;  // part of the one line on standard error
};

// Lets gtest print a case as its name alone.
std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }
std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

class BadInvocationTest : public ToolProgramTest, public ::testing::WithParamInterface<BadCase> {};

// Every case starts with in.txt, out.txt and an empty folder, and each must still be exactly so
// afterwards.
TEST_P(BadInvocationTest, ReportsAndTouchesNothing) {
    const BadCase& c = GetParam();
    Put("in.txt", "abc");
    Put("out.txt", "old");
    std::filesystem::create_directory(root / "folder");
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        if (arg == "IN") args.push_back(Path("in.txt"));
        else if (arg == "OUT") args.push_back(Path("out.txt"));
        else if (arg == "MISSING") args.push_back(Path("missing.txt"));
        else if (arg == "FOLDER") args.push_back(Path("folder"));
        else if (arg == "NOWHERE") args.push_back(Path("no/such/out.txt"));
        else args.push_back(arg);
    }
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    // Standard error must start with the program's prefix, contain the case's message and be
    // exactly one line ending in a newline.
    EXPECT_EQ(run.err.rfind("scribbet-tool: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(Get("in.txt"), "abc");
    EXPECT_EQ(Get("out.txt"), "old");
    // No backup, output or temporary file may be left behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "in.txt", "out.txt"}));
}

// Status 2 marks a bad command line, found before any file is touched; status 1 marks a read or
// write failure or a result too long to build.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInvocationTest,
    ::testing::Values(
        BadCase{"NoTool", {}, 2, "no tool"},
        BadCase{"UnknownTool", {"frobnicate", "IN", "-o", "OUT"}, 2, "unknown tool 'frobnicate'"},
        BadCase{"UnknownOption", {"upper", "--loud", "IN", "-o", "OUT"}, 2, "unknown option --loud"},
        BadCase{"OptionOfAnotherTool", {"upper", "--find", "a", "IN", "--in-place"}, 2,
                "unknown option --find"},
        BadCase{"MissingValue", {"replace", "IN", "--in-place", "--backup", "--find", "a", "--with"},
                2, "--with needs a value"},
        BadCase{"MissingOutputPath", {"upper", "IN", "-o"}, 2, "-o needs a value"},
        BadCase{"RequiredOptionLeftOut", {"replace", "--find", "a", "IN", "-o", "OUT"}, 2,
                "--with is required"},
        BadCase{"FlagWithValue", {"replace", "--find", "a", "--with", "b", "--match-case=yes",
                                  "IN", "--in-place"},
                2, "--match-case takes no value"},
        BadCase{"UnknownChoice", {"delete-spaces", "--at", "middle", "IN", "--in-place", "--backup"},
                2, "--at takes start|end|both|all"},
        BadCase{"LetterInAPosition", {"delete-range", "--start", "x1", "--length", "1", "IN", "-o",
                                      "OUT"},
                2, "only digits"},
        BadCase{"TwoInputs", {"upper", "IN", "OUT"}, 2, "more than one input"},
        BadCase{"OutputThenInPlace", {"upper", "IN", "-o", "OUT", "--in-place"}, 2, "exclude"},
        BadCase{"InPlaceThenOutput", {"upper", "IN", "--in-place", "-o", "OUT"}, 2, "exclude"},
        BadCase{"BackupWithoutInPlace", {"upper", "IN", "-o", "OUT", "--backup"}, 2,
                "--backup goes with --in-place"},
        BadCase{"InPlaceWithoutFile", {"upper", "--in-place", "--backup"}, 2, "needs a FILE"},
        BadCase{"TruncateWithoutInPlace", {"upper", "IN", "-o", "OUT", "--truncate"}, 2,
                "--truncate goes with --in-place"},
        BadCase{"GeneratorGivenAFile", {"numbered-lines", "--left", "a", "--right", "b", "--lines",
                                        "2", "IN", "-o", "OUT"},
                2, "reads no input"},
        BadCase{"CountInPlaceWouldLoseTheText", {"count", "IN", "--in-place"}, 2,
                "writes no file in place"},
        BadCase{"UnknownSortOrder", {"sort-paragraphs", "--by", "radical", "IN", "-o", "OUT"}, 2,
                "--by takes pinyin|strokes|codepoint|number|length"},
        BadCase{"SeedWithALetter", {"shuffle-paragraphs", "--seed", "x", "IN", "-o", "OUT"}, 2,
                "only digits"},
        BadCase{"MissingInput", {"upper", "MISSING", "-o", "OUT"}, 1, "cannot read"},
        BadCase{"FolderAsInput", {"upper", "FOLDER", "-o", "OUT"}, 1, "cannot read"},
        BadCase{"OutputInMissingFolder", {"upper", "IN", "-o", "NOWHERE"}, 1, "cannot write"},
        BadCase{"OutputOverAFolder", {"upper", "IN", "-o", "FOLDER"}, 1, "cannot write"},
        BadCase{"IndentTooLong", {"indent", "--spaces", "2147483647", "IN", "--in-place",
                                  "--backup"},
                1, "too long"},
        BadCase{"NumberedLinesTooLong", {"numbered-lines", "--left", "a", "--right", "b",
                                         "--lines", "2147483647", "-o", "OUT"},
                1, "too long"},
        // A byte that is no UTF-8 would go into the text as a character
        // nobody typed.
        BadCase{"OptionByteNotText", {"prefix", "--left", "\xB0", "--right", "x", "IN",
                                      "--in-place"},
                2, "option --left is not valid text"},
        BadCase{"InlineOptionValueNotText", {"replace", "--find=a", "--with=\xD6\xD0", "IN",
                                             "-o", "OUT"},
                2, "option --with is not valid text"},
        BadCase{"CutSequenceNotText", {"regex-replace", "--pattern", "\xE4\xB8", "--with", "x",
                                       "IN", "-o", "OUT"},
                2, "option --pattern is not valid text"}),
    [](const auto& info) { return std::string(info.param.name); });

// RefusalCase values come from RefusalCases(); each names a tool, its input text and the message
// it refuses with.
class RefusalTest : public ToolProgramTest, public ::testing::WithParamInterface<RefusalCase> {};

// The tool refuses with its message, status 1, and writes nothing: not the
// file in place, not its backup, not an output file.
TEST_P(RefusalTest, RefusesAndWritesNothing) {
    const RefusalCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // A reader runs in place with a backup, so the test covers the file, its .bak and standard
    // output at once; a generator writes to -o out.txt instead.
    if (FindCommandTool(args[0])->readsInput) {
        args.insert(args.end(), {Put("in.txt", c.input), "--in-place", "--backup"});
    } else {
        args.insert(args.end(), {"-o", Path("out.txt")});
    }
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.toolMessage), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    if (FindCommandTool(args[0])->readsInput) {
        EXPECT_EQ(Get("in.txt"), c.input);
        EXPECT_EQ(Names(), (std::vector<std::string>{"in.txt"}));
    } else {
        // For a generator, out.txt must not have been created.
        EXPECT_EQ(Names(), (std::vector<std::string>{}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest and smallest numbers are still numbers: the jump to a refusal
// comes only past them.
TEST_F(ToolProgramTest, NumbersAtTheEndsOfTheRangeAreTaken) {
    // Ten characters in one paragraph, with no line break.
    const std::string file = Put("ten.txt", "ABCDEFGHIJ");
    // Positions count from 1: from -2147483648, length 2147483647 ends at -1, before the text, so
    // nothing is deleted.
    EXPECT_EQ(Run({"delete-range", "--start", "-2147483648", "--length", "2147483647", file}).out,
              "ABCDEFGHIJ");
    // 2 plus 2147483647 does not fit in 32 bits; the range must still reach the end, giving
    // everything from the second character.
    EXPECT_EQ(Run({"extract-range", "--start", "2", "--length", "2147483647", file}).out,
              "BCDEFGHIJ");
    // Only paragraph 1 exists; the extreme numbers are accepted and match nothing.
    EXPECT_EQ(Run({"select-paragraphs", "--numbers", "1,-2147483648,2147483647", "--mode", "keep",
                   file}).out,
              "ABCDEFGHIJ");
}

// Durations beyond 32 bits are counted in 64; digits too many even for
// that stay as they stand.
TEST_F(ToolProgramTest, SecondsBeyondThirtyTwoBitsAreNotWrapped) {
    // Example: 4294967296 is 1193046 hours (4294965600 s), leaving 1696 s, that is 28 minutes and
    // 16 seconds.
    const std::string file = Put("s.txt",
                                 "4294967296\xC3\xEB 2147483648\xC3\xEB 99999999999\xC3\xEB "
                                 "99999999999999999999\xC3\xEB");
    const ToolRun run = Run({"seconds-to-hms", file});
    EXPECT_EQ(run.status, 0) << run.err;
    // The 20-digit value is larger than 18446744073709551615, the largest unsigned 64-bit number,
    // so it stays as written.
    EXPECT_EQ(run.out,
              "1193046\xCA\xB1" "28\xB7\xD6" "16\xC3\xEB "
              "596523\xCA\xB1" "14\xB7\xD6" "8\xC3\xEB "
              "27777777\xCA\xB1" "46\xB7\xD6" "39\xC3\xEB "
              "99999999999999999999\xC3\xEB");
}

// What stands at FILE.bak before a run with --backup. Whatever it is, the
// backup becomes a file of its own there with the old bytes, the file gets
// the new ones, and no other file changes.
struct BackupLinkCase {
    const char* name;
    std::vector<std::string> command;  // FILE stands for the file's path
    // victim: a symbolic link to victim.txt; self: a symbolic link to the file itself; hard: a
    // hard link to victim.txt.
    const char* bak;                   // how FILE.bak is made: "victim", "self" or "hard"
    std::string converted;             // what the file holds afterwards
};

std::ostream& operator<<(std::ostream& os, const BackupLinkCase& c) { return os << c.name; }

class BackupLinkTest : public ToolProgramTest, public ::testing::WithParamInterface<BackupLinkCase> {};

// Writing the backup through any of these links would overwrite victim.txt or the file itself
// before it is converted.
TEST_P(BackupLinkTest, TheBackupReplacesTheLinkAndNothingIsWrittenThroughIt) {
    const BackupLinkCase& c = GetParam();
    // The GBK text ab 你好 with CRLF.
    const std::string old = "ab \xC4\xE3\xBA\xC3\r\n";  // 你好
    const std::string file = Put("b4.txt", old);
    const std::string victim = Put("victim.txt", "victim");
    const std::string bak = std::string(c.bak);
    // The link targets are relative, so they resolve inside the folder the link is in.
    if (bak == "victim") std::filesystem::create_symlink("victim.txt", Path("b4.txt.bak"));
    if (bak == "self") std::filesystem::create_symlink("b4.txt", Path("b4.txt.bak"));
    if (bak == "hard") std::filesystem::create_hard_link(victim, Path("b4.txt.bak"));
    std::vector<std::string> args;
    for (const std::string& arg : c.command) args.push_back(arg == "FILE" ? file : arg);
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Get("victim.txt"), "victim");
    // The link must have been replaced by a regular file holding the old bytes.
    EXPECT_FALSE(std::filesystem::is_symlink(Path("b4.txt.bak")));
    EXPECT_EQ(Get("b4.txt.bak"), old);
    EXPECT_EQ(Get("b4.txt"), c.converted);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b4.txt", "b4.txt.bak", "victim.txt"}));
}

// upper changes only ASCII letters; the GBK bytes of 你好 stay as they are.
const std::string kUpper = "AB \xC4\xE3\xBA\xC3\r\n";
// convert-encoding turns the GBK 你好 into its UTF-8 bytes; it rewrites the file without --in-place
// being given.
const std::string kUtf8 = "ab \xE4\xBD\xA0\xE5\xA5\xBD\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupLinkTest,
    ::testing::Values(
        BackupLinkCase{"InPlaceLinkToAnotherFile", {"upper", "--in-place", "--backup", "FILE"}, "victim", kUpper},
        BackupLinkCase{"InPlaceLinkToTheFileItself", {"upper", "--in-place", "--backup", "FILE"}, "self", kUpper},
        BackupLinkCase{"InPlaceHardLinkToAnotherFile", {"upper", "--in-place", "--backup", "FILE"}, "hard", kUpper},
        BackupLinkCase{"ConvertLinkToAnotherFile", {"convert-encoding", "--backup", "--to", "utf-8", "FILE"}, "victim", kUtf8},
        BackupLinkCase{"ConvertLinkToTheFileItself", {"convert-encoding", "--backup", "--to", "utf-8", "FILE"}, "self", kUtf8},
        BackupLinkCase{"ConvertHardLinkToAnotherFile", {"convert-encoding", "--backup", "--to", "utf-8", "FILE"}, "hard", kUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing back keeps the file: a hard link and a symbolic link to it see the
// new bytes, and a link stays a link.
TEST_F(ToolProgramTest, InPlaceKeepsLinkedFiles) {
    const std::string file = Put("doc.txt", "ab");
    std::filesystem::create_hard_link(file, Path("hard.txt"));
    std::filesystem::create_symlink("doc.txt", Path("soft.txt"));
    // Written through the hard link: doc.txt sees the change, so the write goes into the same file
    // and does not replace it with a new one.
    EXPECT_EQ(Run({"upper", "--in-place", Path("hard.txt")}).status, 0);
    EXPECT_EQ(Get("doc.txt"), "AB");
    // 你 is given in UTF-8 and goes into the GBK file as C4 E3.
    ToolRun run = Run({"replace", "--find", "A", "--with", "\xE4\xBD\xA0", "--in-place", Path("soft.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Get("hard.txt"), "\xC4\xE3" "B");
    // Converting through the symbolic link must change the target's bytes and leave soft.txt a
    // link.
    run = Run({"convert-encoding", "--to", "utf-8", Path("soft.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Get("hard.txt"), "\xE4\xBD\xA0" "B");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("soft.txt")));
    // doc.txt and hard.txt must still be one file after the three writes.
    EXPECT_TRUE(std::filesystem::equivalent(Path("doc.txt"), Path("hard.txt")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.txt", "hard.txt", "soft.txt"}));
}

// A file whose text ends before the file does (a 0x00 or 0x1A at a
// character start) is not written back without the user's word.
struct CutFileCase {
    const char* name;
    std::string file;
    std::vector<std::string> extra;  // options besides the tool and --in-place
    int status;
    // Empty means the file is expected to keep its original bytes.
    std::optional<std::string> after;  // nothing: unchanged
    // The default is empty, and find("") always succeeds, so cases without a message do not check
    // standard error.
    const char* message = "";
};

std::ostream& operator<<(std::ostream& os, const CutFileCase& c) { return os << c.name; }

class CutFileTest : public ToolProgramTest, public ::testing::WithParamInterface<CutFileCase> {};

TEST_P(CutFileTest, InPlaceRefusesUnlessTruncateIsGiven) {
    const CutFileCase& c = GetParam();
    const std::string file = Put("doc.txt", c.file);
    std::vector<std::string> args{"upper", "--in-place"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.push_back(file);
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // A case with no after must leave the file exactly as written.
    EXPECT_EQ(Get("doc.txt"), c.after.value_or(c.file));
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    if (c.status != 0) {
        EXPECT_EQ(Names(), std::vector<std::string>{"doc.txt"});  // no backup either
    }
}

// Byte counts from the messages: "ab" then 1A c d keeps 2 bytes and would lose 3; the 7-byte zero
// case keeps 2 and loses 5. In the third case the lead byte before the NUL is dropped, so the text
// is 1 byte long.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutFileTest,
    ::testing::Values(
        CutFileCase{"CtrlZ", "ab\x1A" "cd", {}, 1, std::nullopt,
                    "ends at a 0x1A byte after 2 bytes; --in-place would lose the 3 bytes"},
        CutFileCase{"ZeroWithBackup", std::string("ab\0cd\r\n", 7), {"--backup"}, 1, std::nullopt,
                    "ends at a 0x00 byte after 2 bytes; --in-place would lose the 5 bytes"},
        CutFileCase{"LeadByteBeforeZero", std::string("a\x81\0b", 4), {}, 1, std::nullopt,
                    "after 1 bytes; --in-place would lose the 3 bytes"},
        CutFileCase{"Truncate", "ab\x1A" "cd", {"--truncate"}, 0, "AB"},
        CutFileCase{"CtrlZAsTrailByteIsText", "\x81\x1A" "c", {}, 0, "\x81\x1A" "C"},
        CutFileCase{"NoStop", "ab", {}, 0, "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading such a file to standard output or another file loses nothing.
TEST_F(ToolProgramTest, OtherOutputsOfACutFileNeedNoTruncate) {
    // Only the in-place case refuses a cut file; here the tail is simply not part of the text.
    const std::string file = Put("doc.txt", "ab\x1A" "cd");
    EXPECT_EQ(Run({"upper", file}).out, "AB");
    EXPECT_EQ(Run({"upper", file, "-o", Path("out.txt")}).status, 0);
    EXPECT_EQ(Get("out.txt"), "AB");
}

// A full disk or a closed pipe on standard output is a failure, not success.
TEST_F(ToolProgramTest, FullStandardOutputFails) {
    // Every write to /dev/full fails with a full-disk error, and the test skips when the device is
    // absent.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string file = Put("in.txt", std::string(1 << 20, 'a'));
    // Run through the shell so that standard output can be redirected; the path is single-quoted
    // and standard error is discarded.
    const int status = std::system((std::string(SCRIBBET_TOOL_PATH) + " upper '" + file +
                                    "' >/dev/full 2>/dev/null").c_str());
    // system returns a wait status, so the exit code is taken out with WIFEXITED and WEXITSTATUS;
    // it must be 1, not 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace scribbet
