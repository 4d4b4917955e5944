#pragma once
// The figures of the status bar: characters, 汉字 and line ends of a text.
#include <string_view>

#include "core/text_ops.h"

namespace scribbet {

struct DocumentCounts {
    Pos characters = 0;     // every character, each CR and LF included
    Pos hanzi = 0;          // CJK ideographs (basic block, extensions, compatibility)
    Pos lineEnds = 0;       // CR LF, a lone CR or a lone LF, each one
    Pos lineEndChars = 0;   // the CR and LF characters
    Pos utf16Units = 0;     // the text's length in UTF-16 code units
};

// Counts UTF-8 text in one pass without copying it. A byte that starts no
// valid sequence counts as one character, as the edit area shows it.
[[nodiscard]] DocumentCounts CountDocument(std::string_view utf8);

}  // namespace scribbet
