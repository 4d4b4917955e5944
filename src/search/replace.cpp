#include "search/replace.h"

#include <algorithm>
#include <utility>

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

namespace scribbet {

BasicReplaceTool::BasicReplaceTool(AnsiText sought, AnsiText replacement, bool caseSensitive, Pos limit)
    : m_sought(std::move(sought)),
      m_replacement(std::move(replacement)),
      m_caseSensitive(caseSensitive),
      m_limit(limit) {}

bool BasicReplaceTool::InPieces() const { return m_sought.find('\n') == AnsiText::npos; }

std::optional<AnsiText> BasicReplaceTool::Change(std::string_view part) {
    const Pos length = TextLength(part);
    // Refused when the result so far would pass the limit and be longer than
    // the text so far; for the whole text in one part that is BasicReplace's
    // own rule.
    const Pos limit = std::max(m_limit - m_written, m_read - m_written + length);
    std::optional<AnsiText> replaced = BasicReplace(part, m_sought, m_replacement, m_caseSensitive, limit);
    if (replaced) {
        m_read += length;
        m_written += TextLength(*replaced);
    }
    return replaced;
}

bool BasicReplaceTool::Finish() { return m_written <= m_limit || m_written <= m_read; }

}  // namespace scribbet
