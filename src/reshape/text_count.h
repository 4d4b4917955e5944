#pragma once
// The figures of "字数统计": what Chinese writers count in a text.
#include <array>
#include <string>
#include <string_view>

#include "core/text_ops.h"

namespace scribbet {

struct TextCounts {
    Pos hanzi = 0;        // code points for which IsHanzi holds, as in the status bar
    Pos punctuation = 0;  // punctuation outside ASCII: ，。、；：？！“”《》…— and the like
    Pos letters = 0;      // Latin, Greek and Cyrillic letters, half- and full-width
    Pos digits = 0;       // decimal digits, half- and full-width
    Pos spaces = 0;       // space, tab, full-width space and other white space but CR and LF
    Pos paragraphs = 0;   // the pieces of SplitText(text, CR LF)
    Pos nonEmptyParagraphs = 0;  // paragraphs holding more than spaces and tabs
    Pos bytes = 0;        // the document bytes
};

// Counts the text character by character, as GB18030 decodes it; bytes that
// decode to no character count only as bytes.
[[nodiscard]] TextCounts CountText(std::string_view text);

// The figures with their names, in the order the window and scribbet-tool
// show them; the names are UTF-8.
struct CountFigure {
    const char* name;
    Pos value;
};
[[nodiscard]] std::array<CountFigure, 8> CountFigures(const TextCounts& counts);

// One figure a line, "name<TAB>value", UTF-8.
[[nodiscard]] std::string CountReport(const TextCounts& counts);

}  // namespace scribbet
