/*
 * Reads the length field as a number, refuses a length past the limit before any draw, and
 * otherwise returns RandomString of it.
 */
#include "generate/random_text.h"

namespace scribbet {

std::optional<AnsiText> GenerateRandomText(RandomSource& source, std::string_view lengthField,
                                           RandomKind kind, Pos limit) {
    const int length = TextToInt(lengthField);
    if (length > limit) return std::nullopt;
    return RandomString(source, length, kind);
}

}  // namespace scribbet
