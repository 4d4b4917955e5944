#include "reshape/text_count.h"

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "core/text_counts.h"

namespace scribbet {
namespace {

void ExpectCounts(const TextCounts& c, Pos hanzi, Pos punctuation, Pos letters, Pos digits, Pos spaces,
                  Pos paragraphs, Pos nonEmpty, Pos bytes) {
    EXPECT_EQ(c.hanzi, hanzi);
    EXPECT_EQ(c.punctuation, punctuation);
    EXPECT_EQ(c.letters, letters);
    EXPECT_EQ(c.digits, digits);
    EXPECT_EQ(c.spaces, spaces);
    EXPECT_EQ(c.paragraphs, paragraphs);
    EXPECT_EQ(c.nonEmptyParagraphs, nonEmpty);
    EXPECT_EQ(c.bytes, bytes);
}

// Counted by hand: 第 章 世 界 你 好 are six 汉字; ， ！ “ ” 。 five marks
// (the ASCII '.' is none); Hello and ＡＢ seven letters; 1 １ ２ three
// digits; the full-width space, the space and the tab three spaces; four
// paragraphs, the empty one and the one of a space and a tab not counting
// as non-empty; 29 + 2 + 2 + 4 + 10 bytes.
TEST(CountTextTest, FiguresOfAParagraphCountedByHand) {
    const AnsiText text = EncodeAnsi("第1章　Hello，世界！ＡＢ１２.\r\n\r\n \t\r\n“你好”。");
    ExpectCounts(CountText(text), 6, 5, 7, 3, 3, 4, 2, 47);
}

TEST(CountTextTest, BytesThatAreNoCharacterCountOnlyAsBytes) {
    // 81 20: no character; a lone lead byte at the end; 81 0D: a trail byte CR.
    ExpectCounts(CountText("a\x81\x20\r\n\x81\r\n\x81"), 0, 0, 1, 0, 0, 2, 2, 9);
    ExpectCounts(CountText(""), 0, 0, 0, 0, 0, 0, 0, 0);
}

TEST(CountTextTest, GreekCyrillicAndIdeographicZero) {
    ExpectCounts(CountText(EncodeAnsi("αЖ〇…—")), 1, 2, 2, 0, 0, 1, 1, 10);
}

// The status bar and this window show the same 汉字 figure for the same
// text, the edges of the blocks and the characters GBK cannot hold included.
TEST(CountTextTest, CountsTheHanziTheStatusBarCounts) {
    const std::string utf8 =
        "二〇二六年〆中文，\xE3\x90\x80\xEF\xA4\x80\xF0\xA0\x80\x80\xF0\xB1\x8D\x90"
        "\xF0\x97\x80\x80\xF0\xAA\x9B\xA0\xEF\xA9\xAE";  // 㐀 豈 𠀀 U+31350, Tangut, two unassigned
    const TextCounts counts = CountText(EncodeAnsi(utf8));
    EXPECT_EQ(counts.hanzi, CountDocument(utf8).hanzi);
    EXPECT_EQ(counts.hanzi, 11);
}

TEST(CountTextTest, ReportNamesEveryFigureOnItsLine) {
    EXPECT_EQ(CountReport(CountText(EncodeAnsi("中，a1 "))),
              "汉字\t1\n标点\t1\n字母\t1\n数字\t1\n空白\t1\n段落\t1\n非空段落\t1\n字节\t7\n");
}

}  // namespace
}  // namespace scribbet
