/*
 * Tests GenerateRandomText, which reads a number from the front of a length field and draws that
 * many characters of one kind from a RandomSource. Each source is built on a StoppedClock, so
 * every reseed is known and outputs can be fixed exactly. The cases pin exact texts from the clock
 * at 1000 and check the share of each character kind over 60000 draws. They also check that two
 * calls in one millisecond give different text, and that a length over the limit is refused before
 * the source reseeds.
 */
#include "generate/random_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "stopped_clock.h"

namespace scribbet {
namespace {

// field is the length text as typed; expected is the exact text the source gives from the clock at
// 1000.
struct LengthCase {
    const char* name;
    const char* field;
    RandomKind kind;
    const char* expected;
};

class RandomTextTest : public ::testing::TestWithParam<LengthCase> {};

// Every case builds its own clock and source, so each one starts from the same reseed at 1000 and
// draws the same raws.
TEST_P(RandomTextTest, ReadsTheLengthFieldAndDraws) {
    const LengthCase& c = GetParam();
    StoppedClock clock(1000);
    RandomSource source(clock);
    // For "Ten": 3304 % 10 = 4, 8221 % 10 = 1, 26849 % 10 = 9, 14038 % 10 = 8 give "4198". Cases
    // with length 4 stop there, and those read as zero or less give "".
    EXPECT_EQ(GenerateRandomText(source, c.field, c.kind), c.expected);
}

// From seed 1000 the raws are 3304, 8221, 26849, 14038, 1509, 6367, 7856,
// 21362, 6968, 10160 (state' = state * 214013 + 2531011 mod 2^32,
// raw = (state' >> 16) & 32767); a digit is 48 + raw % 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTextTest,
    ::testing::Values(
        LengthCase{"Ten", "10", RandomKind::Digits, "4198976280"},
        LengthCase{"FullWidthDigit", "\xA3\xB4", RandomKind::Digits, "4198"},  // ４
        LengthCase{"NumberThenText", "4abc", RandomKind::Digits, "4198"},
        // which 1 + 3304 % 3 = 2 -> 'r'; which 1 + 1509 % 3 = 1 -> 'X' (see the random tests).
        LengthCase{"Mixed", "2", RandomKind::Mixed, "rX"},
        LengthCase{"Empty", "", RandomKind::Digits, ""},
        LengthCase{"Zero", "0", RandomKind::Letters, ""},
        LengthCase{"Negative", "-4", RandomKind::Mixed, ""},
        LengthCase{"NotANumber", "abc", RandomKind::Digits, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected fraction of digits, capitals and small letters in the drawn text. The three add up
// to 1 because only letters and digits are drawn.
struct ShareCase {
    const char* name;
    RandomKind kind;
    double digits;
    double upper;
    double lower;
};

class RandomTextShareTest : public ::testing::TestWithParam<ShareCase> {};

// Each kind of character comes with its share; the bounds are far wider
// than the spread of 60000 draws.
TEST_P(RandomTextShareTest, CharactersComeInTheirShares) {
    const ShareCase& c = GetParam();
    // A fixed clock makes the 60000 characters the same on every run. A tolerance of 0.02 allows
    // 1200 characters either way.
    StoppedClock clock(987654);
    RandomSource source(clock);
    const AnsiText text = GenerateRandomText(source, "60000", c.kind).value();
    ASSERT_EQ(text.size(), 60000u);
    double digits = 0;
    double upper = 0;
    double lower = 0;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        // The ctype checks return any nonzero value for true, so each result is compared with 0 to
        // add exactly one.
        digits += std::isdigit(u) != 0;
        upper += std::isupper(u) != 0;
        lower += std::islower(u) != 0;
    }
    EXPECT_NEAR(digits / 60000, c.digits, 0.02);
    EXPECT_NEAR(upper / 60000, c.upper, 0.02);
    EXPECT_NEAR(lower / 60000, c.lower, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTextShareTest,
    ::testing::Values(ShareCase{"Digits", RandomKind::Digits, 1, 0, 0},
                      ShareCase{"Letters", RandomKind::Letters, 0, 0.5, 0.5},
                      ShareCase{"Mixed", RandomKind::Mixed, 1.0 / 3, 1.0 / 3, 1.0 / 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The clock never moves, so only the state the source keeps between calls can make the second text
// differ from the first.
TEST(RandomTextTest, PressesInTheSameMillisecondStartFromNewSeeds) {
    StoppedClock clock(1000);
    RandomSource source(clock);
    const AnsiText first = GenerateRandomText(source, "12", RandomKind::Mixed).value();
    const AnsiText second = GenerateRandomText(source, "12", RandomKind::Mixed).value();
    EXPECT_EQ(first.size(), 12u);
    EXPECT_NE(first, second);
}

// The largest length a field holds would be 2 GB of text: refused before a
// draw, so the source is as it was.
TEST(RandomTextTest, LengthPastTheLimitIsRefusedWithoutADraw) {
    StoppedClock clock(1000);
    RandomSource source(clock);
    EXPECT_EQ(GenerateRandomText(source, "2147483647", RandomKind::Digits), std::nullopt);
    // The last argument is the limit in characters: 11 is one over a limit of 10.
    EXPECT_EQ(GenerateRandomText(source, "11", RandomKind::Digits, 10), std::nullopt);
    // A counter of 0 shows that neither refused call reseeded the source.
    EXPECT_EQ(source.SeedingCounter(), 0u);
    // Exactly the limit is built. Because nothing was drawn before, the text equals the seed-1000
    // text of the "Ten" case.
    EXPECT_EQ(GenerateRandomText(source, "10", RandomKind::Digits, 10), "4198976280");
}

}  // namespace
}  // namespace scribbet
