// The find of the edit area's buffer gives the places a plain byte-by-byte
// search gives, wherever the word stands against the blocks the search
// compares at once, forwards and backwards, with case kept and ignored.
#include "core/byte_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace scribbet {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool Same(std::string_view a, std::string_view b, bool ignoreCase) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ignoreCase ? Fold(a[i]) != Fold(b[i]) : a[i] != b[i]) return false;
    }
    return true;
}

std::size_t PlainForward(std::string_view text, std::string_view sought, std::size_t from, bool ignoreCase) {
    for (std::size_t at = from; at + sought.size() <= text.size(); ++at) {
        if (Same(text.substr(at, sought.size()), sought, ignoreCase)) return at;
    }
    return std::string_view::npos;
}

std::size_t PlainBackward(std::string_view text, std::string_view sought, std::size_t before, bool ignoreCase) {
    before = std::min(before, text.size());
    for (std::size_t end = before; end >= sought.size(); --end) {
        if (Same(text.substr(end - sought.size(), sought.size()), sought, ignoreCase)) return end - sought.size();
    }
    return std::string_view::npos;
}

// Lines of the installed coreutils catalogue in Chinese (UTF-8): real text
// whose words recur, with ASCII of both cases among the characters.
std::string InstalledText() {
    std::ifstream in("/usr/share/locale/zh_CN/LC_MESSAGES/coreutils.mo", std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    data.resize(std::min<std::size_t>(data.size(), 20000));
    return data;
}

TEST(ByteSearchTest, FindsWhatAPlainSearchFindsFromEveryPlace) {
    const std::string text = InstalledText();
    if (text.size() < 5000) GTEST_SKIP() << "no Chinese catalogue installed";
    std::mt19937 random(11);
    // Words of the text itself (1 to 9 bytes, from anywhere, in the case of
    // the text or flipped), and words that stand nowhere.
    std::vector<std::string> words{"\xE6\x96\x87\xE4\xBB\xB6", "FILE", "file", "e", "\xE7",
                                   "zzzqzz", "\xE4\xB8\x8D\xE5\x9C\xA8\xE6\x96\x87\xE4\xB8\xAD"};
    for (int i = 0; i < 60; ++i) {
        const std::size_t length = 1 + random() % 9;
        std::string word = text.substr(random() % (text.size() - length), length);
        if (i % 2 == 0) {
            for (char& c : word) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        }
        words.push_back(word);
    }
    for (const std::string& word : words) {
        for (const bool ignoreCase : {false, true}) {
            // Every start and end near the blocks of the first 100 bytes, then
            // scattered places: what lies just before or after a place matters.
            for (std::size_t place = 0; place < text.size(); place += place < 100 ? 1 : 1 + random() % 700) {
                EXPECT_EQ(FindBytesForward(text, word, place, ignoreCase),
                          PlainForward(text, word, place, ignoreCase))
                    << "forward from " << place << " for " << word << " case " << !ignoreCase;
                const std::size_t before = text.size() - place;
                EXPECT_EQ(FindBytesBackward(text, word, before, ignoreCase),
                          PlainBackward(text, word, before, ignoreCase))
                    << "backward before " << before << " for " << word << " case " << !ignoreCase;
            }
        }
    }
}

TEST(ByteSearchTest, EdgesOfTheText) {
    const std::string text = "ab\xB0\xA1" "Ab" + std::string(40, 'x') + "aB";
    EXPECT_EQ(FindBytesForward(text, "", 0, false), std::string_view::npos);
    EXPECT_EQ(FindBytesForward(text, "aB", 0, false), text.size() - 2);
    EXPECT_EQ(FindBytesForward(text, "aB", 0, true), 0u);
    EXPECT_EQ(FindBytesForward(text, "aB", text.size() - 1, true), std::string_view::npos);
    EXPECT_EQ(FindBytesForward(text, "aB", text.size() + 5, true), std::string_view::npos);
    EXPECT_EQ(FindBytesForward(text, text + "x", 0, false), std::string_view::npos);
    EXPECT_EQ(FindBytesBackward(text, "ab", text.size(), true), text.size() - 2);
    EXPECT_EQ(FindBytesBackward(text, "ab", text.size() - 1, true), 4u);
    EXPECT_EQ(FindBytesBackward(text, "ab", text.size() + 9, false), 0u);
    EXPECT_EQ(FindBytesBackward(text, "ab", 1, true), std::string_view::npos);
    // Only ASCII letters are folded: a high byte with the case bit is another byte.
    EXPECT_EQ(FindBytesForward(text, "\x90\x81", 0, true), std::string_view::npos);
    EXPECT_EQ(FindBytesForward(text, "\xB0\xA1", 0, true), 2u);
    // The case bit of a non-letter matters: '@' is no 'a'.
    EXPECT_EQ(FindBytesForward(std::string(20, '@') + "A", "a", 0, true), 20u);
    EXPECT_EQ(FindBytesBackward("a" + std::string(20, '@'), "A", 21, true), 0u);
}

}  // namespace
}  // namespace scribbet
