#include "core/piece_edit.h"

#include <algorithm>

#include "core/code_page.h"

namespace scribbet {

namespace {

// Whether byte `at` of `text` starts a character, `text` starting at one.
// A byte below 0x80 ends a character in every parse (it is one, or a lead
// byte's second), so only the run of high bytes just before `at` counts:
// they pair from its start, and an odd run leaves a lead byte waiting.
bool StartsCharacter(std::string_view text, std::size_t at) {
    std::size_t run = 0;
    while (run < at && static_cast<unsigned char>(text[at - run - 1]) >= 0x80) ++run;
    return run % 2 == 0;
}

// The last CR LF in `text` that ends before `end` and starts at `lowest` or
// later, whose CR starts a character; npos when there is none.
std::size_t LastLineBreak(std::string_view text, std::size_t end, std::size_t lowest) {
    // Searched from `lowest` only: what lies before it was searched before.
    const std::string_view searched = text.substr(lowest);
    while (end >= lowest + 2) {
        const std::size_t found = searched.rfind("\r\n", end - 2 - lowest);
        if (found == std::string_view::npos) return found;
        const std::size_t at = lowest + found;
        if (StartsCharacter(text, at)) return at;
        end = at + 1;  // the CR is a second byte: look before it
    }
    return std::string_view::npos;
}

// Where a CR LF that ends in the fresh bytes may start.
std::size_t LowestFreshBreak(std::string_view text, std::size_t fresh) {
    return text.size() - std::min(text.size(), fresh + 1);
}

}  // namespace

std::size_t CutAfterParagraph(std::string_view text, std::size_t fresh) {
    const std::size_t at = LastLineBreak(text, text.size(), LowestFreshBreak(text, fresh));
    return at == std::string_view::npos ? 0 : at + 2;
}

std::size_t CutBeforeLineBreaks(std::string_view text, std::size_t fresh) {
    const std::size_t lowest = LowestFreshBreak(text, fresh);
    std::size_t end = text.size();
    while (true) {
        const std::size_t at = LastLineBreak(text, end, lowest);
        if (at == std::string_view::npos || at == 0) return 0;
        // What came before may be a line break only when it ends in CR or
        // LF; anything else is some other character, and the run starts here.
        const char before = text[at - 1];
        if (before != '\n' && before != '\r') return at;
        end = at + 1;
    }
}

std::size_t PieceTool::CutAfter(std::string_view text, std::size_t fresh) const {
    const std::size_t from = text.size() - std::min(text.size(), fresh);
    const std::size_t lineFeed = text.substr(from).rfind('\n');
    return lineFeed == std::string_view::npos ? 0 : from + lineFeed + 1;
}

PieceEditOutcome EditInPieces(TextReader& reader, PieceTool& tool, TextLoad& load, Progress& progress,
                              std::size_t partBytes) {
    bool changed = false;
    AnsiText pending;  // read, not yet changed: always whole characters
    AnsiText piece;
    std::size_t fresh = 0;  // the bytes at the end of pending not yet searched for a cut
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
        pending += piece;
        fresh += piece.size();
        if (pending.size() < partBytes) continue;
        const std::size_t cut = tool.CutAfter(pending, fresh);
        fresh = 0;
        if (cut == 0) continue;
        if (const auto failed = changePart(cut)) return *failed;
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
