#include "search/replace.h"

namespace scribbet {

std::optional<AnsiText> BasicReplace(std::string_view text, std::string_view sought,
                                     std::string_view replacement, bool caseSensitive, Pos limit) {
    const Pos length = TextLength(text);
    const Pos soughtLength = TextLength(sought);
    const Pos replacementLength = TextLength(replacement);
    // Only a replacement longer than what it replaces can grow the text, and
    // the occurrences are counted only when as many as could fit would pass
    // the limit: the usual replace searches once.
    if (soughtLength > 0 && replacementLength > soughtLength) {
        const Pos most = length / soughtLength;
        if (!ReplacementFits(length, most, most * soughtLength, replacementLength, limit)) {
            const Pos count = CountReplacements(text, sought, caseSensitive);
            if (!ReplacementFits(length, count, count * soughtLength, replacementLength, limit)) {
                return std::nullopt;
            }
        }
    }
    return ReplaceText(text, sought, replacement, caseSensitive);
}

}  // namespace scribbet
