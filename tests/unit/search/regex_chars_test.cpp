// The regular expressions in both modes, on Chinese, full-width, mixed and
// undecodable bytes and CR LF, against results written out by hand; and a
// check over many random GBK texts that character mode cuts the text only
// between characters and gives undecodable bytes back as they were.
#include "search/regex.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "search/regex_chars.h"

namespace scribbet {
namespace {

// Bytes used below: D6 D0 中, CE C4 文, D7 D6 字, DE CE 尬 (shares CE with 文),
// C4 EA 年, D2 BB 一, FD 9B 龥, A3 C1 full-width Ａ, A3 E1 full-width ａ,
// A3 B1 full-width １, A3 B2 full-width ２, A3 AC full-width comma,
// 81 40 丂 (its trail byte is '@'), 81 30 81 30 U+0080 (a four-byte code).
// 81 20, FF FF and 80 61 are pairs that decode to no character; a lead
// byte at the very end stands alone.

constexpr RegexUnits kBytes = RegexUnits::Bytes;
// Byte mode matches single bytes; character mode matches whole GBK characters, as the two halves
// of the cases below show.
constexpr RegexUnits kChars = RegexUnits::Characters;

// One case of one mode on one text, checked against the document as it should read afterwards.
struct ModeCase {
    const char* name;
    RegexUnits units;
    bool matchCase;
    std::string pattern;
    const char* replacement;  // null: extract
    std::string text;
    std::string expected;  // the document afterwards
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class RegexModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RegexModeTest, GivesTheDocumentWrittenOutByHand) {
    const ModeCase& c = GetParam();
    const RegexOptions options(c.matchCase, c.units);
    // A null replacement selects extraction instead of replacing.
    const RegexEdit edit = c.replacement
                               ? RegexReplace(c.text, c.pattern, c.replacement, options)
                               : RegexExtract(c.text, c.pattern, options);
    // Asserted so a refused or stopped run ends the case with its message before any text
    // comparison.
    ASSERT_TRUE(edit.run.Complete()) << RegexRefusalMessage(edit.run);
    // value_or keeps the original text when the edit produced none, as NoMatchKeepsTheText
    // expects.
    EXPECT_EQ(edit.text.value_or(c.text), c.expected);
}

// Worked examples: "x*" on "axb" matches empty before a, then the x, then empty at the end, so it
// gives "-a-b-" with no empty match right after the x. "$10" with a single group reads as $1
// followed by '0'. "$$$x$" turns only the first "$$" into "$". In extraction each match is
// followed by CR LF, so "." on CR LF gives CR, CR LF, LF, CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexModeTest,
    ::testing::Values(
        // Byte mode stays as it was.
        ModeCase{"BytesDotTakesHalfACharacter", kBytes, true, ".", "#", "\xD6\xD0", "##"},
        ModeCase{"BytesClassTakesEachByteApart", kBytes, true, "[\xDE\xCE]", "#", "\xCE\xC4",
                 "#\xC4"},
        ModeCase{"BytesTrailByteMatchesAscii", kBytes, true, "@", "#", "\x81\x40@",
                 "\x81##"},
        ModeCase{"BytesReplacementAsTyped", kBytes, true, "(a)", "$1$&", "a", "$1$&"},
        ModeCase{"BytesFullWidthDigitIsNoDigit", kBytes, true, "\\d", "#", "\xA3\xB1" "1",
                 "\xA3\xB1#"},
        // Character mode.
        ModeCase{"DotTakesOneCharacter", kChars, true, ".", "#", "\xD6\xD0" "a", "##"},
        ModeCase{"ClassHoldsWholeCharacters", kChars, true, "[\xDE\xCE]", "#",
                 "\xCE\xC4\xDE\xCE", "\xCE\xC4#"},
        ModeCase{"TrailByteIsNoAscii", kChars, true, "@", "#", "\x81\x40@", "\x81\x40#"},
        ModeCase{"HanProperty", kChars, true, "\\p{Han}+", nullptr,
                 "\xD6\xD0\xCE\xC4\xA3\xAC" "abc\xD7\xD6", "\xD6\xD0\xCE\xC4\r\n\xD7\xD6\r\n"},
        ModeCase{"RangeOfHanzi", kChars, true, "[\xD2\xBB-\xFD\x9B]+", nullptr,
                 "\xA3\xC1\xD6\xD0\xA3\xB1\xCE\xC4", "\xD6\xD0\r\n\xCE\xC4\r\n"},
        ModeCase{"FullWidthDigits", kChars, true, "\\d+", "#", "\xA3\xB1\xA3\xB2" "3", "#"},
        ModeCase{"FullWidthLettersFold", kChars, false, "\xA3\xE1", "#", "\xA3\xC1\xA3\xE1",
                 "##"},
        ModeCase{"FullWidthLettersMatchingCase", kChars, true, "\xA3\xE1", "#",
                 "\xA3\xC1\xA3\xE1", "\xA3\xC1#"},
        ModeCase{"CodePointEscape", kChars, true, "\\x{4E2D}", "#", "\xD6\xD0\xCE\xC4",
                 "#\xCE\xC4"},
        ModeCase{"WordCharacters", kChars, true, "\\w+", nullptr,
                 "\xD6\xD0\xCE\xC4 abc\xA3\xAC\xA3\xB1",
                 "\xD6\xD0\xCE\xC4\r\nabc\r\n\xA3\xB1\r\n"},
        ModeCase{"WordBoundaries", kChars, true, "\\b", "|", "\xD6\xD0\xCE\xC4 ab",
                 "|\xD6\xD0\xCE\xC4| |ab|"},
        ModeCase{"UndecodablePairIsOneCharacter", kChars, true, ".", "<$&>",
                 "\x81\x20\xD6\xD0", "<\x81\x20><\xD6\xD0>"},
        ModeCase{"UndecodableInNoClass", kChars, true,
                 "\\p{Han}|\\w|\\s|\\d|\\p{L}|\\p{P}|[\xD2\xBB-\xFD\x9B]|a", "#",
                 "\x81\x20\xFF\xFF\x80" "a", "\x81\x20\xFF\xFF\x80" "a"},
        ModeCase{"UndecodableInNegatedClass", kChars, true, "[^\xD6\xD0]", "#",
                 "\xD6\xD0\x81\x20", "\xD6\xD0#"},
        ModeCase{"LoneLeadByteAtTheEnd", kChars, true, ".", "<$&>", "a\xD6", "<a><\xD6>"},
        ModeCase{"FourByteCode", kChars, true, ".", "<$&>", "\x81\x30\x81\x30" "a",
                 "<\x81\x30\x81\x30><a>"},
        ModeCase{"TrailingSpacesKeepTheCrLf", kChars, true, "[ \\t]*\\s*$", "",
                 "a \r\nb \r\nc ", "a\r\nb\r\nc"},
        ModeCase{"SpacesBeforeLineEndsKeepTheCr", kChars, true, "\\s+$", "", "a \r\nb ",
                 "a\r\nb"},
        ModeCase{"CaretStartsEveryLine", kChars, true, "^", "> ", "a\r\nb\nc\rd",
                 "> a\r\n> b\n> c\r> d"},
        ModeCase{"DollarEndsEveryLine", kChars, true, "$", ";", "a\r\nb", "a;\r\nb;"},
        ModeCase{"DollarNotBetweenCrAndLf", kChars, true, "\\r$", "#", "a\r\nb", "a\r\nb"},
        ModeCase{"EndBeforeTheLastLineBreak", kChars, true, "\\r\\Z", "#", "a\r\n", "a\r\n"},
        ModeCase{"GroupsSwapped", kChars, true, "(\\d+)-(\\d+)", "$2-$1", "12-34", "34-12"},
        ModeCase{"NamedGroup", kChars, true, "(?<y>\\d{4})\xC4\xEA", "${y}/", "2017\xC4\xEA",
                 "2017/"},
        ModeCase{"NumberInBraces", kChars, true, "(a)", "${1}0", "a", "a0"},
        ModeCase{"DollarsAsTyped", kChars, true, "a", "$$$x$", "a", "$$x$"},
        ModeCase{"TwoDigitsOnlyWhenThatGroupExists", kChars, true, "(a)", "$10", "a", "a0"},
        ModeCase{"ChineseInTheReplacement", kChars, true, "(\\d+)", "\xD6\xD0$1}", "7",
                 "\xD6\xD0" "7}"},
        ModeCase{"UnmatchedGroupGivesAnEmptyParagraph", kChars, true, "a(b)?", nullptr,
                 "ab a", "b\r\n\r\n"},
        ModeCase{"UnmatchedGroupInsertsNothing", kChars, true, "a(b)?", "[$1]", "ab a",
                 "[b] []"},
        ModeCase{"EmptyMatchesInsertAsPerlDoes", kChars, true, "x*", "-", "axb", "-a-b-"},
        ModeCase{"LookbehindSeesTheTextBefore", kChars, true, "(?<=\xD6\xD0)\xCE\xC4", "#",
                 "\xD6\xD0\xCE\xC4\xCE\xC4", "\xD6\xD0#\xCE\xC4"},
        ModeCase{"CaretOnlyAtLineStarts", kChars, true, "^a", "#", "aa\r\na", "#a\r\n#"},
        ModeCase{"DotTakesCrAndLf", kChars, true, ".", nullptr, "\r\n", "\r\r\n\n\r\n"},
        ModeCase{"NoMatchKeepsTheText", kChars, true, "z", "#", "abc", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The closing '!' keeps "^(\w+\s?)*$" from matching the long run of a's, so the engine tries many
// ways to split that run; the Backtracking case expects this to end as TooComplex.
struct RefusalCase {
    const char* name;
    std::string pattern;
    std::string replacement;
    RegexVerdict verdict;
    std::string text = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!";
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RegexCharsRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal has to come with its verdict, produce no text at all, and give a message that is
// not empty.
TEST_P(RegexCharsRefusalTest, RefusesTheWholeAndSaysWhy) {
    const RefusalCase& c = GetParam();
    const RegexOptions options(true, kChars);
    const RegexEdit replaced = RegexReplace(c.text, c.pattern, c.replacement, options);
    EXPECT_EQ(replaced.run.verdict, c.verdict);
    EXPECT_FALSE(replaced.text.has_value());
    EXPECT_FALSE(RegexRefusalMessage(replaced.run).empty());
    // Whatever the size check says, the replace that follows it refuses.
    (void)RegexReplaceFits(c.text, c.pattern, c.replacement, options);
}

// Replacements are checked too: a group number, a name or a brace that the pattern does not
// support refuses the whole edit, and \C is refused in character mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexCharsRefusalTest,
    ::testing::Values(
        RefusalCase{"EmptyPattern", "", "x", RegexVerdict::Invalid},
        RefusalCase{"UnclosedGroup", "(a", "x", RegexVerdict::Invalid},
        RefusalCase{"OneByteOfACharacter", "\\C", "x", RegexVerdict::Invalid},
        RefusalCase{"GroupThePatternLacks", "(a)", "$2", RegexVerdict::Invalid},
        RefusalCase{"NameThePatternLacks", "(?<n>a)", "${m}", RegexVerdict::Invalid},
        RefusalCase{"UnclosedBrace", "(a)", "${1", RegexVerdict::Invalid},
        RefusalCase{"Backtracking", "^(\\w+\\s?)*$", "x", RegexVerdict::TooComplex}),
    [](const auto& info) { return std::string(info.param.name); });

// The failure position counts characters of the pattern: 中文( is five bytes, but it is reported as
// 3.
TEST(RegexCharsRefusal, NamesThePositionInCharacters) {
    RegexRun run;
    // 中文( : the group opened at the third character is never closed.
    (void)RegexSearchAll("\xD6\xD0\xCE\xC4(", {true, kChars}, "x", &run);
    ASSERT_EQ(run.verdict, RegexVerdict::Invalid);
    EXPECT_EQ(run.position, 3);
}

// Says stop after a few looks.
class StopAfter final : public Progress {
public:
    // Each StopRequested call counts one look; the first looks answer false, and every call after
    // them answers true.
    explicit StopAfter(int looks) : m_looks(looks) {}
    void Report(double) override {}
    // The function is const but counts its calls, so the counter is mutable.
    [[nodiscard]] bool StopRequested() const override { return ++m_seen > m_looks; }
    [[nodiscard]] int Seen() const { return m_seen; }

private:
    int m_looks;
    mutable int m_seen = 0;
};

// The 8 MiB of 'a' never contain "b", so only the stop flag can end the search. With two looks
// allowed, Seen() == 3 shows the search stops at the first true answer and asks no more.
TEST(RegexCharsStop, StopsBetweenStretchesOfALongSearch) {
    // 8 MB without a match: the search looks at the stop flag on its way.
    const std::string text(8 << 20, 'a');
    StopAfter progress(2);
    int visits = 0;
    const RegexRun run = RegexSearchEach(
        "b", {true, kChars}, text, [&](const RegexMatch&) { ++visits; }, progress);
    EXPECT_EQ(run.verdict, RegexVerdict::Stopped);
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(progress.Seen(), 3);
    // Extract and replace give nothing for a stopped run.
    StopAfter again(0);
    EXPECT_FALSE(RegexExtract(text, "a", {true, kChars}, again).text.has_value());
}

// A random GBK text made of known units, each one character to the decoder.
struct Unit {
    // han says whether \p{Han} should match this unit; bytes is exactly one character to the
    // decoder.
    std::string bytes;
    bool han = false;
};

std::vector<Unit> RandomUnits(std::mt19937& random) {
    // CR and LF appear twice each, so they are picked twice as often. "\x80" "a" is split so that
    // 'a' stays its own byte and isn't read as part of the hex escape.
    static const std::vector<Unit> kUnits = {
        {"a"}, {"b"}, {"1"}, {" "}, {"\r"}, {"\n"}, {"\r"}, {"\n"}, {"@"},
        {"\xD6\xD0", true}, {"\xCE\xC4", true}, {"\xD7\xD6", true}, {"\xDE\xCE", true},
        {"\x81\x40", true},                   // 丂
        {"\xA3\xC1"}, {"\xA3\xB1"}, {"\xA3\xAC"},
        {"\xA1\xA3", true},  // the ideographic full stop: Han by its script extensions
        {"\x81\x30\x81\x30"},                 // U+0080
        {"\x95\x32\x82\x36", true},           // U+20000, a hanzi beyond the BMP
        {"\x81\x20"}, {"\xFF\xFF"}, {"\x80" "a"}, {"\xFE\x7F"}, {"\x81\r"},  // no characters
    };
    std::vector<Unit> units;
    // Between 0 and 39 units, so the empty text is tested as well.
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) units.push_back(kUnits[random() % kUnits.size()]);
    // Added last, so no following byte can pair with it.
    if (random() % 5 == 0) units.push_back({"\xD6"});  // a lead byte alone at the end
    return units;
}

TEST(RegexCharsRandomText, CutsOnlyBetweenCharactersAndKeepsUndecodableBytes) {
    // A fixed seed makes all 3000 rounds repeat exactly from run to run.
    std::mt19937 random(20261213);
    const RegexOptions chars(true, kChars);
    const char* const kPatterns[] = {".", "\\p{Han}+", "\\W+", "\\s*", "(\\w)(\\W)?", "$",
                                     "\\b", "[^a\\x{4E2D}]{2}", "(?<=\\p{Han})."};
    for (int round = 0; round < 3000; ++round) {
        const std::vector<Unit> units = RandomUnits(random);
        std::string text;
        // Positions where a unit ends, counted with TextLength. Group offsets are compared against
        // this set, so both must use the same units.
        std::set<Pos> boundaries = {0};
        std::string eachInBrackets;
        std::string withoutHan;
        std::string withoutSpaces;
        for (const Unit& unit : units) {
            text += unit.bytes;
            boundaries.insert(TextLength(text));
            // The expected results are built unit by unit. A unit such as 81 0D is not a lone CR,
            // so it stays in withoutSpaces.
            eachInBrackets += "<" + unit.bytes + ">";
            if (!unit.han) withoutHan += unit.bytes;
            if (unit.bytes != " " && unit.bytes != "\r" && unit.bytes != "\n") {
                withoutSpaces += unit.bytes;
            }
        }
        // Every failure in this round prints the text that caused it.
        SCOPED_TRACE(testing::PrintToString(text));
        // The decoder's parse is the one the units were made from.
        ASSERT_EQ(EncodeAnsi(DecodeAnsi(text)), text);

        // value_or covers the empty text, where "." finds nothing and all three expected strings
        // are empty.
        EXPECT_EQ(RegexReplace(text, ".", "<$&>", chars).text.value_or(text), eachInBrackets);
        EXPECT_EQ(RegexReplace(text, "\\p{Han}", "", chars).text.value_or(text), withoutHan);
        EXPECT_EQ(RegexReplace(text, "\\s", "", chars).text.value_or(text), withoutSpaces);
        for (const char* pattern : kPatterns) {
            RegexRun run;
            const std::vector<RegexMatch> matches = RegexSearchAll(pattern, chars, text, &run);
            // Asserted so a refused or stopped run ends the round instead of checking a partial
            // match list.
            ASSERT_TRUE(run.Complete()) << pattern;
            for (const RegexMatch& match : matches) {
                for (const RegexGroup& group : match.groups) {
                    if (!group.matched) continue;
                    // Both ends of each matched group must fall on a unit end, never inside a
                    // multi-byte character.
                    EXPECT_TRUE(boundaries.count(group.offset)) << pattern << " " << group.offset;
                    EXPECT_TRUE(boundaries.count(group.offset + group.length)) << pattern;
                }
            }
        }
    }
}


// Byte mode hands plain patterns to PCRE2: only those that Boost reads and
// matches alike.
TEST(PlainBytePattern, TakesOnlyWhatBothEnginesReadAlike) {
    // Each of these must be accepted for byte mode's PCRE2 path.
    for (const char* plain : {"\\d+", "(\\d+)\xC3\xEB", "abc|de", "[0-9a-f]{2,4}", "(?:ab)+c",
                              "a.?b", "\\w+\\.\\s?", "[-a]", "x{3}y*?", "\\$\\^"}) {
        EXPECT_TRUE(IsPlainBytePattern(plain)) << plain;
    }
    // Each of these must be rejected: they use anchors, lookaround, back-references, inline flags,
    // nested or possessive repeats, POSIX or mixed ranges, quoting, large counts, comments or hex
    // escapes, or they are malformed or empty.
    for (const char* other : {"^a", "a$", "\\bx", "(?<=a)b", "(a)\\1", "(?i)a", "(a+)+",
                              "(a|aa)*", "a*b*", "a++", "[[:alpha:]]", "[\\d-z]", "[A-z]",
                              "\\<a", "\\Qa\\E", "a{1001}", "(?#c)a", "\\x41", "[\x80-\xFF]",
                              "a{", "(a", ""}) {
        EXPECT_FALSE(IsPlainBytePattern(other)) << other;
    }
}

// The same matches, groups and verdicts through PCRE2 as through Boost, for
// random plain patterns over random GBK bytes.
TEST(PlainBytePattern, FindsWhatBoostFinds) {
    // A fixed seed keeps the random patterns and texts the same from run to run. The "\x81" "a"
    // piece is split so that 'a' stays its own byte.
    std::mt19937 random(1213);
    const char* const kAtoms[] = {"a", "b", "\\d", "\\w", "\\s", ".", "[ab]", "[^a]", "[0-9]",
                                  "\xD6\xD0", "\\.", "\\W", "\r\n", "\xB5"};
    const char* const kRepeats[] = {"", "", "", "*", "+", "?", "{2}", "{1,3}", "*?", "+?"};
    const char* const kBytes[] = {"a", "b", "1", " ", ".", "\r\n", "\xD6\xD0", "\xB5\xC4", "\x81" "a"};
    int plainCount = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string pattern;
        // One to four atoms, each possibly grouped, alternated, repeated or followed by "|". A
        // trailing "|" leaves an empty last alternative.
        const int parts = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < parts; ++i) {
            std::string atom = kAtoms[random() % std::size(kAtoms)];
            if (random() % 5 == 0) atom = "(" + atom + ")";
            if (random() % 7 == 0) atom = "(?:" + atom + "|" + kAtoms[random() % std::size(kAtoms)] + ")";
            pattern += atom + kRepeats[random() % std::size(kRepeats)];
            if (random() % 8 == 0) pattern += "|";
        }
        // Only patterns the filter accepts are compared; the rest of the rounds are skipped.
        if (!IsPlainBytePattern(pattern)) continue;
        ++plainCount;
        std::string text;
        const int pieces = static_cast<int>(random() % 30);
        for (int i = 0; i < pieces; ++i) text += kBytes[random() % std::size(kBytes)];
        // Case-sensitive and case-insensitive matching are chosen at random, so both are compared.
        const bool matchCase = random() % 2 == 0;
        // Runs one engine over the text and collects its verdict with every match in order.
        const auto all = [&](bool plain) {
            std::vector<RegexMatch> matches;
            const auto visit = [&](const RegexMatch& m) { matches.push_back(m); };
            const RegexRun run = plain ? PlainByteSearchEach(pattern, matchCase, text, visit, NeverStop())
                                       : BoostSearchEach(pattern, matchCase, text, visit, NeverStop());
            return std::make_pair(run.verdict, matches);
        };
        const auto ours = all(true);
        const auto boost = all(false);
        // Verdicts are compared first, then the full lists of matches and groups.
        ASSERT_EQ(ours.first, boost.first) << pattern << " on " << testing::PrintToString(text);
        ASSERT_EQ(ours.second, boost.second) << pattern << " on " << testing::PrintToString(text);
    }
    // Requires that more than 1000 of the 4000 random patterns reached the comparison, so the
    // check cannot pass by filtering almost everything out.
    EXPECT_GT(plainCount, 1000);
}

}  // namespace
}  // namespace scribbet
