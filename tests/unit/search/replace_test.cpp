#include "search/replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/code_page.h"
#include "core/piece_fakes.h"
#include "core/progress.h"
#include "search/regex.h"
#include "search/separator_replace.h"

namespace scribbet {
namespace {

// Bytes used below: B0 A1 啊, A1 A1 full-width space, D6 D0 中, BA BA 汉,
// A3 C1 full-width Ａ, A3 E1 full-width ａ, 81 61 and 81 41 double-byte
// characters whose trail bytes are the codes of 'a' and 'A'.

struct ReplaceCase {
    const char* name;
    std::string text;
    std::string sought;
    std::string replacement;
    bool caseSensitive;
    std::string expected;
};
// Failures name the case rather than dump its bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class BasicReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(BasicReplaceTest, ReplacesEveryOccurrence) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(BasicReplace(c.text, c.sought, c.replacement, c.caseSensitive), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasicReplaceTest,
    ::testing::Values(
        ReplaceCase{"LeftToRightWithoutOverlap", "aaa", "aa", "b", true, "ba"},
        ReplaceCase{"InsertedTextIsNotSearchedAgain", "aa", "a", "aa", true, "aaaa"},
        ReplaceCase{"EmptyReplacementDeletes", "a-b-c", "-", "", true, "abc"},
        ReplaceCase{"IgnoreCaseReplacesAll", "ABC aBc abc", "abc", "x", false, "x x x"},
        ReplaceCase{"MatchCaseReplacesExactOnly", "ABC aBc abc", "abc", "x", true, "ABC aBc x"},
        ReplaceCase{"ReplacementKeepsItsCase", "abc", "B", "XyZ", false, "aXyZc"},
        ReplaceCase{"TrailByteIsNoLetter", "\x81" "aa", "a", "x", true, "\x81" "ax"},
        ReplaceCase{"IgnoreCaseFoldsATrailByteLetter", "\x81" "A", "\x81" "a", "y", false, "y"},
        ReplaceCase{"MatchCaseKeepsATrailByteLetter", "\x81" "A", "\x81" "a", "y", true,
                    "\x81" "A"},
        ReplaceCase{"FullWidthLettersAreNotFolded", "\xA3\xC1", "\xA3\xE1", "x", false,
                    "\xA3\xC1"},
        ReplaceCase{"ChineseByChinese", "\xD6\xD0" "a\xD6\xD0", "\xD6\xD0", "\xBA\xBA", true,
                    "\xBA\xBA" "a\xBA\xBA"},
        ReplaceCase{"NoMatchAcrossTwoCharacters", "\xB0\xA1\xA1\xB0", "\xA1\xA1", "x", true,
                    "\xB0\xA1\xA1\xB0"},
        ReplaceCase{"EmptySoughtLeavesTheText", "abc", "", "x", true, "abc"},
        ReplaceCase{"EmptyText", "", "a", "x", true, ""},
        ReplaceCase{"SoughtLongerThanText", "ab", "abc", "x", true, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// A replace that would grow the text past the limit is refused before it is
// built; one that stays within it, or makes the text no longer, is done.
struct GrowthCase {
    const char* name;
    std::string text;
    std::string sought;  // letters only: the same as a pattern
    std::string replacement;
    Pos limit;
    bool done;
};
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class GrowthLimitTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthLimitTest, RefusesOnlyAResultLongerThanTheLimitAndTheText) {
    const GrowthCase& c = GetParam();
    const std::optional<AnsiText> replaced =
        BasicReplace(c.text, c.sought, c.replacement, true, c.limit);
    EXPECT_EQ(replaced.has_value(), c.done);
    if (replaced) EXPECT_EQ(*replaced, ReplaceText(c.text, c.sought, c.replacement, true));
    EXPECT_EQ(RegexReplaceFits(c.text, c.sought, c.replacement, true, c.limit), c.done);
    // The separator windows build their two texts and replace alike.
    const SeparatorReplaceFields fields{{c.sought, false, ""}, {c.replacement, false, ""}, true};
    EXPECT_EQ(SeparatorReplace(c.text, kTabSeparator, fields, c.limit).has_value(), c.done);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrowthLimitTest,
    ::testing::Values(
        GrowthCase{"ExactlyTheLimit", "aaaab", "a", "xxxxx", 21, true},
        GrowthCase{"OneByteOver", "aaaab", "a", "xxxxx", 20, false},
        // As many matches as could fit would pass; the few there are do not.
        GrowthCase{"FewMatchesAreCounted", std::string(30, 'b') + "a", "a", "xxxx", 40, true},
        GrowthCase{"ManyMatchesAreCounted", std::string(30, 'a'), "a", "xx", 40, false},
        GrowthCase{"ShorterReplacement", std::string(50, 'a'), "aa", "a", 20, true},
        // Past the limit already, but no longer than before.
        GrowthCase{"SameLengthPastTheLimit", std::string(50, 'a'), "a", "b", 20, true},
        GrowthCase{"GrowingPastTheLimit", std::string(25, 'a'), "a", "aa", 20, false},
        GrowthCase{"NoMatch", std::string(50, 'b'), "a", "xxxxxxxxxx", 20, true}),
    [](const auto& info) { return std::string(info.param.name); });


// Replacing part by part gives the whole text's result, and refuses exactly
// where the whole text's replace refuses, wherever the pieces end.
TEST(BasicReplaceToolTest, InPiecesGivesTheWholeTextsResultAndVerdict) {
    // 81 61 is a pair whose trail byte is 'a'; D6 D0 is 中.
    const std::string text = "ab\x81\x61" "a\r\nA\xD6\xD0" "a\n\naaB\r\n\x81" "aba";
    struct Case {
        std::string sought;
        std::string replacement;
        bool caseSensitive;
    };
    const Case cases[] = {{"a", "xyz", true}, {"A", "\xD6\xD0\xD6\xD0", false}, {"ab", "", false},
                          {"\xD6\xD0" "a", "q", true}, {"\r", "\r\r", true}};
    for (const Case& c : cases) {
        for (Pos limit = 0; limit < 60; ++limit) {
            const std::optional<AnsiText> whole = BasicReplace(text, c.sought, c.replacement, c.caseSensitive, limit);
            for (std::size_t pieceBytes = 1; pieceBytes <= 6; ++pieceBytes) {
                for (std::size_t partBytes : {1, 4, 100}) {
                    BasicReplaceTool tool(c.sought, c.replacement, c.caseSensitive, limit);
                    ASSERT_TRUE(tool.InPieces());
                    PieceReader reader(text, pieceBytes);
                    GatheringLoad load;
                    const PieceEditOutcome outcome = EditInPieces(reader, tool, load, NeverStop(), partBytes);
                    const std::string where = c.sought + " limit " + std::to_string(limit) + " pieces " +
                                              std::to_string(pieceBytes) + "/" + std::to_string(partBytes);
                    ASSERT_EQ(outcome == PieceEditOutcome::Refused, !whole.has_value()) << where;
                    if (!whole) continue;
                    EXPECT_EQ(EncodeAnsi(load.text), *whole) << where;
                    EXPECT_EQ(outcome, *whole == text ? PieceEditOutcome::Unchanged : PieceEditOutcome::Changed)
                        << where;
                }
            }
        }
    }
    // A sought text with a line feed may span a cut: the whole text is needed.
    EXPECT_FALSE(BasicReplaceTool("\r\n", "", true).InPieces());
}

}  // namespace
}  // namespace scribbet
