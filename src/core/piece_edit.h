#pragma once
// A tool's change of the whole text made a piece at a time: the text is read
// in pieces, each changed on its own and written into the new text at once,
// so that neither the whole text nor the whole result is ever held. Only
// tools whose change of a piece is the change of the same bytes within the
// whole text work this way (case and width, a replace that finds no line
// break); the others change the whole text and write it in pieces.
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/document.h"
#include "core/progress.h"
#include "core/text_ops.h"

namespace scribbet {

class PieceTool {
public:
    virtual ~PieceTool() = default;
    // Whether the change may go part by part at all; when not, the tool
    // changes the whole text and only its writing goes in pieces.
    [[nodiscard]] virtual bool InPieces() const { return true; }
    // The length of the longest start of `text` (whole characters, more
    // text may follow) whose change does not depend on what follows it, or
    // 0 when there is none. `text` is what is read and not yet changed and
    // starts at a character start; only places that `fresh`, its last bytes
    // read since the last call, could have made are looked for, so that a
    // long line read in many pieces is not searched again and again. By
    // default up to and with the last LF byte, which ends a character in
    // every parse and never splits a CR LF.
    [[nodiscard]] virtual std::size_t CutAfter(std::string_view text, std::size_t fresh) const;
    // The change of one part; the whole text is one part too. Nothing when
    // the tool refuses the result (it would grow too long).
    [[nodiscard]] virtual std::optional<AnsiText> Change(std::string_view part) = 0;
    // After the last part: false when the whole result is refused after all.
    [[nodiscard]] virtual bool Finish() { return true; }
};

// Cuts for tools that look at whole paragraphs (the pieces between CR LF
// pairs that start at a character start) or at runs of line breaks, as
// PieceTool::CutAfter finds them.
//
// After the LF of the last CR LF that is a line break: every paragraph
// before the cut is whole and the next one starts at it.
[[nodiscard]] std::size_t CutAfterParagraph(std::string_view text, std::size_t fresh);
// Before the last line break (at a character start) that follows a
// character which is no line break: a run of line breaks never spans the
// cut, and the text before it does not end in one.
[[nodiscard]] std::size_t CutBeforeLineBreaks(std::string_view text, std::size_t fresh);

enum class PieceEditOutcome {
    Changed,    // the new text is whole in the load
    Unchanged,  // every part came out as it went in: nothing to write
    Refused,    // the tool refused the result
    NoRoom,     // the new text did not fit
    Stopped,    // asked to stop
};

// Reads the text from `reader`, changes it part by part with `tool` and
// appends each changed part's UTF-8 to `load`. The parts are cut where the
// tool allows it, after at least `partBytes` when the text allows it.
[[nodiscard]] PieceEditOutcome EditInPieces(TextReader& reader, PieceTool& tool, TextLoad& load,
                                            Progress& progress, std::size_t partBytes);

// Appends the UTF-8 of document bytes `text` to `load` in pieces of about
// `pieceBytes` (whole lines, so no character is cut): no whole UTF-8 copy.
[[nodiscard]] bool AppendAnsiInPieces(std::string_view text, TextLoad& load, std::size_t pieceBytes);

}  // namespace scribbet
