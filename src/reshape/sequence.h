#pragma once
// Numbered lines and paragraph affixes. An affix is the left text, the
// running number (while it is switched on) and the right text; the number of
// line or paragraph i (from 1) is the start number + i - 1, computed beyond
// the 32-bit range so that it never wraps.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/limits.h"
#include "core/piece_edit.h"
#include "core/text_ops.h"

namespace scribbet {

// What the three operations of the numbered-lines window do. The values are
// those of the shared tool mode that the menu sets before opening it.
enum class SequenceMode {
    NumberedLines = 1,   // generate the lines
    ParagraphStart = 2,  // insert the affix before every paragraph
    ParagraphEnd = 3,    // insert the affix after every paragraph
};

// The operation of a tool mode, or none for a mode the window does not know.
[[nodiscard]] std::optional<SequenceMode> SequenceModeOf(int toolMode);

// The affix fields as typed: texts are used as they are, spaces included.
struct Affix {
    AnsiText left;
    bool numbered = true;  // the running number stands between left and right
    AnsiText startNumber;  // read with TextToInt: no digits give 0
    AnsiText right;
};

// TextToInt(lineCount) lines, line i being affix(i) + CR LF; the empty text
// for a count of 0 or less. Nothing when the text would exceed `limit` bytes.
[[nodiscard]] std::optional<AnsiText> NumberedLines(const Affix& affix, std::string_view lineCount,
                                                    Pos limit = kMaxResultBytes);

// Every paragraph (the elements of SplitText(text, CR LF)) with affix(i)
// before it, each followed by CR LF, the last one included; the empty text
// stays empty. Nothing when the text would exceed `limit` bytes.
[[nodiscard]] std::optional<AnsiText> InsertAtParagraphStart(std::string_view text,
                                                             const Affix& affix,
                                                             Pos limit = kMaxResultBytes);
// The same with affix(i) after paragraph i, before its CR LF.
[[nodiscard]] std::optional<AnsiText> InsertAtParagraphEnd(std::string_view text,
                                                           const Affix& affix,
                                                           Pos limit = kMaxResultBytes);

// InsertAtParagraphStart (or End) as a tool of the whole text, in parts of
// whole paragraphs. The paragraphs and the result's bytes are counted over
// the parts, so the numbers run on and the limit holds for the whole result.
class AffixTool final : public PieceTool {
public:
    AffixTool(Affix affix, bool atStart, Pos limit = kMaxResultBytes)
        : m_affix(std::move(affix)), m_atStart(atStart), m_limit(limit) {}
    [[nodiscard]] std::size_t CutAfter(std::string_view text, std::size_t fresh) const override {
        return CutAfterParagraph(text, fresh);
    }
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override;

private:
    Affix m_affix;
    bool m_atStart;
    Pos m_limit;
    Pos m_done = 0;     // paragraphs so far
    Pos m_written = 0;  // bytes of result so far
};

}  // namespace scribbet
