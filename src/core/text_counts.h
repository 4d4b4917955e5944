#pragma once
// The figures of the status bar: characters, 汉字 and line ends of a text.
#include <string_view>

#include "core/text_ops.h"

namespace scribbet {

struct DocumentCounts {
    Pos characters = 0;     // every character, each CR and LF included
    Pos hanzi = 0;          // code points for which IsHanzi holds
    Pos lineEnds = 0;       // CR LF, a lone CR or a lone LF, each one
    Pos lineEndChars = 0;   // the CR and LF characters
    Pos utf16Units = 0;     // the text's length in UTF-16 code units
    Pos crLfs = 0;          // the line ends that are CR LF
    Pos lineFeeds = 0;      // the line ends that are a lone LF
};

// Whether a code point is a 汉字 as both the status bar and "字数统计" count
// them: an assigned CJK unified ideograph (the basic block and every
// extension), a CJK compatibility ideograph, or 〇 (U+3007), the zero that
// Chinese writes among the other numerals. Other scripts that Unicode calls
// ideographic (Tangut, Nüshu, Khitan) and the mark 〆 are no 汉字.
[[nodiscard]] bool IsHanzi(char32_t c);

// Counts UTF-8 text in one pass without copying it. A byte that starts no
// valid sequence counts as one character, as the edit area shows it.
[[nodiscard]] DocumentCounts CountDocument(std::string_view utf8);
// The same figures found character by character, the way CountDocument's
// byte-wise count of whole sequences must agree with.
[[nodiscard]] DocumentCounts CountByCharacters(std::string_view utf8);

// Counts a text given piece by piece, as a file is loaded, to the figures
// CountDocument gives for the whole: a CR ending one piece and an LF
// starting the next are one line end. Pieces must not cut a character.
class PieceCounter {
public:
    void Add(std::string_view utf8);
    // Adds a non-empty piece counted elsewhere (CountDocument), given its
    // first and last byte: pieces may be counted on several threads and
    // joined here in their order.
    void AddCounted(const DocumentCounts& piece, char first, char last);
    [[nodiscard]] const DocumentCounts& Counts() const { return m_counts; }

private:
    DocumentCounts m_counts;
    bool m_endsInCr = false;
};

}  // namespace scribbet
