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
        // two UTF-16 units) and U+3007 〇 are 汉字; U+3400-1 (U+33FF ㏿) is none.
        CountCase{"IdeographBlocks", "\xE3\x90\x80\xE9\xBF\xBF\xEF\xA4\x80\xF0\xA0\x80\x80\xE3\x80\x87\xE3\x8F\xBF",
                  6, 5, 0, 0, 7},
        // A cut sequence and a stray continuation byte count a character a byte.
        CountCase{"BrokenBytes", "\xE4\xB8" "a\x80", 4, 0, 0, 0, 4}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Every way of cutting texts of line ends, 汉字 and broken bytes into
// pieces on character boundaries gives the whole text's counts.
TEST(PieceCounterTest, PiecesCountAsTheWholeText) {
    const std::string texts[] = {"a\r\nb\rc\nd\r\n", "\r\r\n\n\r", "中\r\n文\n\r汉𠀀\r", "\xE4\xB8" "a\x80\r\n",
                                 "", "no line end"};
    const auto same = [](const DocumentCounts& a, const DocumentCounts& b) {
        return a.characters == b.characters && a.hanzi == b.hanzi && a.lineEnds == b.lineEnds &&
               a.lineEndChars == b.lineEndChars && a.utf16Units == b.utf16Units &&
               a.crLfs == b.crLfs && a.lineFeeds == b.lineFeeds;
    };
    for (const std::string& text : texts) {
        const DocumentCounts whole = CountDocument(text);
        // Every pair of cuts before a byte that starts no sequence's tail.
        const auto boundary = [&](std::size_t at) {
            return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        };
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                if (!boundary(first) || !boundary(second)) continue;
                PieceCounter counter;
                counter.Add(std::string_view(text).substr(0, first));
                counter.Add(std::string_view(text).substr(first, second - first));
                counter.Add(std::string_view(text).substr(second));
                EXPECT_TRUE(same(counter.Counts(), whole)) << text << " cut at " << first << ", " << second;
            }
        }
    }
    // The kinds of line end, which the status bar names from them.
    const DocumentCounts kinds = CountDocument("a\r\nb\rc\nd\r\n");
    EXPECT_EQ(kinds.crLfs, 2);
    EXPECT_EQ(kinds.lineFeeds, 1);
}

bool SameCounts(const DocumentCounts& a, const DocumentCounts& b) {
    return a.characters == b.characters && a.hanzi == b.hanzi && a.lineEnds == b.lineEnds &&
           a.lineEndChars == b.lineEndChars && a.utf16Units == b.utf16Units && a.crLfs == b.crLfs &&
           a.lineFeeds == b.lineFeeds;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The byte-wise count of whole sequences agrees with the walk over the
// characters: for every code point, whatever place of the sixteen-byte
// blocks it stands at, with line ends between; and for broken bytes, which
// the walk counts a byte a character, anywhere in the text.
TEST(CountDocumentTest, CountsEveryCodePointAsTheWalkDoes) {
    std::string every;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        AppendUtf8(every, c);
        if (c % 97 == 0) every += "\r\n";
        if (c % 89 == 0) every += "\r";
        if (c % 83 == 0) every += "\n";
    }
    EXPECT_TRUE(SameCounts(CountDocument(every), CountByCharacters(every)));
    // The line ends and the 汉字 of the basic block and Extension A at every
    // alignment, a CR LF across each block end.
    std::string han;
    for (char32_t c = 0x3000; c <= 0x4F00; c += 3) {
        AppendUtf8(han, c);
        if (c % 7 == 0) han += "\r\n";
    }
    for (std::size_t start = 0; start < 40; ++start) {
        const std::string_view text = std::string_view(han).substr(start);
        EXPECT_TRUE(SameCounts(CountDocument(text), CountByCharacters(text))) << "from " << start;
    }
    const std::string broken[] = {"\xE4", "\xB8", "\xF0\xA0\x80", "\xC3", "\xFF", "\x80\x80", "\xE4\xB8"};
    for (std::size_t at = 0; at < 200; at += 7) {
        for (const std::string& bytes : broken) {
            std::string text = han.substr(0, 300);
            text.insert(at, bytes);
            EXPECT_TRUE(SameCounts(CountDocument(text), CountByCharacters(text))) << "broken at " << at;
            text = han.substr(0, at) + bytes;
            EXPECT_TRUE(SameCounts(CountDocument(text), CountByCharacters(text))) << "cut at " << at;
        }
    }
}

struct HanziCase {
    char32_t code;
    bool hanzi;
    const char* what;
};

void PrintTo(const HanziCase& c, std::ostream* out) { *out << c.what; }

class IsHanziTest : public ::testing::TestWithParam<HanziCase> {};

TEST_P(IsHanziTest, TellsTheCodePointsCountedAsHanzi) {
    EXPECT_EQ(IsHanzi(GetParam().code), GetParam().hanzi) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    CodePoints, IsHanziTest,
    ::testing::Values(HanziCase{0x4E2D, true, "U+4E2D 中"},
                      HanziCase{0x3400, true, "U+3400, Extension A's first"},
                      HanziCase{0x33FF, false, "U+33FF, just before Extension A"},
                      HanziCase{0x9FFF, true, "U+9FFF, the basic block's last"},
                      HanziCase{0x3007, true, "U+3007 〇, the Chinese zero"},
                      HanziCase{0x3006, false, "U+3006 〆, a mark"},
                      HanziCase{0x3001, false, "U+3001 、, punctuation"},
                      HanziCase{0xF900, true, "U+F900, a compatibility ideograph"},
                      HanziCase{0xFA6E, false, "U+FA6E, unassigned in the compatibility block"},
                      HanziCase{0x20000, true, "U+20000, Extension B's first"},
                      HanziCase{0x2A6E0, false, "U+2A6E0, unassigned after Extension B"},
                      HanziCase{0x2F800, true, "U+2F800, the compatibility supplement's first"},
                      HanziCase{0x31350, true, "U+31350, Extension H's first"},
                      HanziCase{0x17000, false, "U+17000, Tangut"},
                      HanziCase{0x1B170, false, "U+1B170, Nüshu"},
                      HanziCase{0xFF21, false, "U+FF21, a full-width A"}));

}  // namespace
}  // namespace scribbet
