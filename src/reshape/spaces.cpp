/*
 * EachParagraph is the shared builder: it walks the CR LF pieces and writes, for each one, the
 * pad, the trimmed paragraph and a line break. Indentation counts the paragraphs first and refuses
 * when the added spaces would pass kMaxGrowth. DeleteSpaces picks a trim function for each part,
 * or uses RemoveSpaces for every space.
 */
#include "reshape/spaces.h"

#include "reshape/growth_limit.h"
#include "reshape/line_breaks.h"
#include "reshape/split_text.h"

namespace scribbet {
namespace {

using Trim = AnsiText (*)(std::string_view);

// Each paragraph as `trim` leaves it, after `pad` and before a line break.
AnsiText EachParagraph(std::string_view text, Pos paragraphs, std::string_view pad, Trim trim) {
    const std::string_view lineBreak = kLineBreak;
    AnsiText out;
    out.reserve(text.size() + static_cast<std::size_t>(paragraphs) * pad.size() + lineBreak.size());
    ForEachPiece(text, lineBreak, [&](std::string_view paragraph) {
        out.append(pad);
        out.append(trim(paragraph));
        out.append(lineBreak);
    });
    return out;
}

Pos CountParagraphs(std::string_view text) {
    Pos count = 0;
    ForEachPiece(text, kLineBreak, [&count](std::string_view) { ++count; });
    return count;
}

}  // namespace

std::optional<AnsiText> IndentParagraphs(std::string_view text, std::int32_t indentation) {
    // With no indentation nothing grows, so no count or limit check is needed; each paragraph only
    // loses its leading spaces.
    if (indentation <= 0) return EachParagraph(text, 0, {}, TrimStart);
    const Pos paragraphs = CountParagraphs(text);
    if (paragraphs == 0) return AnsiText();
    // Dividing avoids computing the product: for 4 paragraphs at indentation 3 the test is 3 >
    // kMaxGrowth / 4, not 12 > kMaxGrowth.
    if (indentation > kMaxGrowth / paragraphs) return std::nullopt;
    return EachParagraph(text, paragraphs, SpaceText(indentation), TrimStart);
}

std::optional<AnsiText> IndentTool::Change(std::string_view part) {
    if (m_indentation <= 0) return EachParagraph(part, 0, {}, TrimStart);
    const Pos paragraphs = CountParagraphs(part);
    // The running total covers every part so far, so the part that brings the total over the limit
    // is the one refused.
    m_paragraphs += paragraphs;
    if (m_paragraphs > 0 && m_indentation > kMaxGrowth / m_paragraphs) return std::nullopt;
    // The limit is checked before this, so a part without paragraphs still returns empty only
    // after the check.
    if (paragraphs == 0) return AnsiText();
    return EachParagraph(part, paragraphs, SpaceText(m_indentation), TrimStart);
}

AnsiText DeleteSpaces(std::string_view text, SpacePart part) {
    // The starting value only matters when no case matches.
    Trim trim = TrimBoth;
    switch (part) {
        // Everywhere skips the per-paragraph walk, so it adds no line breaks.
        case SpacePart::Everywhere: return RemoveSpaces(text);
        case SpacePart::ParagraphStart: trim = TrimStart; break;
        case SpacePart::ParagraphEnd: trim = TrimEnd; break;
        case SpacePart::BothEnds: trim = TrimBoth; break;
    }
    return EachParagraph(text, 0, {}, trim);
}

}  // namespace scribbet
