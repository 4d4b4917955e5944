#pragma once
// Paragraph indentation and space deletion. Spaces are 0x20 and the
// full-width space A1 A1; tabs are not spaces. Paragraphs are the pieces of
// SplitText(text, CR LF).
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/piece_edit.h"
#include "core/text_ops.h"

namespace scribbet {

// Every paragraph, empty ones included, loses its leading spaces, gains
// `indentation` ASCII spaces (none when 0 or less) and ends with a line
// break. Nothing when the spaces would add more than kMaxGrowth.
[[nodiscard]] std::optional<AnsiText> IndentParagraphs(std::string_view text,
                                                       std::int32_t indentation);

enum class SpacePart {
    ParagraphStart,  // leading spaces of every paragraph
    ParagraphEnd,    // trailing spaces of every paragraph
    BothEnds,        // both
    Everywhere,      // every space, line breaks kept
};

// The spaces of `part` deleted. Per paragraph, every paragraph ends with a
// line break afterwards; Everywhere adds none.
[[nodiscard]] AnsiText DeleteSpaces(std::string_view text, SpacePart part);

// IndentParagraphs as a tool of the whole text, in parts of whole
// paragraphs. The paragraphs are counted over the parts, so a text whose
// spaces would pass the limit is refused at the part where they do.
class IndentTool final : public PieceTool {
public:
    explicit IndentTool(std::int32_t indentation) : m_indentation(indentation) {}
    [[nodiscard]] std::size_t CutAfter(std::string_view text, std::size_t fresh) const override {
        return CutAfterParagraph(text, fresh);
    }
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override;

private:
    std::int32_t m_indentation;
    Pos m_paragraphs = 0;
};

// DeleteSpaces as a tool of the whole text: in parts of whole paragraphs,
// or, for every space, of whole lines.
class DeleteSpacesTool final : public PieceTool {
public:
    explicit DeleteSpacesTool(SpacePart part) : m_part(part) {}
    [[nodiscard]] std::size_t CutAfter(std::string_view text, std::size_t fresh) const override {
        return m_part == SpacePart::Everywhere ? PieceTool::CutAfter(text, fresh)
                                               : CutAfterParagraph(text, fresh);
    }
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override {
        return DeleteSpaces(part, m_part);
    }

private:
    SpacePart m_part;
};

}  // namespace scribbet
