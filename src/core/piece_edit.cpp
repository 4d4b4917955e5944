#include "core/piece_edit.h"

#include "core/code_page.h"

namespace scribbet {

std::size_t PieceTool::CutAfter(std::string_view piece) const {
    const std::size_t lineFeed = piece.rfind('\n');
    return lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
}

PieceEditOutcome EditInPieces(TextReader& reader, PieceTool& tool, TextLoad& load, Progress& progress,
                              std::size_t partBytes) {
    bool changed = false;
    AnsiText pending;  // read, not yet changed: always whole characters
    AnsiText piece;
    // Changes pending[0, end) and writes it out.
    const auto changePart = [&](std::size_t end) -> std::optional<PieceEditOutcome> {
        const std::string_view part = std::string_view(pending).substr(0, end);
        std::optional<AnsiText> result = tool.Change(part);
        if (!result) return PieceEditOutcome::Refused;
        if (*result != part) changed = true;
        if (!load.Append(DecodeAnsi(*result))) return PieceEditOutcome::NoRoom;
        pending.erase(0, end);
        return std::nullopt;
    };
    while (true) {
        if (progress.StopRequested()) return PieceEditOutcome::Stopped;
        if (!reader.Next(piece)) break;
        // Only the new piece is searched for a cut, so that a long line
        // read in many pieces is not searched again and again.
        const std::size_t before = pending.size();
        pending += piece;
        if (pending.size() < partBytes) continue;
        const std::size_t cut = tool.CutAfter(piece);
        if (cut == 0) continue;
        if (const auto failed = changePart(before + cut)) return *failed;
        progress.Report(reader.Fraction());
    }
    if (!pending.empty()) {
        if (const auto failed = changePart(pending.size())) return *failed;
    }
    if (!tool.Finish()) return PieceEditOutcome::Refused;
    progress.Report(1.0);
    return changed ? PieceEditOutcome::Changed : PieceEditOutcome::Unchanged;
}

bool AppendAnsiInPieces(std::string_view text, TextLoad& load, std::size_t pieceBytes) {
    while (!text.empty()) {
        std::size_t end = text.size();
        if (end > pieceBytes) {
            // After a LF a character always starts; a line longer than the
            // piece goes whole.
            const std::size_t lineFeed = text.find('\n', pieceBytes - 1);
            if (lineFeed != std::string_view::npos) end = lineFeed + 1;
        }
        if (!load.Append(DecodeAnsi(text.substr(0, end)))) return false;
        text.remove_prefix(end);
    }
    return true;
}

}  // namespace scribbet
