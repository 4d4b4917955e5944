/*
 * Tests for the printing core, table by table. CutPrintLines cuts text into lines at its breaks,
 * PaginateText places those lines on pages with a top offset, and PrintSequence turns a page count
 * and a print choice into the page indices to send. Each table's case name becomes the gtest name.
 */
#include "core/printing.h"

#include <gtest/gtest.h>

namespace scribbet {
namespace {

// Turns each PrintLine's start and length back into the bytes it covers, so cases compare readable
// text rather than offsets; the break characters belong to no line.
std::vector<std::string> LineTexts(std::string_view text) {
    std::vector<std::string> lines;
    for (const PrintLine& line : CutPrintLines(text)) {
        lines.emplace_back(text.substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.length)));
    }
    return lines;
}

struct CutCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class CutPrintLinesTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutPrintLinesTest, EndsALineAtEveryBreak) {
    EXPECT_EQ(LineTexts(GetParam().text), GetParam().lines);
}

// CR LF is one break, but CR CR, LF CR and CR CR LF each make two, with an empty line between. Any
// final break leaves a trailing empty line, and text with no break is still one line.
const CutCase kCuts[] = {
    {"EmptyTextIsOneEmptyLine", "", {""}},
    {"NoBreak", "abc", {"abc"}},
    {"CrLfIsOneBreak", "a\r\nb", {"a", "b"}},
    {"TwoCrsMakeAnEmptyLine", "a\r\rb", {"a", "", "b"}},
    {"LfCrMakesAnEmptyLine", "a\n\rb", {"a", "", "b"}},
    {"LoneLf", "a\nb", {"a", "b"}},
    {"LoneCr", "a\rb", {"a", "b"}},
    {"FinalCrLfLeavesAnEmptyLine", "a\r\n", {"a", ""}},
    {"OnlyBreaks", "\r\n\r\n", {"", "", ""}},
    {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"FinalLoneCr", "a\r", {"a", ""}},
    // 中文 D6 D0 CE C4 and a tab: bytes stay as they are.
    {"GbkAndTab", "\xD6\xD0\t\xCE\xC4\r\nx", {"\xD6\xD0\t\xCE\xC4", "x"}},
};

// gtest requires these names to be unique and made only of letters, digits and underscores, so
// each case name must be one.
INSTANTIATE_TEST_SUITE_P(Cases, CutPrintLinesTest, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// A page as the text of each line with its top.
using Placed = std::vector<std::pair<std::string, int>>;

struct PageCase {
    const char* name;
    std::string text;
    PrintMetrics metrics;
    std::vector<Placed> pages;
};

class PaginateTextTest : public ::testing::TestWithParam<PageCase> {};

// Each page is compared as its lines' text with their tops, in the order PaginateText placed them.
TEST_P(PaginateTextTest, PutsLinesOnPagesFromTheTop) {
    const PageCase& c = GetParam();
    std::vector<Placed> pages;
    for (const PrintPage& page : PaginateText(c.text, c.metrics)) {
        Placed placed;
        for (const PlacedLine& line : page) {
            placed.emplace_back(c.text.substr(static_cast<std::size_t>(line.line.start),
                                              static_cast<std::size_t>(line.line.length)),
                                line.top);
        }
        pages.push_back(placed);
    }
    EXPECT_EQ(pages, c.pages);
}

// Four 22-pixel lines with their 2-pixel gaps fill a 94-pixel page exactly.
constexpr PrintMetrics kFour{94, 22, 22, 2};

// Tops advance by line height plus gap: with kFour that gives 0, 24, 48 and 72. A fifth line would
// end at 96 + 22 = 118, past 94, so it starts a new page at 0. In EmptyLinesTakeTheirOwnHeight the
// empty lines advance by 10 + 2 = 12, so b lands at 48.
const PageCase kPages[] = {
    {"EmptyDocumentIsOneBlankPage", "", kFour, {{{"", 0}}}},
    {"LinesFollowAtHeightPlusGap", "a\r\nb\r\nc", kFour, {{{"a", 0}, {"b", 24}, {"c", 48}}}},
    {"FullPageTakesFourLines", "a\r\nb\r\nc\r\nd", kFour,
     {{{"a", 0}, {"b", 24}, {"c", 48}, {"d", 72}}}},
    {"FifthLineStartsAPage", "a\r\nb\r\nc\r\nd\r\ne", kFour,
     {{{"a", 0}, {"b", 24}, {"c", 48}, {"d", 72}}, {{"e", 0}}}},
    {"FinalBreakAfterAFullPageGivesABlankPage", "a\r\nb\r\nc\r\nd\r\n", kFour,
     {{{"a", 0}, {"b", 24}, {"c", 48}, {"d", 72}}, {{"", 0}}}},
    {"FinalBreakWithRoomStaysOnThePage", "a\r\nb\r\n", kFour, {{{"a", 0}, {"b", 24}, {"", 48}}}},
    {"EmptyLinesTakeTheirOwnHeight", "a\r\n\r\n\rb", PrintMetrics{94, 22, 10, 2},
     {{{"a", 0}, {"", 24}, {"", 36}, {"b", 48}}}},
    {"TooTallLinesGetAPageEach", "a\r\nb", PrintMetrics{100, 150, 150, 2}, {{{"a", 0}}, {{"b", 0}}}},
    {"LongLineIsNotWrapped", std::string(5000, 'w'), kFour, {{{std::string(5000, 'w'), 0}}}},
    {"CrCrIsThreeLines", "a\r\rb", kFour, {{{"a", 0}, {"", 24}, {"b", 48}}}},
    {"CrLfIsTwoLines", "a\r\nb", kFour, {{{"a", 0}, {"b", 24}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaginateTextTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

struct SequenceCase {
    const char* name;
    int pageCount;
    PrintChoice choice;
    std::vector<int> pages;  // numbered from 1, as the dialog numbers them
};

class PrintSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PrintSequenceTest, SendsTheChosenPagesInOrder) {
    const SequenceCase& c = GetParam();
    std::vector<int> numbers;
    // PrintSequence yields indices from 0; adding 1 matches the tables' numbering from 1.
    for (const int index : PrintSequence(c.pageCount, c.choice)) numbers.push_back(index + 1);
    EXPECT_EQ(numbers, c.pages);
}

// A choice is ranges, copies, collate and last-page-first. Ranges are cut to the page count and
// sent in page order, and zero copies prints once. For example, 13 pages with range 2 to 4, two
// collated copies and reverse order gives 4, 3, 2, 4, 3, 2.
const SequenceCase kSequences[] = {
    {"EveryPageOnce", 3, {}, {1, 2, 3}},
    {"FromTo", 13, {{{2, 3}}}, {2, 3}},
    {"OnePage", 13, {{{13, 13}}}, {13}},
    {"RangePastTheEndIsCut", 4, {{{3, 9}}}, {3, 4}},
    {"RangeWhollyPastTheEndPrintsNothing", 4, {{{5, 9}}}, {}},
    {"SeveralRangesInPageOrder", 9, {{{7, 8}, {2, 3}}}, {2, 3, 7, 8}},
    {"CollatedCopies", 3, {{}, 2, true, false}, {1, 2, 3, 1, 2, 3}},
    {"UncollatedCopies", 3, {{}, 2, false, false}, {1, 1, 2, 2, 3, 3}},
    {"LastPageFirst", 3, {{}, 1, true, true}, {3, 2, 1}},
    {"RangeCopiesAndReverse", 13, {{{2, 4}}, 2, true, true}, {4, 3, 2, 4, 3, 2}},
    {"NoCopiesIsOne", 2, {{}, 0, true, false}, {1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
