/*
 * Tests the duration conversions in both directions on GBK text, then the three time commands on
 * an in-memory document. Each conversion case gives an input and the exact text expected, so a
 * duration that doesn't fit the accepted form must come back byte for byte while later ones in the
 * same text still convert. The command cases use a fixed clock so the inserted time is known, and
 * they check the text, the modified flag, and that one Undo restores the text. Every case struct
 * has a PrintTo and a name lambda, so failures and test names show the case name instead of raw
 * bytes.
 */
#include "reshape/time_tools.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/clock.h"
#include "core/memory_document.h"

namespace scribbet {
namespace {

// Bytes used below: CA B1 时, B7 D6 分, C3 EB 秒, D6 D0 中, C4 EA 年, D4 C2 月,
// C8 D5 日. 81 30 81 35 is one four-byte character whose second and last
// bytes are the codes of '0' and '5'.
#define H "\xCA\xB1"
// Kept as separate literals so that in "1" H "2" M the digit after a pair is not swallowed into
// the preceding \x escape; adjacent literals are joined only after escapes are read.
#define M "\xB7\xD6"
#define S "\xC3\xEB"
// The cases below use this character to check that its '0'- and '5'-valued bytes are never read as
// digits of a duration or a number.
#define FOUR_BYTE "\x81\x30\x81\x35"

// One conversion case: text is the input and expected is the whole output after the conversion.
struct ConvertCase {
    const char* name;
    std::string text;
    std::string expected;
};
// Failures name the case rather than dump its bytes.
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

// The conversion's result has a text member, compared whole with the expected string.
class DurationsToSecondsTest : public ::testing::TestWithParam<ConvertCase> {};

// Example: 1时2分3秒 gives 1*3600 + 2*60 + 3 = 3723秒; 99时99分99秒 gives 356400 + 5940 + 99 = 362439秒,
// so minutes and seconds above 59 are accepted.
TEST_P(DurationsToSecondsTest, ConvertsEachDurationWhereItStands) {
    EXPECT_EQ(DurationsToSeconds(GetParam().text).text, GetParam().expected);
}

// Hours and minutes of three digits reject the whole group, a space between the parts breaks it,
// and a rejected group does not stop a complete one later in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DurationsToSecondsTest,
    ::testing::Values(
        ConvertCase{"OneTwoThree", "1" H "2" M "3" S, "3723" S},
        ConvertCase{"LargestDuration", "99" H "99" M "99" S, "362439" S},
        ConvertCase{"LeadingZeros", "01" H "02" M "03" S, "3723" S},
        ConvertCase{"AllZero", "0" H "0" M "0" S, "0" S},
        ConvertCase{"AmongText", "a1" H "0" M "0" S "b\r\n" "\xD6\xD0" "0" H "1" M "0" S,
                    "a3600" S "b\r\n" "\xD6\xD0" "60" S},
        ConvertCase{"SameDurationTwice", "1" H "0" M "0" S " 1" H "0" M "0" S,
                    "3600" S " 3600" S},
        ConvertCase{"SideBySide", "5" H "5" M "5" S "5" H "5" M "5" S, "18305" S "18305" S},
        ConvertCase{"HoursMustBeAWholeNumber", "123" H "4" M "5" S, "123" H "4" M "5" S},
        ConvertCase{"MinutesOfThreeDigits", "1" H "234" M "5" S, "1" H "234" M "5" S},
        ConvertCase{"SecondsOfThreeDigitsStartEarlier", "1" H "2" M "345" S, "1" H "2" M "345" S},
        ConvertCase{"WholeDurationAfterARejectedOne", "123" H "4" M "5" S " 1" H "0" M "1" S,
                    "123" H "4" M "5" S " 3601" S},
        ConvertCase{"DigitTrailByteStaysWithItsCharacter", FOUR_BYTE "1" H "2" M "3" S,
                    FOUR_BYTE "3723" S},
        ConvertCase{"TrailByteIsNoHourDigit", FOUR_BYTE H "2" M "3" S, FOUR_BYTE H "2" M "3" S},
        ConvertCase{"IncompleteDuration", "1" H "2" M " 3" S, "1" H "2" M " 3" S},
        ConvertCase{"NoDuration", "abc\r\n", "abc\r\n"},
        ConvertCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The reverse conversion, splitting a number of seconds into hours, minutes and seconds.
class SecondsToDurationsTest : public ::testing::TestWithParam<ConvertCase> {};

// Example: 3723 splits as 3723 / 3600 = 1 hour, remainder 123 = 2 minutes and 3 seconds; 362439
// gives 100 hours, then 2439 = 40 minutes 39 seconds.
TEST_P(SecondsToDurationsTest, ConvertsEachNumberWhereItStands) {
    EXPECT_EQ(SecondsToDurations(GetParam().text).text, GetParam().expected);
}

// The 64-bit cases trace the same way: 4294967296 / 3600 = 1193046 remainder 1696, which is 28
// minutes 16 seconds. A number past the largest signed 64-bit value stays as it is, while the 5秒
// after it still converts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecondsToDurationsTest,
    ::testing::Values(
        ConvertCase{"OneTwoThree", "3723" S, "1" H "2" M "3" S},
        ConvertCase{"WholeHour", "3600" S, "1" H "0" M "0" S},
        ConvertCase{"UnderAMinute", "59" S, "0" H "0" M "59" S},
        ConvertCase{"Zero", "0" S, "0" H "0" M "0" S},
        ConvertCase{"LeadingZeros", "007" S, "0" H "0" M "7" S},
        ConvertCase{"ManyHours", "362439" S, "100" H "40" M "39" S},
        ConvertCase{"NumberInsideLongerNumberIsLeftAlone", "5" S " 15" S,
                    "0" H "0" M "5" S " 0" H "0" M "15" S},
        ConvertCase{"SameNumberTwiceConvertedOnceEach", "5" S " 5" S,
                    "0" H "0" M "5" S " 0" H "0" M "5" S},
        ConvertCase{"SameLongerNumberTwice", "75" S " 75" S, "0" H "1" M "15" S " 0" H "1" M "15" S},
        ConvertCase{"AmongText", "abc12" S "def", "abc0" H "0" M "12" S "def"},
        ConvertCase{"BareSecondStays", S " 5" S "\xD6\xD0" S, S " 0" H "0" M "5" S "\xD6\xD0" S},
        // Counted in 64 bits, never wrapped into another duration.
        ConvertCase{"PastThirtyTwoBits", "4294967296" S, "1193046" H "28" M "16" S},
        ConvertCase{"JustPastTheLargestInt", "2147483648" S, "596523" H "14" M "8" S},
        ConvertCase{"ElevenNines", "99999999999" S, "27777777" H "46" M "39" S},
        ConvertCase{"LargestOf64Bits", "9223372036854775807" S,
                    "2562047788015215" H "30" M "7" S},
        // Too long even for 64 bits: no duration, left as it stands.
        ConvertCase{"PastSixtyFourBits", "9223372036854775808" S " 5" S,
                    "9223372036854775808" S " 0" H "0" M "5" S},
        ConvertCase{"DigitTrailByteStaysWithItsCharacter", FOUR_BYTE "5" S,
                    FOUR_BYTE "0" H "0" M "5" S},
        ConvertCase{"TrailByteIsNoNumber", FOUR_BYTE S, FOUR_BYTE S},
        ConvertCase{"NoNumber", "abc", "abc"},
        // A long run of digits without 秒 once made the engine give up
        // part-way, so the 秒 after it stayed unconverted.
        ConvertCase{"LongDigitRunBetween", "5" S "\r\n" + std::string(15000, '1') + "\r\n7" S,
                    "0" H "0" M "5" S "\r\n" + std::string(15000, '1') + "\r\n0" H "0" M "7" S},
        ConvertCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes the inserted time predictable: every call returns the same moment.
class FixedClock final : public Clock {
public:
    // The six fields show up in the expected insert text in this order, with the minute and second
    // not zero-padded.
    DateTime Now() const override { return {2017, 10, 16, 13, 4, 35}; }
    std::uint32_t Milliseconds() const override { return 0; }
};

// command is run on a document holding text; modified is the IsModified value expected right after
// it.
struct CommandCase {
    const char* name;
    void (*command)(Document&);
    std::string text;
    std::string expected;
    bool modified;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Adapters that fit each command to the plain function pointer type of CommandCase.
void InsertFixedTime(Document& document) { InsertTime(document, FixedClock()); }
// The conversion result is dropped because the case checks only the document's text and modified
// flag.
void ToSeconds(Document& document) { (void)ConvertDurationsToSeconds(document); }
void ToDurations(Document& document) { (void)ConvertSecondsToDurations(document); }

// clipboard is declared before document because document is built with a reference to it, and
// members are constructed in declaration order.
class TimeCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
    MemoryClipboard clipboard;
    MemoryDocument document{clipboard};
};

// Every command has to be a single edit: one Undo brings back the text as it was before, including
// the case where nothing changed.
TEST_P(TimeCommandTest, OneEditThatOneUndoReverts) {
    const CommandCase& c = GetParam();
    // NothingToConvert expects the modified flag to be false, which relies on ResetText leaving
    // the document unmodified.
    document.ResetText(c.text);
    c.command(document);
    EXPECT_EQ(document.GetText(), c.expected);
    EXPECT_EQ(document.IsModified(), c.modified);
    document.Undo();
    EXPECT_EQ(document.GetText(), c.text);
}

// The time is appended at the very end with no separator, whether or not the text ends in a line
// break.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeCommandTest,
    ::testing::Values(
        CommandCase{"InsertTimeContinuesTheLastLine", InsertFixedTime, "abc",
                    "abc2017\xC4\xEA" "10\xD4\xC2" "16\xC8\xD5" "13" H "4" M "35" S, true},
        CommandCase{"InsertTimeAfterALineBreak", InsertFixedTime, "abc\r\n",
                    "abc\r\n2017\xC4\xEA" "10\xD4\xC2" "16\xC8\xD5" "13" H "4" M "35" S, true},
        CommandCase{"ToSeconds", ToSeconds, "x1" H "2" M "3" S, "x3723" S, true},
        CommandCase{"ToDurations", ToDurations, "x3723" S, "x1" H "2" M "3" S,
                    true},
        CommandCase{"NothingToConvert", ToDurations, "abc", "abc", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
