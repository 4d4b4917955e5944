/*
 * Tests running a parsed recipe of text steps over a list of files through RunRecipeOnFiles, using
 * real LocalFiles in a fresh temporary folder for each test. The outcome sorts each path into
 * changed, unchanged, skipped or failed. The tests check both those lists and the bytes left on
 * disk. Changed files keep their own encoding and get a backup when asked; failing and unchanged
 * ones are left byte for byte with no backup. A path listed more than once is processed once, and
 * a stopped run leaves each file either fully processed or untouched.
 */
#include "batch/recipe_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/code_page.h"
#include "platform/local_files.h"

namespace scribbet {
namespace {

namespace fs = std::filesystem;

// Returns a marker rather than an empty string, so a missing file never compares equal to an
// expected empty one.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, before the test
    // reads the file back.
    std::ofstream(path, std::ios::binary) << bytes;
}

class RecipeBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name make the folder unique per test; remove_all clears
        // anything left under that name before it is recreated.
        folder = fs::temp_directory_path() /
                 ("recipe_batch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Parses with EncodeAnsi and fails the test with the parser's error if no recipe comes back;
    // the empty Recipe returned in that case only lets the test go on.
    Recipe Parse(const std::string& text) {
        const ParsedRecipe parsed = ParseRecipe(text, EncodeAnsi);
        EXPECT_TRUE(parsed.recipe) << parsed.error;
        return parsed.recipe ? *parsed.recipe : Recipe{};
    }

    fs::path folder;
    LocalFiles files;
};

// "，，" in GBK and in UTF-16 LE with its byte-order mark.
const std::string kGbkCommas = "a\xA3\xAC\xA3\xAC" "b\r\n";
// The explicit length 14 is needed because the literal holds zero bytes that would otherwise end
// the string.
const std::string kUtf16Commas = std::string("\xFF\xFE" "a\0\x0C\xFF\x0C\xFF" "b\0\r\0\n\0", 14);

TEST_F(RecipeBatchTest, KeepsEachFileInItsEncodingAndLeavesFailingOnesUntouched) {
    // The fourth step refuses on a text of 2,000 paragraphs.
    const Recipe recipe = Parse(
        "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'\n"
        "upper\n"
        "collapse-line-breaks\n"
        "indent --spaces 1000000\n"
        "delete-spaces --at start\n");
    std::string manyParagraphs;
    for (int i = 0; i < 2000; ++i) manyParagraphs += "x\xA3\xAC\xA3\xAC\r\n";
    // The explicit length 10 keeps the zero byte and the tail; this file must end up failing as
    // WouldLoseBytes and stay as written.
    const std::string cutAtZero = std::string("a\xA3\xAC\xA3\xAC\0tail", 10);
    WriteBytes(folder / "gbk.txt", kGbkCommas);
    WriteBytes(folder / "utf16.txt", kUtf16Commas);
    WriteBytes(folder / "same.txt", "");
    WriteBytes(folder / "refuses.txt", manyParagraphs);
    WriteBytes(folder / "zero.txt", cutAtZero);
    fs::create_directory(folder / "folder.txt");
    const std::vector<std::string> paths = {
        (folder / "gbk.txt").string(),   (folder / "missing.txt").string(),
        (folder / "utf16.txt").string(), (folder / "refuses.txt").string(),
        (folder / "same.txt").string(),  (folder / "folder.txt").string(),
        (folder / "zero.txt").string()};
    NoProgress progress;
    // true asks for backups, so changed files get a .bak beside them and failed or unchanged ones
    // do not.
    const RecipeBatchOutcome outcome = RunRecipeOnFiles(files, recipe, paths, true, progress, 2);

    // Failures come back in list order: missing.txt, then refuses.txt at step index 3, which is
    // the fourth step, then the folder, then zero.txt. same.txt is empty, so the steps change
    // nothing and it counts as unchanged.
    EXPECT_EQ(outcome.changed, (std::vector<std::string>{paths[0], paths[2]}));
    EXPECT_EQ(outcome.unchanged, (std::vector<std::string>{paths[4]}));
    EXPECT_TRUE(outcome.skipped.empty());
    ASSERT_EQ(outcome.failed.size(), 4u);
    EXPECT_EQ(outcome.failed[0].path, paths[1]);
    EXPECT_EQ(outcome.failed[0].fault, RecipeFault::Unreadable);
    EXPECT_EQ(outcome.failed[1].path, paths[3]);
    EXPECT_EQ(outcome.failed[1].fault, RecipeFault::Refused);
    EXPECT_EQ(outcome.failed[1].step, 3u);
    EXPECT_EQ(outcome.failed[2].fault, RecipeFault::Unreadable);
    EXPECT_EQ(outcome.failed[3].fault, RecipeFault::WouldLoseBytes);

    // Each file as the steps by hand would leave it, in its own encoding.
    std::string indent(1000000, ' ');
    EXPECT_EQ(ReadBytes(folder / "gbk.txt"), "A\xA3\xAC" "B\r\n");
    EXPECT_EQ(ReadBytes(folder / "utf16.txt"), std::string("\xFF\xFE" "A\0\x0C\xFF" "B\0\r\0\n\0", 12));
    EXPECT_EQ(ReadBytes(folder / "gbk.txt.bak"), kGbkCommas);
    EXPECT_EQ(ReadBytes(folder / "utf16.txt.bak"), kUtf16Commas);
    // The failing ones are as they were, with no backup beside them.
    EXPECT_EQ(ReadBytes(folder / "refuses.txt"), manyParagraphs);
    EXPECT_EQ(ReadBytes(folder / "zero.txt"), cutAtZero);
    EXPECT_FALSE(fs::exists(folder / "refuses.txt.bak"));
    EXPECT_FALSE(fs::exists(folder / "same.txt.bak"));
    EXPECT_EQ(ReadBytes(folder / "same.txt"), "");
}

// Three listings of one path give aa, not aaaa, and the path appears once in changed.
TEST_F(RecipeBatchTest, AFileListedTwiceIsDoneOnce) {
    const Recipe recipe = Parse("replace --find a --with aa\n");
    const std::string path = (folder / "twice.txt").string();
    WriteBytes(path, "a");
    NoProgress progress;
    const RecipeBatchOutcome outcome =
        RunRecipeOnFiles(files, recipe, {path, path, path}, false, progress, 2);
    EXPECT_EQ(ReadBytes(path), "aa");
    EXPECT_EQ(outcome.changed, std::vector<std::string>{path});
}

// Asks to stop once a few files are done, from whichever thread reports.
class StopAfter final : public Progress {
public:
    explicit StopAfter(int reports) : m_left(reports) {}
    void Report(double) override { --m_left; }
    bool StopRequested() const override { return m_left <= 0; }

private:
    // Atomic so that decrements from reports arriving at the same time are not lost.
    std::atomic<int> m_left;
};

TEST_F(RecipeBatchTest, AStoppedRunLeavesEachFileWholeOrUntouched) {
    const Recipe recipe = Parse("replace --find a --with bb\nupper\n");
    std::vector<std::string> paths;
    const std::string original(20000, 'a');
    const std::string processed(40000, 'B');
    for (int i = 0; i < 200; ++i) {
        paths.push_back((folder / ("f" + std::to_string(i) + ".txt")).string());
        WriteBytes(paths.back(), original);
    }
    StopAfter progress(10);
    const RecipeBatchOutcome outcome = RunRecipeOnFiles(files, recipe, paths, false, progress, 2);
    // A file of 20,000 a reaches 40,000 B only if both steps ran: replace doubles the length and
    // upper turns b into B. At least ten files are changed, and every path is either changed or
    // skipped.
    EXPECT_GE(outcome.changed.size(), 10u);
    EXPECT_FALSE(outcome.skipped.empty());
    EXPECT_EQ(outcome.changed.size() + outcome.skipped.size(), paths.size());
    for (const std::string& path : outcome.changed) EXPECT_EQ(ReadBytes(path), processed) << path;
    for (const std::string& path : outcome.skipped) EXPECT_EQ(ReadBytes(path), original) << path;
    // No temporary file is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    // Backups are off here, so exactly the 200 listed files should remain.
    EXPECT_EQ(entries, paths.size());
}

}  // namespace
}  // namespace scribbet
