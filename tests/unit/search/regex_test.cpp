/*
 * Tests the regex search layer. RegexSearchAll and RegexSearchEach report the groups of each
 * match, and RegexReplace and RegexExtract give either a whole new text or none.
 * RegexRefusalMessage explains a refused run, and DeleteRange and ExtractRange cut byte ranges.
 * Most tests are tables of cases whose structs carry a name that PrintTo shows on failure. The
 * verdict in RegexRun, from a normal run, the engine's own limit or a raised stop flag, decides
 * whether any text comes back. RewriteLeadingRepeat is checked both for the text it writes and for
 * finding the same matches as the pattern as written.
 */
#include "search/regex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace scribbet {

// gtest finds this overload by argument-dependent lookup in scribbet, so a failed comparison
// prints G(1, 2) as "1+2" and kUnmatched as "unmatched 0+0" rather than raw bytes.
void PrintTo(const RegexGroup& g, std::ostream* os) {
    *os << (g.matched ? "" : "unmatched ") << g.offset << "+" << g.length;
}

namespace {

// Bytes used below: B0 A1 啊, D6 D0 中, A3 C1 full-width Ａ, A3 E1 full-width ａ.

// A group that took part, at offset with length.
RegexGroup G(Pos offset, Pos length) { return {offset, length, true}; }
// The expected entry for an optional group that did not take part, as when 'a(b)?' meets a lone
// "a" in GroupThatTookNoPart.
const RegexGroup kUnmatched{0, 0, false};

struct SearchCase {
    const char* name;
    std::string pattern;
    bool matchCase;
    std::string text;
    // Element 0 of each inner vector is the whole match and the rest are the capture groups. An
    // empty outer vector means no match, which is also what a pattern that fails to compile gives.
    std::vector<std::vector<RegexGroup>> expected;  // the groups of each match
};
// Failures name the case rather than dump its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class RegexSearchAllTest : public ::testing::TestWithParam<SearchCase> {};

// Only the groups of each RegexMatch are compared, so other members of the match play no part in
// this test.
TEST_P(RegexSearchAllTest, FindsEveryMatchWithItsGroups) {
    const SearchCase& c = GetParam();
    const std::vector<RegexMatch> matches = RegexSearchAll(c.pattern, c.matchCase, c.text);
    std::vector<std::vector<RegexGroup>> groups;
    for (const RegexMatch& match : matches) groups.push_back(match.groups);
    EXPECT_EQ(groups, c.expected);
}

// On "ab\r\nbc", '$' holds before the CR at offset 2 and '^' after the LF at offset 4, but neither
// holds between CR and LF. '^' also holds at each search start, so "aa" gives two matches. An
// empty match at offset 0 ends the search. After "aa" in "aab", 'a*' gives 0+2, then an empty 2+0
// before 'b', then steps one byte to an empty 3+0 at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexSearchAllTest,
    ::testing::Values(
        SearchCase{"DigitRuns", "\\d+", true, "12 3 12", {{G(0, 2)}, {G(3, 1)}, {G(5, 2)}}},
        SearchCase{"DollarBeforeCrLf", "b$", true, "ab\r\nbc", {{G(1, 1)}}},
        SearchCase{"DollarAtEnd", "c$", true, "ab\r\nbc", {{G(5, 1)}}},
        SearchCase{"CaretAfterCrLf", "^b", true, "ab\r\nbc", {{G(4, 1)}}},
        SearchCase{"DollarNotBetweenCrAndLf", "\\r$", true, "a\r\nb", {}},
        SearchCase{"CaretNotBetweenCrAndLf", "^\\n", true, "a\r\nb", {}},
        SearchCase{"CaretAtEachSearchStart", "^a", true, "aa", {{G(0, 1)}, {G(1, 1)}}},
        SearchCase{"WordBoundaryAtSearchStart", "x|\\bb", true, "xb", {{G(0, 1)}, {G(1, 1)}}},
        SearchCase{"EmptyMatchAtStartEndsTheSearch", "x*", true, "abc", {{G(0, 0)}}},
        SearchCase{"EmptyMatchLaterStepsOneByte", "a*", true, "aab",
                   {{G(0, 2)}, {G(2, 0)}, {G(3, 0)}}},
        SearchCase{"DotMatchesCrAndLf", ".", true, "\r\n", {{G(0, 1)}, {G(1, 1)}}},
        SearchCase{"DotTakesOneByteOfAChineseCharacter", ".", true, "\xB0\xA1",
                   {{G(0, 1)}, {G(1, 1)}}},
        SearchCase{"ChineseInThePatternMatchesItsBytes", "\xB0\xA1", true, "x\xB0\xA1",
                   {{G(1, 2)}}},
        SearchCase{"IgnoreCaseFoldsAsciiLetters", "abc", false, "ABC AbC", {{G(0, 3)}, {G(4, 3)}}},
        SearchCase{"MatchCaseIsExact", "abc", true, "ABC abc", {{G(4, 3)}}},
        SearchCase{"FullWidthLettersAreNotFolded", "\xA3\xC1", false, "\xA3\xE1", {}},
        SearchCase{"WordClassIsAsciiOnly", "\\w+", true, "a\xB0\xA1" "b", {{G(0, 1)}, {G(3, 1)}}},
        SearchCase{"GroupThatTookNoPart", "a(b)?", true, "ab a",
                   {{G(0, 2), G(1, 1)}, {G(3, 1), kUnmatched}}},
        SearchCase{"GroupsInOrderOfOpening", "((a)b)(c)", true, "xabc",
                   {{G(1, 3), G(1, 2), G(1, 1), G(3, 1)}}},
        SearchCase{"EmptyPatternDoesNotCompile", "", true, "abc", {}},
        SearchCase{"UnbalancedParenthesisDoesNotCompile", "(", true, "abc", {}},
        SearchCase{"EmptyText", "x*", true, "", {}},
        SearchCase{"NoMatch", "z", true, "abc", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is "xxy" followed by 60 'x'. "xxy" at offset 0 is found first, then the long run of 'x'
// with no 'y' drives the nested repeat past the engine's limit.
TEST(RegexSearchAllGivingUp, FindsNothingRatherThanTheMatchesBefore) {
    // Nested repetition on a long run without 'y' is more than the engine
    // will try. The match before it must not pass for the whole result.
    const std::string text = "xxy" + std::string(60, 'x');
    // Passed as an out-parameter so that the verdict can be read even though the returned vector
    // is empty.
    RegexRun run;
    const std::vector<RegexMatch> matches = RegexSearchAll("(x+x+)+y", true, text, &run);
    EXPECT_EQ(run.verdict, RegexVerdict::TooComplex);
    EXPECT_TRUE(matches.empty());
}

// A stop flag raised by another thread, as the progress window's cancel
// button and scribbet-tool's time limit raise it.
class StopLater {
public:
    // The thread starts while the object is being built. It touches m_progress only after the
    // sleep, and m_progress is declared first, so it is already constructed by then.
    explicit StopLater(std::chrono::milliseconds after)
        : m_thread([this, after] {
              std::this_thread::sleep_for(after);
              m_progress.RequestStop();
          }) {}
    // Joining keeps the thread from outliving m_progress. The destructor waits out the remaining
    // delay even when the call under test returned early.
    ~StopLater() { m_thread.join(); }
    Progress& progress() { return m_progress; }

private:
    // Must stay declared above m_thread: members are built in declaration order, and the thread's
    // lambda uses this flag.
    StopFlagProgress m_progress;
    std::thread m_thread;
};

// The back-reference pattern on 300000 'a' cannot finish in any useful time. Only a stop raised 50
// ms in, and seen inside a single attempt, ends it.
TEST(RegexStop, EndsOneLongMatchAttemptWhenAsked) {
    // Each attempt of this pattern on a long run of 'a' backtracks for
    // minutes before the engine's own limit; the stop must reach inside it.
    const std::string text(300000, 'a');
    StopLater stop(std::chrono::milliseconds(50));
    const auto begin = std::chrono::steady_clock::now();
    const RegexEdit edit = RegexReplace(text, "((a+)\\2)+b", "Z", true, stop.progress());
    EXPECT_EQ(edit.run.verdict, RegexVerdict::Stopped);
    // An empty optional is the refusal. The stopped run must not hand back a half-replaced text.
    EXPECT_FALSE(edit.text);
    // Bound only so that a stop that does not reach the engine fails here
    // instead of running for minutes; the latency is measured in bench/.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
}

// The flag is raised before the call, so the run meets the stop at its first check, and extraction
// is refused like replacement.
TEST(RegexStop, ExtractAfterAStopGivesNoText) {
    StopFlagProgress stopped;
    stopped.RequestStop();
    const RegexEdit edit = RegexExtract("abc abc", "abc", true, stopped);
    EXPECT_EQ(edit.run.verdict, RegexVerdict::Stopped);
    EXPECT_FALSE(edit.text);
    EXPECT_TRUE(RegexRefusalMessage(edit.run).empty());  // the user asked: no message
}

// Every run that does not complete refuses the whole command: right or
// refused, never a part. These are texts and patterns on which the engine
// once gave up part-way or found "no match" in a pattern that does not
// compile.
struct AllOrNothingCase {
    const char* name;
    std::string text;
    std::string pattern;
    // Expected from both RegexReplace and RegexExtract on the same text and pattern.
    RegexVerdict verdict;
    std::optional<std::string> replaced;  // with "Z", for a complete run
    const char* message;                  // the start of what the user is told
};
void PrintTo(const AllOrNothingCase& c, std::ostream* os) { *os << c.name; }

// Builds size bytes of reproducible noise with `inside` spliced in at the middle. For size 3000
// that is 1500 noise bytes, then `inside`, then 1500 more.
std::string RandomBytesWith(const char* inside, std::size_t size) {
    std::string text;
    unsigned seed = 11;
    while (text.size() < size) {
        // A fixed seed and unsigned wraparound give the same sequence on every run and platform.
        seed = seed * 1103515245u + 12345u;
        // (seed >> 16) % 255 lies in 0..254, so adding 1 gives 1..255 and never a zero byte.
        const char c = static_cast<char>(1 + (seed >> 16) % 255);
        // CR and LF are skipped so the noise is one line. Only non-break bytes count toward size.
        if (c != '\r' && c != '\n') text += c;
    }
    return text.substr(0, size / 2) + inside + text.substr(size / 2);
}

// Compared as the start of the message for TooComplex runs.
constexpr char kTooComplex[] = "正则表达式过于复杂，已停止，文档未改动。";
// Only the opening of the Invalid message is fixed; the reason and place that follow vary with the
// pattern.
constexpr char kInvalid[] = "正则表达式有误：";

class RegexAllOrNothingTest : public ::testing::TestWithParam<AllOrNothingCase> {};

// Replace and Extract are held to the same verdict. Extract must give text exactly when the run
// completed, and a refusal gives neither command any text.
TEST_P(RegexAllOrNothingTest, ReplacesAllOrRefusesTheWhole) {
    const AllOrNothingCase& c = GetParam();
    const RegexEdit replaced = RegexReplace(c.text, c.pattern, "Z", true);
    EXPECT_EQ(replaced.run.verdict, c.verdict);
    EXPECT_EQ(replaced.text, c.replaced);
    const RegexEdit extracted = RegexExtract(c.text, c.pattern, true);
    EXPECT_EQ(extracted.run.verdict, c.verdict);
    EXPECT_EQ(extracted.text.has_value(), c.verdict == RegexVerdict::Complete);
    // rfind(prefix, 0) can only find the prefix at position 0, so this is a starts-with test. For
    // the Complete case the prefix is "", which rfind finds at 0 in any string, so any message
    // passes there.
    EXPECT_EQ(RegexRefusalMessage(replaced.run).rfind(c.message, 0), 0u)
        << RegexRefusalMessage(replaced.run);
}

// In PlainPatternOnTheSameText, 'a*b' turns each "ab" into "Z" and leaves the 20 'a' alone because
// no 'b' follows them before the CR. The result is "Z\r\n", 20 'a', "\r\nZ".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexAllOrNothingTest,
    ::testing::Values(
        AllOrNothingCase{"NestedStarGivesUpAfterAFirstMatch",
                         "ab\r\n" + std::string(20, 'a') + "\r\nab", "(a*)*b",
                         RegexVerdict::TooComplex, std::nullopt, kTooComplex},
        AllOrNothingCase{"NestedPlusOnRandomBytes", RandomBytesWith("\xD4\xAA", 3000),  // 元
                         "(.+)+\xD4\xAA", RegexVerdict::TooComplex, std::nullopt, kTooComplex},
        AllOrNothingCase{"UnclosedGroup", "abc", "(", RegexVerdict::Invalid, std::nullopt, kInvalid},
        AllOrNothingCase{"UnclosedClass", "abc", "[", RegexVerdict::Invalid, std::nullopt, kInvalid},
        AllOrNothingCase{"LoneBackslash", "abc", "\\", RegexVerdict::Invalid, std::nullopt,
                         kInvalid},
        AllOrNothingCase{"ReferenceToAMissingGroup", "aa", "(a)\\2", RegexVerdict::Invalid,
                         std::nullopt, kInvalid},
        AllOrNothingCase{"ReferenceWithoutGroups", "aa", "\\2", RegexVerdict::Invalid,
                         std::nullopt, kInvalid},
        AllOrNothingCase{"MissingNamedGroup", "aa", "\\k<m>", RegexVerdict::Invalid,
                         std::nullopt, kInvalid},
        AllOrNothingCase{"MissingNumberedGroup", "aa", "\\g{5}", RegexVerdict::Invalid,
                         std::nullopt, kInvalid},
        AllOrNothingCase{"LookbehindOfNoFixedLength", "aab", "(?<=a+)b", RegexVerdict::Invalid,
                         std::nullopt, kInvalid},
        AllOrNothingCase{"EmptyPattern", "abc", "", RegexVerdict::Invalid, std::nullopt, kInvalid},
        // The same texts with patterns the engine can finish: right, whole.
        AllOrNothingCase{"PlainPatternOnTheSameText",
                         "ab\r\n" + std::string(20, 'a') + "\r\nab", "a*b",
                         RegexVerdict::Complete, std::string("Z\r\n") + std::string(20, 'a') + "\r\nZ",
                         ""}),
    [](const auto& info) { return std::string(info.param.name); });

// "ab(" leaves a parenthesis open. The message must give the reason in English and also contain
// the Chinese word the test searches for.
TEST(RegexRefusalMessage, NamesTheReasonAndWhereInThePattern) {
    RegexRun run;
    (void)RegexSearchAll("ab(", true, "x", &run);
    // ASSERT ends the test here, since a message for any other verdict would make the later checks
    // meaningless.
    ASSERT_EQ(run.verdict, RegexVerdict::Invalid);
    const std::string message = RegexRefusalMessage(run);
    EXPECT_NE(message.find("parenthesis"), std::string::npos) << message;
    EXPECT_NE(message.find("位置"), std::string::npos) << message;
}

// Counting the visits on "aaa bb a" + 1000 'b' + "ab" gives "aaa", "bb", "a", 500 pairs of 'b',
// and the final "a". The last lone 'b' cannot satisfy b{2}, so the total is 504.
TEST(RegexSearchEachTest, VisitsInOrderWithoutOverlap) {
    // Every visit sees a match that starts where the last one ended or later.
    const std::string text = "aaa bb a" + std::string(1000, 'b') + "ab";
    // The end of the previous visited match, starting at offset 0 before any visit.
    Pos end = 0;
    int visits = 0;
    RegexSearchEach("a+|b{2}", true, text, [&](const RegexMatch& match) {
        // GE rather than GT: a match may start exactly where the last one ended.
        EXPECT_GE(match.groups[0].offset, end);
        end = match.groups[0].offset + match.groups[0].length;
        ++visits;
    });
    EXPECT_EQ(visits, 1 + 1 + 1 + 500 + 1);
}

struct ReplaceCase {
    const char* name;
    std::string text;
    std::string pattern;
    std::string replacement;
    bool matchCase;
    std::optional<std::string> expected;  // nothing: the document is not to be touched
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class RegexReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplaceTest, ReplacesEachMatchWhereItWasFound) {
    const ReplaceCase& c = GetParam();
    // Only the text is compared. An empty optional from RegexReplace means it refused or found
    // nothing.
    EXPECT_EQ(RegexReplace(c.text, c.pattern, c.replacement, c.matchCase).text, c.expected);
}

// Replacement text goes in as typed, so "$1\\1" stays literal. "abc" with 'x*' finds one empty
// match and so returns "abc" unchanged, while a pattern with no match returns nothing at all. In
// "aab", 'a*' matches 0+2, 2+0 and 3+0, and the two empty matches insert nothing, giving "#b".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexReplaceTest,
    ::testing::Values(
        ReplaceCase{"DigitRuns", "12 3 12", "\\d+", "#", true, "# # #"},
        ReplaceCase{"MatchNotRepeatedInsideLongerNumber", "12 3 123", "\\d+", "#", true, "# # #"},
        ReplaceCase{"OnlyTheMatchedCopyOfItsText", "ab\r\nbc", "b$", "X", true, "aX\r\nbc"},
        ReplaceCase{"GroupReferencesInsertedAsTyped", "xab", "a(b)", "$1\\1", true, "x$1\\1"},
        ReplaceCase{"IgnoreCase", "ABC AbC abc", "abc", "x", false, "x x x"},
        ReplaceCase{"MatchCase", "ABC AbC abc", "abc", "x", true, "ABC AbC x"},
        ReplaceCase{"EmptyReplacementDeletes", "a1b22c", "\\d", "", true, "abc"},
        ReplaceCase{"ChineseToChinese", "\xB0\xA1x\xB0\xA1", "\xB0\xA1", "\xD6\xD0", true,
                    "\xD6\xD0x\xD6\xD0"},
        ReplaceCase{"InsertedTextIsNotSearchedAgain", "aa", "a", "aa", true, "aaaa"},
        ReplaceCase{"EmptyMatchInsertsNothing", "abc", "x*", "#", true, "abc"},
        ReplaceCase{"EmptyMatchesBesideOthers", "aab", "a*", "#", true, "#b"},
        ReplaceCase{"LineBreaksMatched", "a\r\nb\r\n", "\\r\\n", ";", true, "a;b;"},
        ReplaceCase{"NoMatchTouchesNothing", "abc", "z", "#", true, std::nullopt},
        ReplaceCase{"EmptyPatternTouchesNothing", "abc", "", "#", true, std::nullopt},
        ReplaceCase{"BadPatternTouchesNothing", "abc", "(", "#", true, std::nullopt},
        ReplaceCase{"EmptyTextTouchesNothing", "", "x*", "#", true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExtractCase {
    const char* name;
    std::string text;
    std::string pattern;
    bool matchCase;
    std::optional<std::string> expected;  // nothing: refused, the document is not to be touched
};
void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

class RegexExtractTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(RegexExtractTest, OneParagraphPerMatch) {
    const ExtractCase& c = GetParam();
    // Each match gives one paragraph ended by CR LF, holding its first group or, without groups,
    // the whole match.
    EXPECT_EQ(RegexExtract(c.text, c.pattern, c.matchCase).text, c.expected);
}

// An unmatched group gives an empty line, so "ab a" with 'a(b)?' yields "b", CR LF, then CR LF
// again. No match gives a present but empty text, unlike the refusal that an invalid or empty
// pattern gets.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexExtractTest,
    ::testing::Values(
        ExtractCase{"WholeMatchWithoutGroups", "a12b3", "\\d+", true, "12\r\n3\r\n"},
        ExtractCase{"FirstGroupOfEveryMatch", "k1=v1 k2=v2", "(\\w+)=(\\w+)", true, "k1\r\nk2\r\n"},
        ExtractCase{"GroupThatTookNoPartGivesAnEmptyLine", "ab a", "a(b)?", true, "b\r\n\r\n"},
        ExtractCase{"EmptyMatchAtStart", "abc", "x*", true, "\r\n"},
        ExtractCase{"IgnoreCase", "Ab aB", "ab", false, "Ab\r\naB\r\n"},
        ExtractCase{"ChineseBytes", "\xB0\xA1" "1\xD6\xD0" "2", "[0-9]\xD6\xD0", true,
                    "1\xD6\xD0\r\n"},
        ExtractCase{"NoMatchEmpties", "abc", "z", true, ""},
        ExtractCase{"BadPatternRefused", "abc", "(", true, std::nullopt},
        ExtractCase{"EmptyPatternRefused", "abc", "", true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The extreme Pos values feed the overflow cases of RangeTest.
constexpr Pos kLowest = std::numeric_limits<Pos>::min();
constexpr Pos kHighest = std::numeric_limits<Pos>::max();

// start counts from 1 for the first byte. The range covers start through start + length - 1,
// clipped to the text.
struct RangeCase {
    const char* name;
    std::string text;
    Pos start;
    Pos length;
    std::string deleted;
    std::string extracted;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeTest : public ::testing::TestWithParam<RangeCase> {};

// Both functions get the same range so the table shows one removing exactly what the other would
// take out.
TEST_P(RangeTest, DeletesAndExtractsBytes) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(DeleteRange(c.text, c.start, c.length), c.deleted);
    EXPECT_EQ(ExtractRange(c.text, c.start, c.length), c.extracted);
}

// Extraction gives "" whenever start is below 1, while deletion still removes the part that
// reaches into the text. With "abcdef", start 5 and length 10, deletion leaves "abcd" and
// extraction takes "ef". kLowest + 4 plus kHighest ends at position 2, so VeryLowStartReachingIn
// deletes "ab". HighestStart plus kHighest cannot be summed in Pos at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeTest,
    ::testing::Values(
        RangeCase{"Inside", "abcdef", 2, 3, "aef", "bcd"},
        RangeCase{"FromTheStart", "abcdef", 1, 2, "cdef", "ab"},
        RangeCase{"PastTheEnd", "abcdef", 5, 10, "abcd", "ef"},
        RangeCase{"StartAfterTheEnd", "abcdef", 7, 1, "abcdef", ""},
        RangeCase{"StartZeroCountsFromByteZero", "abcdef", 0, 3, "cdef", ""},
        RangeCase{"LengthZero", "abcdef", 3, 0, "abcdef", ""},
        RangeCase{"BothZero", "abcdef", 0, 0, "abcdef", ""},
        RangeCase{"NegativeLengthRepeatsNothing", "abcdef", 2, -3, "abcdef", ""},
        RangeCase{"NegativeLengthAfterTheEnd", "abcdef", 7, -3, "abcdef", ""},
        RangeCase{"NegativeStart", "abcdef", -2, 5, "cdef", ""},
        RangeCase{"CutsAChineseCharacter", "\xB0\xA1" "b", 2, 1, "\xB0" "b", "\xA1"},
        RangeCase{"EmptyText", "", 1, 1, "", ""},
        // Numbers at the ends of the range must not overflow on the way.
        RangeCase{"LowestStart", "abcdef", kLowest, 3, "abcdef", ""},
        RangeCase{"LowestStartLongestLength", "abcdef", kLowest, kHighest, "abcdef", ""},
        RangeCase{"VeryLowStartReachingIn", "abcdef", kLowest + 4, kHighest, "cdef", ""},
        RangeCase{"HighestStart", "abcdef", kHighest, kHighest, "abcdef", ""},
        RangeCase{"LongestLength", "abcdef", 3, kHighest, "ab", "cdef"},
        RangeCase{"LowestLength", "abcdef", 3, kLowest, "abcdef", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Comments in patterns: one after a possessive repeat once hung the
// compiler; each pattern here must compile at once and match like Perl.
struct CommentCase {
    const char* name;
    const char* pattern;
    const char* text;
    // Only group 0 of each match is recorded, so capture groups inside a case do not affect the
    // comparison.
    std::vector<std::pair<Pos, Pos>> matches;  // offset and length of each
};
void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.name; }

class RegexCommentTest : public ::testing::TestWithParam<CommentCase> {};

// Each pattern must compile and search in under two seconds, and must find exactly the listed
// matches.
TEST_P(RegexCommentTest, CompilesAtOnceAndMatchesAsWritten) {
    const CommentCase& c = GetParam();
    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::pair<Pos, Pos>> found;
    for (const RegexMatch& m : RegexSearchAll(c.pattern, true, c.text)) {
        found.emplace_back(m.groups[0].offset, m.groups[0].length);
    }
    EXPECT_EQ(found, c.matches);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
}

// '(?#' inside a class, after \Q, or behind an escaped parenthesis is literal text. In "x(?#)" the
// class matches the four bytes at offset 1. An unclosed comment swallows the rest of the pattern,
// so "a++(?#x" acts as 'a++' and matches "aa".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexCommentTest,
    ::testing::Values(
        CommentCase{"AfterAPossessiveRepeat", "a++(?#x)b", "aab", {{0, 3}}},
        CommentCase{"AfterAPossessiveCount", "a{2}+(?#x)b", "aab", {{0, 3}}},
        CommentCase{"TwoAfterAPossessiveRepeat", "a*+(?#x)(?#y)b", "b", {{0, 1}}},
        CommentCase{"BeforeARepeat", "a(?#x)+", "aaa", {{0, 3}}},
        CommentCase{"KeepsABackReferenceApart", "(a)\\1(?#)0", "aa0", {{0, 3}}},
        CommentCase{"InsideAClassIsNoComment", "[(?#)]+", "x(?#)", {{1, 4}}},
        CommentCase{"QuotedIsNoComment", "\\Q(?#\\E", "a(?#", {{1, 3}}},
        CommentCase{"EscapedParenthesisIsNoComment", "\\(\\?#", "(?#", {{0, 3}}},
        CommentCase{"UnterminatedRunsToTheEnd", "a++(?#x", "aa", {{0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pattern that opens with one single-byte item under '+', bare or inside a leading group, has X+
// written as XX*. A lazy '?' or possessive '+' suffix moves to the '*'. The item may be a bracket
// class, and ']' counts as a member when it comes first.
TEST(RewriteLeadingRepeat, WritesALeadingRepeatOfOneCharacterOut) {
    // The left side is the input and the right side the expected output. The second block lists
    // inputs that must come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"\\d+", "\\d\\d*"},
        {"(\\d+)", "(\\d\\d*)"},
        {"(?:[0-9a-f]+)x", "(?:[0-9a-f][0-9a-f]*)x"},
        {"[]x]+", "[]x][]x]*"},
        {"[^\\]]+?", "[^\\]][^\\]]*?"},
        {"\\.++", "\\.\\.*+"},
        {"a+b", "aa*b"},
        {".+", "..*"},
        // Shapes left as they are.
        {"ab+", "ab+"},
        {"(?i)a+", "(?i)a+"},
        {"\\1+", "\\1+"},
        {"[[:digit:]]+", "[[:digit:]]+"},
        {"\xB0\xA1+", "\xB0\xA1+"},
        {"(a|b)+", "(a|b)+"},
        {"+", "+"},
        {"\\d", "\\d"},
        {"", ""},
    };
    // Streaming the pattern after each expectation names the failing row.
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(RewriteLeadingRepeat(pattern), expected) << pattern;
    }
}

// Each pattern is searched as written and behind "(?:)". The match vectors must be equal in full,
// groups included, for both case settings.
TEST(RewriteLeadingRepeat, FindsTheSameMatchesAsThePatternAsWritten) {
    // "(?:)" in front keeps a pattern from being rewritten, so both forms
    // run through the same search.
    const char* const patterns[] = {"\\d+", "(\\w+)-(\\d+)", "[a\\]]+?", "a+", ".+b", "\\s++x"};
    std::string text;
    unsigned seed = 7;
    // The fixed seed makes the 4000-byte text, with its line breaks and double-byte pairs, the
    // same on every run.
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += "ab12 -]x\r\n\xB0\xA1"[(seed >> 16) % 13];
    }
    for (const char* pattern : patterns) {
        for (const bool matchCase : {true, false}) {
            EXPECT_EQ(RegexSearchAll(pattern, matchCase, text),
                      RegexSearchAll(std::string("(?:)") + pattern, matchCase, text))
                << pattern;
        }
    }
}

}  // namespace
}  // namespace scribbet
