/*
 * SelectParagraphs marks each named number in a table of flags, then walks the paragraphs twice:
 * once to total the bytes it keeps, so the result is reserved exactly, and once to append them.
 * ParagraphNumberOutOfRange walks the same comma list with TextToIntChecked.
 */
#include "reshape/paragraphs.h"

#include <vector>

namespace scribbet {

AnsiText SelectParagraphs(std::string_view text, std::string_view numbers,
                          ParagraphChoice choice) {
    const TextList paragraphs = SplitText(text, "\r\n");
    const Pos count = static_cast<Pos>(paragraphs.size());

    // One mark per paragraph, so that the list is read once however many
    // paragraphs there are.
    std::vector<bool> named(static_cast<std::size_t>(count) + 1, false);
    for (const AnsiText& element : SplitText(numbers, ",")) {
        const Pos number = TextToInt(element);
        // With 4 paragraphs, the list "0,3,9" marks only paragraph 3; the other elements are
        // ignored.
        if (number >= 1 && number <= count) named[static_cast<std::size_t>(number)] = true;
    }

    const auto kept = [&](Pos i) {
        // A mark equal to (choice is Keep) keeps the paragraph: Delete keeps the unmarked ones,
        // Keep the marked ones.
        return named[static_cast<std::size_t>(i)] == (choice == ParagraphChoice::Keep);
    };
    const auto paragraph = [&](Pos i) -> const AnsiText& {
        return paragraphs[static_cast<std::size_t>(i - 1)];
    };
    std::size_t bytes = 0;
    for (Pos i = 1; i <= count; ++i) {
        // For "ab", "c", "de" with paragraph 3 deleted, the total is 2+2 plus 1+2 = 7 bytes,
        // "ab\r\nc\r\n": a break follows every paragraph except the text's last.
        if (kept(i)) bytes += paragraph(i).size() + (i < count ? 2 : 0);
    }
    AnsiText out;
    out.reserve(bytes);
    for (Pos i = 1; i <= count; ++i) {
        if (!kept(i)) continue;
        out.append(paragraph(i));
        if (i < count) out.append("\r\n");
    }
    return out;
}

std::optional<AnsiText> ParagraphNumberOutOfRange(std::string_view numbers) {
    for (AnsiText& element : SplitText(numbers, ",")) {
        // The element is moved out of the temporary list rather than copied.
        if (!TextToIntChecked(element)) return std::move(element);
    }
    return std::nullopt;
}

}  // namespace scribbet
