#include "core/text_counts.h"

#include <gtest/gtest.h>

namespace scribbet {
namespace {

struct CountCase {
    const char* name;
    const char* utf8;
    Pos characters, hanzi, lineEnds, lineEndChars, utf16Units;
};

class CountDocumentTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountDocumentTest, Counts) {
    const CountCase& c = GetParam();
    const DocumentCounts counts = CountDocument(c.utf8);
    EXPECT_EQ(counts.characters, c.characters);
    EXPECT_EQ(counts.hanzi, c.hanzi);
    EXPECT_EQ(counts.lineEnds, c.lineEnds);
    EXPECT_EQ(counts.lineEndChars, c.lineEndChars);
    EXPECT_EQ(counts.utf16Units, c.utf16Units);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CountDocumentTest,
    ::testing::Values(
        CountCase{"Empty", "", 0, 0, 0, 0, 0},
        CountCase{"Ascii", "abc d", 5, 0, 0, 0, 5},
        // CR LF is one line end of two characters; lone CR and LF one each.
        CountCase{"LineEnds", "a\r\nb\rc\nd\r\n", 10, 0, 4, 6, 10},
        // 中文 and full-width punctuation (，。 are not 汉字).
        CountCase{"ChineseAndPunctuation", "中文，好。", 5, 3, 0, 0, 5},
        // U+3400 (Extension A first), U+9FFF, U+F900 (compatibility), U+20000 (Extension B,
        // two UTF-16 units); U+3007 〇 and U+3400-1 (U+33FF ㏿) are no ideographs.
        CountCase{"IdeographBlocks", "\xE3\x90\x80\xE9\xBF\xBF\xEF\xA4\x80\xF0\xA0\x80\x80\xE3\x80\x87\xE3\x8F\xBF",
                  6, 4, 0, 0, 7},
        // A cut sequence and a stray continuation byte count a character a byte.
        CountCase{"BrokenBytes", "\xE4\xB8" "a\x80", 4, 0, 0, 0, 4}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
