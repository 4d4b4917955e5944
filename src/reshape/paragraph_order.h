#pragma once
// Sorting, de-duplicating, dropping, reversing and shuffling paragraphs.
// Paragraphs are the pieces of SplitText(text, CR LF); as in the other
// paragraph tools every paragraph of the result, the last one included, ends
// with a line break, and the empty text stays empty. Bytes that decode to no
// character (a lone lead byte too) stay in their paragraph unchanged: they
// compare by their byte values and are never dropped.
#include <cstdint>
#include <string_view>

#include "core/text_ops.h"

namespace scribbet {

class RandomSource;

enum class SortKey {
    Pinyin,     // Chinese collation by pinyin (ICU's "zh")
    Strokes,    // Chinese collation by stroke count (ICU's "zh@collation=stroke")
    CodePoint,  // Unicode code point order of the decoded text
    Number,     // the number at the paragraph's start; paragraphs without one last
    Length,     // the number of characters
};

// How two paragraphs are compared: for sorting and for telling duplicates.
struct ParagraphCompare {
    bool ignoreCase = false;   // A-Z, full-width, Greek and Cyrillic letters fold to lower case
    bool ignoreWidth = false;  // full-width ASCII forms and the full-width space count as ASCII
    bool trim = false;         // leading and trailing spaces (20 and A1 A1) do not count
};

struct SortOptions {
    SortKey key = SortKey::Pinyin;
    bool descending = false;
    bool unique = false;  // drop every paragraph equal to an earlier one, in the same pass
    ParagraphCompare compare;
};

// A tool's new text and the paragraphs it counted.
struct ParagraphResult {
    AnsiText text;
    Pos paragraphs = 0;  // in the result
    Pos removed = 0;     // dropped from the input
    // The pinyin or stroke order was asked for and ICU has no Chinese
    // collation: the text is empty and must not be written.
    bool noCollation = false;
};

// A stable sort: paragraphs that compare equal keep their order, also when
// descending. With `unique`, only the first of equal paragraphs (by the
// folded bytes of `compare`, not by collation) stays.
[[nodiscard]] ParagraphResult SortParagraphs(std::string_view text, const SortOptions& options);

enum class UniqueScope {
    Everywhere,  // the first of each paragraph stays, wherever the repeats stand
    Adjacent,    // only a paragraph equal to the one just before goes
};

// Drops repeated paragraphs, keeping the first and the order, in linear time
// (a hash set of the paragraphs). Takes the text by value to work in place.
[[nodiscard]] ParagraphResult UniqueParagraphs(AnsiText text, UniqueScope scope,
                                               const ParagraphCompare& compare);

// Drops the empty paragraphs, and with `blank` those of spaces (20, A1 A1)
// and tabs only.
[[nodiscard]] ParagraphResult RemoveEmptyParagraphs(AnsiText text, bool blank);

// The paragraphs in the opposite order.
[[nodiscard]] ParagraphResult ReverseParagraphs(std::string_view text);

// The paragraphs in an order drawn from `source`, which is reseeded first as
// every generator reseeds it.
[[nodiscard]] ParagraphResult ShuffleParagraphs(std::string_view text, RandomSource& source);

}  // namespace scribbet
