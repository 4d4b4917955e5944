// scribbet-tool run as a script runs it: the same bytes as the tools one
// after the other, files in place with a failing one left alone, and the
// exit status telling which.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "cli/tool_files_fixture.h"

namespace scribbet {
namespace {

class RecipeProgramTest : public ToolFilesTest {};

// "  第1段，，12 \r\n\r\n 第二段 \r\n" in GBK.
const std::string kGbk =
    "  \xB5\xDA" "1\xB6\xCE\xA3\xAC\xA3\xAC" "12 \r\n\r\n \xB5\xDA\xB6\xFE\xB6\xCE \r\n";
// Each line after the '#' line, unquoted, matches one entry of `steps` below, with '' giving the
// empty --right value.
const char kRecipe[] =
    "# tidy\n"
    "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'\n"
    "regex-replace --pattern '[0-9]+' --with N\n"
    "delete-spaces --at both\n"
    "collapse-line-breaks\n"
    "prefix --left '> ' --right '' --no-number\n";

TEST_F(RecipeProgramTest, GivesTheBytesOfTheToolsRunOneAfterTheOther) {
    const std::string recipe = Put("tidy.recipe", kRecipe);
    std::string byHand = kGbk;
    const std::vector<std::vector<std::string>> steps = {
        {"replace", "--find", "\xEF\xBC\x8C\xEF\xBC\x8C", "--with", "\xEF\xBC\x8C"},
        {"regex-replace", "--pattern", "[0-9]+", "--with", "N"},
        {"delete-spaces", "--at", "both"},
        {"collapse-line-breaks"},
        {"prefix", "--left", "> ", "--right", "", "--no-number"}};
    // Each tool runs as its own process and its output feeds the next, so the expected bytes come
    // from the tools themselves.
    for (const auto& step : steps) {
        const ToolRun one = Run(step, byHand);
        ASSERT_EQ(one.status, 0) << one.err;
        byHand = one.out;
    }
    // The same GBK bytes go to the recipe on standard input with no FILE, so its result comes back
    // on standard output.
    const ToolRun fromStdin = Run({"run", recipe}, kGbk);
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, byHand);
    // Pinning the chained result as well means a tool that broke both paths alike still fails.
    EXPECT_EQ(byHand, "> \xB5\xDA" "N\xB6\xCE\xA3\xAC" "N\r\n> \xB5\xDA\xB6\xFE\xB6\xCE\r\n");
}

TEST_F(RecipeProgramTest, InPlaceLeavesAFailingFileAsItWasAndDoesTheOthers) {
    // Indenting by 1,000,000 spaces gives the 2,000-line file about 2,000,000,000 bytes, past the
    // 1 GiB limit, so step 2 refuses it; the one-line files grow to about a million bytes and
    // pass.
    const std::string recipe = Put("r.recipe", "upper\nindent --spaces 1000000\n");
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "a\r\n";
    const std::string first = Put("first.txt", "ab\r\n");
    const std::string refusing = Put("refusing.txt", many);
    const std::string last = Put("last.txt", "cd");
    const std::string missing = (root / "missing.txt").string();
    // The refused and missing files stand between the two good ones, so the run must carry on past
    // each failure to reach last.txt.
    const ToolRun run = Run({"run", recipe, "--in-place", "--backup", first, refusing, missing, last});
    EXPECT_EQ(run.status, 1);
    const std::string spaces(1000000, ' ');
    // Compared whole, not printed: a million spaces say nothing.
    EXPECT_TRUE(Get("first.txt") == spaces + "AB\r\n");
    EXPECT_TRUE(Get("last.txt") == spaces + "CD\r\n");  // indent ends the last paragraph
    EXPECT_EQ(Get("first.txt.bak"), "ab\r\n");
    EXPECT_EQ(Get("refusing.txt"), many);
    // The refused file gets no backup, while first.txt, which was changed, gets one.
    EXPECT_EQ(Get("refusing.txt.bak"), std::nullopt);
    EXPECT_NE(run.err.find(refusing + ": step 2 (line 2: indent --spaces 1000000) refused"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("cannot read " + missing), std::string::npos) << run.err;
}

TEST_F(RecipeProgramTest, ABadCommandLineOrRecipeChangesNothing) {
    const std::string file = Put("f.txt", "ab");
    // Its second step carries an extra argument, which is refused with the message in the fifth
    // case.
    const std::string bad = Put("bad.recipe", "upper\nlower extra.txt\n");
    const std::string good = Put("good.recipe", "upper\n");
    // Status 2 marks a bad command line or recipe, and 1 marks a recipe that cannot be read.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{"run"}, 2, "run needs a RECIPE file"},
        {{"run", good, "--backup", file}, 2, "--backup goes with --in-place"},
        {{"run", good, "--in-place"}, 2, "--in-place needs a FILE"},
        {{"run", good, "--frobnicate", file}, 2, "unknown option --frobnicate for run"},
        {{"run", bad, "--in-place", file}, 2, "line 2: a step names no file and no output"},
        {{"run", (root / "none.recipe").string(), "--in-place", file}, 1, "cannot read"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // Checked after every case, so any refusal that still wrote f.txt fails here.
        EXPECT_EQ(Get("f.txt"), "ab");
    }
}

}  // namespace
}  // namespace scribbet
