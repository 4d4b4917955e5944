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
    // The length of the longest start of `piece` (whole characters, more
    // text may follow) whose change does not depend on what follows it: by
    // default up to and with its last LF byte, which ends a character in
    // every parse and never splits a CR LF. 0 when no such place is in it.
    [[nodiscard]] virtual std::size_t CutAfter(std::string_view piece) const;
    // The change of one part; the whole text is one part too. Nothing when
    // the tool refuses the result (it would grow too long).
    [[nodiscard]] virtual std::optional<AnsiText> Change(std::string_view part) = 0;
    // After the last part: false when the whole result is refused after all.
    [[nodiscard]] virtual bool Finish() { return true; }
};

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
