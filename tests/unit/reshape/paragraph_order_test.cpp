/*
 * Checks the paragraph tools (sorting, removing repeats, removing empty paragraphs, reversing and
 * shuffling) on GBK byte texts, which Doc builds from UTF-8 cases. Parameterized tables fix the
 * expected output for each sort key and comparison option. Separate tests feed undecodable and
 * lone lead bytes, compare results with a std::set or a std::stable_sort model on many paragraphs,
 * and run two shuffles from one fixed clock seed. The machine-text tests read Chinese messages
 * from installed .mo catalogs and skip when fewer than 500 lines are found; ICU collators then
 * judge the pinyin and stroke orders.
 */
#include "reshape/paragraph_order.h"

#include <gtest/gtest.h>

#include <unicode/ucol.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <random>
#include <numeric>
#include <functional>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "generate/random.h"
#include "core/clock.h"

namespace scribbet {
namespace {

// The cases are written in UTF-8 and given to the tools as GBK bytes, as a
// document holds them. "|" stands for CR LF.
std::string Doc(std::string utf8) {
    // Replacing byte by byte is enough for UTF-8, because a '|' byte never occurs inside a
    // multibyte sequence; a case text therefore cannot hold a literal '|'.
    std::string out;
    for (char c : utf8) {
        if (c == '|') out += "\r\n";
        else out += c;
    }
    // The expected texts go through this same conversion, so both sides of each comparison start
    // in the same encoded form.
    return EncodeAnsi(out);
}

// One row of the sort table; name also becomes the gtest parameter name, so it must be unique and
// made of letters, digits and underscores.
struct SortCase {
    const char* name;
    std::string text;  // Doc form
    SortOptions options;
    std::string expected;  // Doc form
};
// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortParagraphsTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortParagraphsTest, GivesTheOrderAUserExpects) {
    const SortCase& c = GetParam();
    // Both sides are decoded back to UTF-8 before comparing, so a failure message shows readable
    // text rather than GBK bytes.
    EXPECT_EQ(DecodeAnsi(SortParagraphs(Doc(c.text), c.options).text), DecodeAnsi(Doc(c.expected)));
}

// The cases below use the three ParagraphCompare flags as ignore case, ignore width and trim, in
// that order; a default-constructed one compares exactly.
SortOptions By(SortKey key, bool descending = false, bool unique = false,
               ParagraphCompare compare = {}) {
    SortOptions options;
    options.key = key;
    options.descending = descending;
    options.unique = unique;
    options.compare = compare;
    return options;
}

// Input without a final '|' still expects one in the output, because each output paragraph ends in
// CR LF. StableInBothDirections shows that descending does not reverse ties: xy leads, then the
// one-character paragraphs in input order. In NumbersAtParagraphStart, full-width digits and
// leading spaces still give a number, 2.5 falls between 2 and 7, and the paragraph without a
// number goes last. UniqueKeepsTheFirstOfEqualOnes drops only the second exact a.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortParagraphsTest,
    ::testing::Values(
        // Code point order would put 阿 (U+963F) after 中 (U+4E2D).
        SortCase{"PinyinOfSingleCharacters", "中|从|八|阿|", By(SortKey::Pinyin), "阿|八|从|中|"},
        SortCase{"PinyinOfCityNames", "深圳|上海|北京|广州|杭州|", By(SortKey::Pinyin),
                 "北京|广州|杭州|上海|深圳|"},
        SortCase{"PinyinSameSyllableByTone", "爸|八|拔|把|", By(SortKey::Pinyin), "八|拔|把|爸|"},
        SortCase{"PinyinDescending", "中|从|八|阿", By(SortKey::Pinyin, true), "中|从|八|阿|"},
        SortCase{"PinyinLatinBeforeHan", "中文|abc|阿", By(SortKey::Pinyin), "abc|阿|中文|"},
        SortCase{"StrokeCount", "阿|中|山|八|一", By(SortKey::Strokes), "一|八|山|中|阿|"},
        SortCase{"CodePoint", "阿|中|a|A", By(SortKey::CodePoint), "A|a|中|阿|"},
        SortCase{"NumbersAtParagraphStart", "10 十|2 二|无|-3 负|１５ 全角|2.5 半|  7 空格后",
                 By(SortKey::Number), "-3 负|2 二|2.5 半|  7 空格后|10 十|１５ 全角|无|"},
        SortCase{"NumbersDescendingKeepUnnumberedLast", "2|无|10|-1|乙", By(SortKey::Number, true),
                 "10|2|-1|无|乙|"},
        SortCase{"LongNumbersBeyond64Bits", "100000000000000000000|99999999999999999999|0.5|-0",
                 By(SortKey::Number), "-0|0.5|99999999999999999999|100000000000000000000|"},
        SortCase{"NegativeFractions", "-1.5|-1.55|-2|-1", By(SortKey::Number), "-2|-1.55|-1.5|-1|"},
        SortCase{"LengthInCharacters", "abc|中文|a|", By(SortKey::Length), "a|中文|abc|"},
        SortCase{"StableInBothDirections", "b|中|a|文|xy", By(SortKey::Length, true), "xy|b|中|a|文|"},
        SortCase{"StableOnEqualKeys", "b|中|a|文", By(SortKey::Length), "b|中|a|文|"},
        SortCase{"UniqueKeepsTheFirstOfEqualOnes", "B|a|A|b|a", By(SortKey::CodePoint, false, true),
                 "A|B|a|b|"},
        SortCase{"UniqueIgnoringCase", "B|a|A|b", By(SortKey::CodePoint, false, true, {true, false, false}),
                 "a|B|"},
        SortCase{"UniqueIgnoringWidth", "Ａ１|a1|ａ１", By(SortKey::Pinyin, false, true, {false, true, false}),
                 "a1|Ａ１|"},
        SortCase{"IgnoringCaseAndWidthTogether", "Ｂ|a|ｂ|A", By(SortKey::CodePoint, false, true, {true, true, false}),
                 "a|Ｂ|"},
        SortCase{"LastParagraphWithoutLineBreakGetsOne", "b|a", By(SortKey::CodePoint), "a|b|"},
        SortCase{"EmptyParagraphsSortFirst", "b||a|", By(SortKey::Pinyin), "|a|b|"},
        SortCase{"EmptyTextStaysEmpty", "", By(SortKey::Pinyin), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that are no character stay where their paragraph goes and order by
// their byte values; a lone lead byte can only end the text.
TEST(SortParagraphsBytesTest, UndecodableBytesAndALoneLeadByteAreKept) {
    // 81 20 and 81 21 decode to nothing; the last paragraph ends in a lone 81.
    const std::string text = "b\r\na\x81\x21\r\na\x81\x20\r\na\r\na\x81";
    // Each of these three keys is expected to give the same output, because the undecodable tails
    // fall back to byte order.
    for (SortKey key : {SortKey::Pinyin, SortKey::Strokes, SortKey::CodePoint}) {
        const ParagraphResult result = SortParagraphs(text, By(key));
        // Tracing the order: plain a, then a with the lone 81 (a shorter prefix first), then 81 20
        // before 81 21 by byte value, then b. The unterminated last paragraph gains its own CR LF.
        EXPECT_EQ(result.text, "a\r\na\x81\r\na\x81\x20\r\na\x81\x21\r\nb\r\n") << static_cast<int>(key);
        // Five paragraphs are counted, including the last one, which had no line break.
        EXPECT_EQ(result.paragraphs, 5);
    }
    // The extra 81 makes the last paragraph a followed by two 81 bytes, equal to no other
    // paragraph, so unique removes nothing.
    const ParagraphResult unique = SortParagraphs(text + "\x81", By(SortKey::Pinyin, false, true));
    EXPECT_EQ(unique.removed, 0);
    // A trail byte that is a CR does not end the paragraph.
    EXPECT_EQ(SortParagraphs("b\r\n\x81\r\n", By(SortKey::CodePoint)).text, "b\r\n\x81\r\n\r\n");
}

// One row of the repeat-removal table; removed is the number of paragraphs the call reports as
// dropped.
struct UniqueCase {
    const char* name;
    std::string text;
    UniqueScope scope;
    ParagraphCompare compare;
    std::string expected;
    Pos removed;
};
void PrintTo(const UniqueCase& c, std::ostream* os) { *os << c.name; }

class UniqueParagraphsTest : public ::testing::TestWithParam<UniqueCase> {};

TEST_P(UniqueParagraphsTest, KeepsTheFirstOfEach) {
    const UniqueCase& c = GetParam();
    // Doc turns each '|' into CR LF, so the table's text and expected columns are in the same form
    // as a document.
    const ParagraphResult result = UniqueParagraphs(Doc(c.text), c.scope, c.compare);
    EXPECT_EQ(DecodeAnsi(result.text), DecodeAnsi(Doc(c.expected)));
    EXPECT_EQ(result.removed, c.removed);
}

constexpr UniqueScope kEverywhere = UniqueScope::Everywhere;
constexpr UniqueScope kAdjacent = UniqueScope::Adjacent;

INSTANTIATE_TEST_SUITE_P(
    Cases, UniqueParagraphsTest,
    ::testing::Values(
        UniqueCase{"FirstOfEachInItsPlace", "甲|乙|甲|丙|乙|", kEverywhere, {}, "甲|乙|丙|", 2},
        UniqueCase{"TrailingFullWidthSpacesDiffer", "甲　　|甲|甲 ", kEverywhere, {}, "甲　　|甲|甲 |", 0},
        UniqueCase{"TrailingFullWidthSpacesTrimmed", "甲　　|甲| 　甲 |乙", kEverywhere,
                   {false, false, true}, "甲　　|乙|", 2},
        UniqueCase{"InnerSpacesStillCount", "甲 乙|甲乙", kEverywhere, {false, false, true}, "甲 乙|甲乙|", 0},
        UniqueCase{"IgnoringCase", "Abc|aBC|ＡＢＣ|ａｂｃ", kEverywhere, {true, false, false}, "Abc|ＡＢＣ|", 2},
        UniqueCase{"AdjacentOnly", "a|a|b|a|a", kAdjacent, {}, "a|b|a|", 2},
        UniqueCase{"AdjacentTrimmed", "a |　a|b", kAdjacent, {false, false, true}, "a |b|", 1},
        UniqueCase{"LastParagraphWithoutLineBreak", "a|b", kEverywhere, {}, "a|b|", 0},
        UniqueCase{"LastParagraphARepeat", "a|b|a", kEverywhere, {}, "a|b|", 1},
        UniqueCase{"EmptyParagraphsAreParagraphs", "||a||", kEverywhere, {}, "|a|", 2},
        UniqueCase{"EmptyText", "", kEverywhere, {}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Even with every compare flag on, the undecodable pairs compare by bytes, so only the second 81
// 20 goes. The paragraph ending in a lone 81 differs from a, so the count of removals is one.
TEST(UniqueParagraphsBytesTest, ByteValuesDecideAndNothingIsLost) {
    // 81 20 and 81 21 are no characters; a lone lead byte ends the text.
    const ParagraphResult result = UniqueParagraphs(
        "\x81\x20\r\n\x81\x21\r\n\x81\x20\r\na\r\na\x81", kEverywhere, {true, true, true});
    EXPECT_EQ(result.text, "\x81\x20\r\n\x81\x21\r\na\r\na\x81\r\n");
    EXPECT_EQ(result.removed, 1);
}

// Many paragraphs against the plain definition: the first of each stays.
TEST(UniqueParagraphsBytesTest, AgreesWithASetOnManyParagraphs) {
    // The expected text is built with the plain rule: keep a paragraph only on its first
    // occurrence, in input order.
    std::string text, expected;
    std::set<std::string> seen;
    std::uint32_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        // This linear congruential step, shifted and taken modulo 5000, gives at most 5000
        // distinct suffixes over 20000 paragraphs, so most paragraphs are repeats.
        state = state * 1103515245u + 12345u;
        // Every paragraph starts with the same two-byte lead followed by ASCII digits, so each
        // comparison must look past a shared beginning.
        const std::string p = "\xD6\xD0" + std::to_string((state >> 8) % 5000);
        text += p + "\r\n";
        // insert reports true only for a string not yet in the set, which marks a first
        // occurrence.
        if (seen.insert(p).second) expected += p + "\r\n";
    }
    EXPECT_EQ(UniqueParagraphs(text, kEverywhere, {}).text, expected);
}

TEST(RemoveEmptyParagraphsTest, DropsEmptyAndOnRequestBlankOnes) {
    // Paragraphs are a, an empty one, a full-width space, a tab and a space, and b.
    const std::string text = Doc("a||　|\t |b|");
    // With false, only the zero-length paragraph goes; the full-width space and the tab-and-space
    // paragraph stay.
    EXPECT_EQ(DecodeAnsi(RemoveEmptyParagraphs(text, false).text), DecodeAnsi(Doc("a|　|\t |b|")));
    const ParagraphResult blank = RemoveEmptyParagraphs(text, true);
    EXPECT_EQ(DecodeAnsi(blank.text), DecodeAnsi(Doc("a|b|")));
    // Three paragraphs go: the empty one, the full-width space and the tab-and-space one.
    EXPECT_EQ(blank.removed, 3);
    // Two empty paragraphs leave nothing, not even a line break.
    EXPECT_EQ(RemoveEmptyParagraphs("\r\n\r\n", false).text, "");
    // The empty middle paragraph goes, and the unterminated b gains CR LF.
    EXPECT_EQ(RemoveEmptyParagraphs("a\r\n\r\nb", false).text, "a\r\nb\r\n");
    // A space-like pair that straddles two characters is no space: B0 A1 A1 B0.
    EXPECT_EQ(RemoveEmptyParagraphs("\xB0\xA1\xA1\xB0", true).text, "\xB0\xA1\xA1\xB0\r\n");
}

TEST(ReverseParagraphsTest, ReversesAndEndsEveryParagraph) {
    // The empty middle paragraph stays in the middle while a and b swap, and a, now last, gains CR
    // LF.
    EXPECT_EQ(ReverseParagraphs("a\r\n\r\nb").text, "b\r\n\r\na\r\n");
    EXPECT_EQ(ReverseParagraphs("").text, "");
}

// The test's only source of seeds: Milliseconds returns 42 on every call, so two RandomSource
// objects built on it are expected to draw the same sequence, which the test checks.
class CountingClock final : public Clock {
public:
    DateTime Now() const override { return {}; }
    std::uint32_t Milliseconds() const override { return 42; }
};

TEST(ShuffleParagraphsTest, KeepsEveryParagraphAndFollowsTheSeed) {
    std::string text;
    std::vector<std::string> paragraphs;
    // 100000 paragraphs, more than 32768, so draws limited to 15 bits could not move the
    // paragraphs near the end.
    for (int i = 0; i < 100000; ++i) {
        paragraphs.push_back(std::to_string(i));
        text += paragraphs.back() + "\r\n";
    }
    CountingClock clock;
    RandomSource first(clock), second(clock);
    const std::string a = ShuffleParagraphs(text, first).text;
    EXPECT_EQ(a, ShuffleParagraphs(text, second).text);  // the same seed, the same order
    // A shuffle of 100000 paragraphs is not expected to give back the input order.
    EXPECT_NE(a, text);
    std::vector<std::string> shuffled;
    std::size_t begin = 0;
    // The split relies on every output paragraph ending in CR LF, so nothing follows the last
    // break.
    for (std::size_t end; (end = a.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
        shuffled.push_back(a.substr(begin, end - begin));
    }
    // Paragraphs past 32768 move too: the draws are wide enough.
    EXPECT_NE(shuffled.back(), paragraphs.back());
    // Sorting both lists as strings checks that the output is a permutation of the input: nothing
    // lost, doubled or altered.
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(paragraphs.begin(), paragraphs.end());
    EXPECT_EQ(shuffled, paragraphs);
    // The source was reseeded and moved on, as the generators leave it.
    EXPECT_NE(first.SeedingCounter(), 0u);
}

// Chinese messages of installed programs: the sort agrees with ICU's own
// comparison of the texts and keeps equal ones in their order.
std::vector<std::string> MachineChineseLines() {
    std::vector<std::string> lines;
    for (const char* path : {"/usr/share/locale/zh_CN/LC_MESSAGES/coreutils.mo",
                             "/usr/share/locale/zh_CN/LC_MESSAGES/dpkg.mo",
                             "/usr/share/locale/zh_CN/LC_MESSAGES/bash.mo"}) {
        std::ifstream in(path, std::ios::binary);
        const std::string mo((std::istreambuf_iterator<char>(in)), {});
        // A missing file opens a stream that reads as empty, so it is skipped here along with any
        // file too short to hold the header words read below.
        if (mo.size() < 28) continue;
        // Reads a 32-bit word in host byte order, and gives 0 for any word that would run past the
        // end of the file.
        const auto word = [&](std::size_t at) {
            std::uint32_t v = 0;
            if (at + 4 <= mo.size()) std::memcpy(&v, mo.data() + at, 4);
            return v;
        };
        // In the .mo layout, word 8 is the number of entries and word 16 is the offset of a table
        // of (length, offset) pairs, eight bytes per entry.
        const std::uint32_t count = word(8), translations = word(16);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t length = word(translations + 8 * i);
            const std::uint32_t offset = word(translations + 8 * i + 4);
            // An entry pointing past the end of the file stops reading this catalog.
            if (offset + length > mo.size()) break;
            std::string message = mo.substr(offset, length);
            std::size_t begin = 0;
            // begin <= size lets the piece after the last newline be visited, even when it is
            // empty; end + 1 then passes size and ends the loop.
            for (std::size_t end = 0; begin <= message.size(); begin = end + 1) {
                end = message.find('\n', begin);
                if (end == std::string::npos) end = message.size();
                std::string line = message.substr(begin, end - begin);
                // CR and NUL bytes are stripped, so a line cannot split into two paragraphs or end
                // early once the lines are joined with CR LF.
                line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
                line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
                // Lines that start with a Chinese character (E4..E9 in UTF-8).
                if (!line.empty() && static_cast<unsigned char>(line[0]) >= 0xE4 &&
                    static_cast<unsigned char>(line[0]) <= 0xE9) {
                    lines.push_back(line);
                }
            }
        }
    }
    return lines;
}

std::u16string Utf16(const std::string& utf8) {
    // UTF-16 never needs more code units than UTF-8 has bytes, so size + 1 always fits. The result
    // is cut to the converted length, or emptied on failure.
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

TEST(SortParagraphsMachineTextTest, AgreesWithIcuComparisonOnRealChineseText) {
    const std::vector<std::string> lines = MachineChineseLines();
    if (lines.size() < 500) GTEST_SKIP() << "no Chinese messages installed";
    std::string text;
    // EncodeAnsi turns each UTF-8 line into the document's encoding before the lines are joined
    // with CR LF.
    for (const std::string& line : lines) text += EncodeAnsi(line) + "\r\n";
    for (const auto& [key, locale] : {std::pair{SortKey::Pinyin, "zh"},
                                      std::pair{SortKey::Strokes, "zh@collation=stroke"}}) {
        const std::string sorted = DecodeAnsi(SortParagraphs(text, By(key)).text);
        UErrorCode status = U_ZERO_ERROR;
        // The unique_ptr calls ucol_close on each pass of the loop, including when an ASSERT
        // returns early.
        std::unique_ptr<UCollator, void (*)(UCollator*)> collator(ucol_open(locale, &status), ucol_close);
        ASSERT_TRUE(U_SUCCESS(status));
        // Latin before Han, as the tool orders them.
        const int32_t order[] = {USCRIPT_LATIN, USCRIPT_HAN};
        // Reordering Latin before Han makes ICU agree with the tool on mixed lines, as the
        // PinyinLatinBeforeHan case expects.
        ucol_setReorderCodes(collator.get(), order, 2, &status);
        std::vector<std::string> out;
        std::size_t begin = 0;
        for (std::size_t end; (end = sorted.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
            out.push_back(sorted.substr(begin, end - begin));
        }
        // Same count and same multiset of lines means the sort only permuted the paragraphs.
        ASSERT_EQ(out.size(), lines.size());
        std::vector<std::string> inputOrder = lines, outputOrder = out;
        std::sort(inputOrder.begin(), inputOrder.end());
        std::sort(outputOrder.begin(), outputOrder.end());
        EXPECT_EQ(inputOrder, outputOrder) << "paragraphs were lost or changed";
        int wrong = 0;
        // Checking neighbours is enough for a sorted order; equal pairs pass, and only a pair
        // whose earlier line collates greater counts as wrong.
        for (std::size_t i = 1; i < out.size(); ++i) {
            const std::u16string a = Utf16(out[i - 1]), b = Utf16(out[i]);
            const UCollationResult r =
                ucol_strcoll(collator.get(), reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                             reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
            wrong += r == UCOL_GREATER;
        }
        EXPECT_EQ(wrong, 0) << locale;
    }
}

// `count` paragraphs drawn from `lines`, with long shared beginnings, repeats
// and paragraphs that begin others: the order is that of a stable sort by
// the key, in both directions.
void ExpectStableSortOfTheirKeys(const std::vector<std::string>& lines, int count) {
    SCOPED_TRACE(count);
    // The fixed seed makes the generated list the same on every run, so a failure can be
    // reproduced.
    std::mt19937 draw(15);
    // n must be nonzero; lines is never empty here, because the callers skip when fewer than 500
    // lines are found.
    const auto below = [&draw](std::size_t n) { return static_cast<std::size_t>(draw() % n); };
    std::vector<std::string> paragraphs;  // UTF-8
    std::vector<long> numbers;            // the number at the start; LONG_MIN for none
    std::vector<std::string> texts;       // the paragraphs without their numbers
    for (int i = 0; i < count; ++i) {
        std::string p = lines[below(lines.size())];
        switch (below(5)) {
            case 0: p = "共同的很长的开头，共同的很长的开头：" + p; break;  // 54 shared bytes
            // Takes an earlier paragraph's number-free text, which makes exact repeats. On the
            // first paragraph texts is empty and p stays as drawn.
            case 1: if (!texts.empty()) p = texts[below(texts.size())]; break;
            case 2: {  // the first characters of another, or nothing
                std::size_t end = 0;
                // keep runs from 0 to 3 characters. The inner loop steps over UTF-8 continuation
                // bytes (10xxxxxx), so a cut never splits a character, and keep 0 leaves an empty
                // paragraph.
                for (std::size_t keep = below(4); keep > 0 && end < p.size(); --keep) {
                    do ++end; while (end < p.size() && (p[end] & 0xC0) == 0x80);
                }
                p.resize(end);
                break;
            }
            default: break;
        }
        // texts keeps the form before a number is added, so the repeats drawn in case 1 never
        // carry a number.
        texts.push_back(p);
        const int kind = static_cast<int>(below(3));
        const long number = static_cast<long>(below(2000)) - 1000;
        // Two kinds in three get a number in -1000..999, but an empty paragraph never does. Each
        // text starts with a Chinese character, so the digits end where the text begins, and the
        // number read back is exactly this one.
        if (kind != 0 && !p.empty()) {
            p = std::to_string(number) + p;
            numbers.push_back(number);
        } else {
            // LONG_MIN marks a paragraph without a number; the comparator below handles it apart
            // from the real numbers.
            numbers.push_back(LONG_MIN);
        }
        paragraphs.push_back(p);
    }
    std::string text;
    for (const std::string& p : paragraphs) text += EncodeAnsi(p) + "\r\n";

    std::vector<std::ptrdiff_t> characters;
    for (const std::string& p : paragraphs) {
        // Counts characters as the bytes that are not UTF-8 continuation bytes; for example "12中"
        // counts 3.
        characters.push_back(std::count_if(p.begin(), p.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }
    struct Case {
        SortKey key;
        // a comes before b, ascending
        std::function<bool(std::size_t a, std::size_t b)> before;
    };
    // For the CodePoint model, std::string comparison on UTF-8 orders bytes as unsigned values,
    // which gives code point order.
    const Case cases[] = {
        {SortKey::CodePoint, [&](std::size_t a, std::size_t b) { return paragraphs[a] < paragraphs[b]; }},
        {SortKey::Length,
         [&](std::size_t a, std::size_t b) { return characters[a] < characters[b]; }},
        {SortKey::Number, [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; }},
    };
    for (const Case& c : cases) {
        for (const bool descending : {false, true}) {
            std::vector<std::size_t> order(paragraphs.size());
            std::iota(order.begin(), order.end(), 0);
            // Unnumbered paragraphs go last in both directions. Descending swaps the arguments
            // instead of reversing the result, so stable_sort keeps ties in input order both ways.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                if (c.key == SortKey::Number && (numbers[a] == LONG_MIN) != (numbers[b] == LONG_MIN)) {
                    return numbers[b] == LONG_MIN;  // without a number: last both ways
                }
                return descending ? c.before(b, a) : c.before(a, b);
            });
            std::string expected;
            for (std::size_t i : order) expected += EncodeAnsi(paragraphs[i]) + "\r\n";
            SortOptions options = By(c.key);
            options.descending = descending;
            // EXPECT_TRUE on == reports only the key and direction, rather than printing two texts
            // of tens of thousands of paragraphs.
            EXPECT_TRUE(SortParagraphs(text, options).text == expected)
                << static_cast<int>(c.key) << (descending ? " descending" : " ascending");
        }
    }
}

TEST(SortParagraphsMachineTextTest, ListsAreAStableSortOfTheirKeys) {
    const std::vector<std::string> lines = MachineChineseLines();
    if (lines.size() < 500) GTEST_SKIP() << "no Chinese messages installed";
    // Past 32,768 paragraphs the sort deals them into piles by their first
    // key bytes, past 65,536 it shares the piles between two threads, and a
    // text past a quarter megabyte is decoded on a second thread; a shorter
    // list is sorted in one piece, a smaller text decoded in line.
    for (const int count : {70000, 40000, 3000}) ExpectStableSortOfTheirKeys(lines, count);
}

}  // namespace
}  // namespace scribbet
