#pragma once
// Replacing every occurrence of a literal text in one step.
#include <optional>
#include <string_view>

#include "core/limits.h"
#include "core/piece_edit.h"
#include "core/text_ops.h"

namespace scribbet {

// Every occurrence of sought that begins at a character start, left to right
// and without overlapping, replaced by replacement as typed; what a
// replacement inserts is never searched again. Without caseSensitive the
// ASCII letters are folded, byte by byte over the span. An empty sought text
// leaves the text as it is. Nothing when the result would pass `limit` (and
// be longer than the text): a long replacement of a short text found many
// times is refused before any of it is built.
[[nodiscard]] std::optional<AnsiText> BasicReplace(std::string_view text, std::string_view sought,
                                                   std::string_view replacement,
                                                   bool caseSensitive,
                                                   Pos limit = kMaxResultBytes);

// BasicReplace as a tool of the whole text. A sought text without a LF byte
// never spans one, so the text goes in parts cut after line feeds; one with
// a LF needs the whole text. The limit holds for the whole result as for
// BasicReplace: a part is refused as soon as the result so far passes the
// limit and is longer than the text so far (a replacement that grows does so
// in every part, so the whole would be refused too), and Finish refuses a
// whole result that passed it in parts that did not grow.
class BasicReplaceTool final : public PieceTool {
public:
    BasicReplaceTool(AnsiText sought, AnsiText replacement, bool caseSensitive,
                     Pos limit = kMaxResultBytes);
    [[nodiscard]] bool InPieces() const override;
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override;
    [[nodiscard]] bool Finish() override;

private:
    AnsiText m_sought;
    AnsiText m_replacement;
    bool m_caseSensitive;
    Pos m_limit;
    Pos m_read = 0;
    Pos m_written = 0;
};

}  // namespace scribbet
