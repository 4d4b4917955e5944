// scribbet-tool convert-encoding run as a whole process over real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "cli/tool_files_fixture.h"

namespace scribbet {
namespace {

// 中文 in GBK and in UTF-8.
const std::string kGbk = "\xD6\xD0\xCE\xC4\r\n";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\r\n";
const std::string kBom = "\xEF\xBB\xBF";

class ConvertEncodingProgramTest : public ToolFilesTest {};

struct TargetCase {
    const char* name;
    const char* to;
    std::string gbkAfter;   // what the GBK file becomes
    std::string utf8After;  // what the UTF-8 file becomes
    std::string out;        // the report, with % for the GBK path and @ for the UTF-8 one
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class ConvertEncodingTargetTest : public ConvertEncodingProgramTest,
                                  public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ConvertEncodingTargetTest, ConvertsEachFileInPlaceAndReportsIt) {
    const TargetCase& c = GetParam();
    const std::string gbk = Put("g.txt", kGbk);
    const std::string utf8 = Put("u.txt", kUtf8);
    const ToolRun run = Run({"convert-encoding", "--to", c.to, gbk, utf8});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Get("g.txt"), c.gbkAfter);
    EXPECT_EQ(Get("u.txt"), c.utf8After);
    // The report is built from the pattern in one pass, so a marker is never
    // looked for inside a path already put in.
    std::string expected;
    for (const char letter : c.out) {
        expected += letter == '%' ? gbk : letter == '@' ? utf8 : std::string(1, letter);
    }
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(Get("g.txt.bak"));
}

const TargetCase kTargets[] = {
    {"Ansi", "ansi", kGbk, kGbk, "converted from UTF-8: @\nunchanged: %\n"},
    {"Utf8", "utf-8", kUtf8, kUtf8, "converted from ANSI: %\nunchanged: @\n"},
    {"Utf8Bom", "utf-8-bom", kBom + kUtf8, kBom + kUtf8,
     "converted from ANSI: %\nconverted from UTF-8: @\n"},
};
INSTANTIATE_TEST_SUITE_P(Targets, ConvertEncodingTargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertEncodingProgramTest, SkipsWhatCannotBeConvertedAndFailsTheRun) {
    const std::string bad = Put("bad.txt", "\xD6\xD0\x80\x30");
    const std::string good = Put("good.txt", kGbk);
    const ToolRun run = Run({"convert-encoding", "--backup", "--to", "utf-8", bad, good});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Get("bad.txt"), "\xD6\xD0\x80\x30");
    EXPECT_EQ(Get("good.txt"), kUtf8);
    EXPECT_EQ(Get("good.txt.bak"), kGbk);
    EXPECT_FALSE(Get("bad.txt.bak"));
    EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "converted from ANSI: " + good + "\n");
}

// GBK text that is valid UTF-8 ("小学同学" reads "Сѧͬѧ") was once left alone
// by --to utf-8 as "already UTF-8".
TEST_F(ConvertEncodingProgramTest, ConvertsShortGbkThatIsValidUtf8) {
    const std::string file = Put("g.txt", "\xD0\xA1\xD1\xA7\xCD\xAC\xD1\xA7");  // 小学同学
    const ToolRun run = Run({"convert-encoding", "--to", "utf-8", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Get("g.txt"), "\xE5\xB0\x8F\xE5\xAD\xA6\xE5\x90\x8C\xE5\xAD\xA6");
    EXPECT_EQ(run.out, "converted from ANSI: " + file + "\n");
}

// "浣犲ソ" in GBK has the bytes of "你好" in UTF-8, and detection rightly
// takes them as UTF-8: the report says so, and --from reads the file as
// the user knows it to be, so --to ansi leaves it alone.
TEST_F(ConvertEncodingProgramTest, NamesWhatItReadAndTakesTheUsersWord) {
    const std::string bytes = "\xE4\xBD\xA0\xE5\xA5\xBD";
    const std::string file = Put("m.txt", bytes);
    const ToolRun told = Run({"convert-encoding", "--from", "ansi", "--to", "ansi", file});
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(told.out, "unchanged: " + file + "\n");
    EXPECT_EQ(Get("m.txt"), bytes);

    const ToolRun toUtf8 = Run({"convert-encoding", "--from", "ansi", "--to", "utf-8", file});
    EXPECT_EQ(toUtf8.status, 0) << toUtf8.err;
    EXPECT_EQ(Get("m.txt"), "\xE6\xB5\xA3\xE7\x8A\xB2\xE3\x82\xBD");  // 浣犲ソ

    const ToolRun detected = Run({"convert-encoding", "--to", "ansi", file});
    EXPECT_EQ(detected.status, 0) << detected.err;
    EXPECT_EQ(detected.out, "converted from UTF-8: " + file + "\n");
    EXPECT_EQ(Get("m.txt"), bytes);
}

TEST_F(ConvertEncodingProgramTest, ARefusedFromLeavesTheFileAlone) {
    const std::string file = Put("g.txt", kGbk);
    const ToolRun run = Run({"convert-encoding", "--from", "utf-8", "--to", "ansi", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not in that encoding"), std::string::npos) << run.err;
    EXPECT_EQ(Get("g.txt"), kGbk);
    const ToolRun utf16 = Run({"convert-encoding", "--from", "utf-16", "--to", "utf-8", file});
    EXPECT_EQ(utf16.status, 1);
    EXPECT_EQ(Get("g.txt"), kGbk);
}

struct BadLineCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const BadLineCase& c, std::ostream* out) { *out << c.name; }

class ConvertEncodingBadLineTest : public ConvertEncodingProgramTest,
                                   public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(ConvertEncodingBadLineTest, IsRefusedWithStatusTwo) {
    const std::string file = Put("g.txt", kGbk);
    std::vector<std::string> args{"convert-encoding"};
    for (const std::string& arg : GetParam().args) args.push_back(arg == "FILE" ? file : arg);
    const ToolRun run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(Get("g.txt"), kGbk);
}

const BadLineCase kBadLines[] = {
    {"NoTarget", {"FILE"}, "needs --to"},
    {"UnknownTarget", {"--to", "utf-16", "FILE"}, "not 'utf-16'"},
    {"TargetWithoutValue", {"FILE", "--to"}, "--to needs"},
    {"NoFiles", {"--to", "ansi"}, "at least one FILE"},
    {"UnknownOption", {"--to", "ansi", "--in-place", "FILE"}, "no option --in-place"},
    {"UnknownSource", {"--from", "big5", "--to", "ansi", "FILE"}, "not 'big5'"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ConvertEncodingBadLineTest, ::testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertEncodingProgramTest, HelpIsListedAndChangesNothing) {
    const std::string file = Put("g.txt", kGbk);
    EXPECT_NE(Run({"--help"}).out.find("convert-encoding"), std::string::npos);
    const ToolRun help = Run({"convert-encoding", "--help", "--to", "utf-8", file});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--to ansi|utf-8|utf-8-bom"), std::string::npos);
    EXPECT_EQ(Get("g.txt"), kGbk);
}

}  // namespace
}  // namespace scribbet
