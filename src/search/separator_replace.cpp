/*
 * Builds the literal search and replacement texts from separator rows and hands them to
 * BasicReplace, so every replace rule and the size limit come from there.
 */
#include "search/separator_replace.h"

#include "search/replace.h"

namespace scribbet {

AnsiText SeparatorRowText(const SeparatorRow& row, std::string_view separator) {
    // When the switch is off, before "ab" and after "c" join as "abc".
    return JoinText(row.before, row.withSeparator ? separator : std::string_view(), row.after);
}

std::optional<AnsiText> SeparatorReplace(std::string_view text, std::string_view separator,
                                         const SeparatorReplaceFields& fields, Pos limit) {
    return BasicReplace(text, SeparatorRowText(fields.search, separator),
                        SeparatorRowText(fields.replacement, separator), fields.caseSensitive,
                        limit);
}

}  // namespace scribbet
