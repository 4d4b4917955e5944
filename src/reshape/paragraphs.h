#pragma once
// Deleting or keeping the paragraphs that a list of numbers names.
// Paragraphs are the elements of SplitText(text, CR LF), numbered from 1.
#include <optional>
#include <string_view>

#include "core/text_ops.h"

namespace scribbet {

enum class ParagraphChoice {
    Delete,  // the named paragraphs go
    Keep,    // only the named paragraphs stay
};

// `numbers` is cut at ASCII commas and each element read with TextToInt, so
// an element without digits (or 0, or past the last paragraph) names none;
// repeats and order do not matter. The kept paragraphs stay in document
// order, each followed by CR LF unless it is the document's last paragraph.
[[nodiscard]] AnsiText SelectParagraphs(std::string_view text, std::string_view numbers,
                                        ParagraphChoice choice);

// The first element of the list whose number lies outside the 32-bit range
// (TextToIntChecked), which would otherwise wrap into another paragraph's
// number; nothing when every element is in range.
[[nodiscard]] std::optional<AnsiText> ParagraphNumberOutOfRange(std::string_view numbers);

}  // namespace scribbet
