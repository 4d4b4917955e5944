/*
 * Runs a tool over the whole document text in a progress window, down one of two paths. If the
 * tool does not work in pieces, or the document gives no TextLoad, a copy of the text goes to
 * RunLong's worker and the result is written back with SetText. Otherwise a worker reads the
 * document through a TextReader, EditInPieces writes into the load, and EndReplace installs it.
 * The shared Editing record carries the outcome from the worker back to this thread.
 */
#include "platform/text_tool_run.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/long_work.h"

namespace scribbet {

namespace {

// 1 << 20 is 1048576 bytes; each run captures the value when it starts, so SetTextToolPartBytes
// affects only later runs.
std::size_t g_partBytes = std::size_t{1} << 20;

}  // namespace

std::size_t SetTextToolPartBytes(std::size_t bytes) {
    const std::size_t old = g_partBytes;
    g_partBytes = bytes;
    return old;
}

TextToolRun RunTextTool(QWidget* parent, const std::string& command, Document& document,
                        std::shared_ptr<PieceTool> tool) {
    std::shared_ptr<TextLoad> load = tool->InPieces() ? document.BeginReplace() : nullptr;
    if (load == nullptr) {
        auto changed = RunLong(parent, command, [text = document.GetText(), tool](Progress&) {
            return tool->Change(text);
        });
        // An empty outer optional is a cancel; an empty inner one, or Finish returning false after
        // a result, is a refusal, and the document is not touched.
        if (!changed) return TextToolRun::Cancelled;
        if (!*changed || !tool->Finish()) return TextToolRun::Refused;
        document.SetText(**changed);
        return TextToolRun::Done;
    }
    struct Editing {
        std::unique_ptr<TextReader> reader;
        std::shared_ptr<TextLoad> load;
        PieceEditOutcome outcome = PieceEditOutcome::Stopped;
        std::mutex lock;
        std::condition_variable endedSignal;
        bool ended = false;
    };
    // Held by shared pointer so the worker's copy keeps the record alive, whichever thread lets go
    // of it last.
    auto editing = std::make_shared<Editing>();
    editing->reader = document.ReadText();
    editing->load = load;
    const bool finished =
        RunLongWork(parent, command, [editing, tool, partBytes = g_partBytes](Progress& progress) {
            const PieceEditOutcome outcome =
                EditInPieces(*editing->reader, *tool, *editing->load, progress, partBytes);
            std::lock_guard<std::mutex> hold(editing->lock);
            editing->outcome = outcome;
            editing->ended = true;
            editing->endedSignal.notify_all();
        });
    {
        // The work reads the document's own bytes: it must have let go of
        // them before the document may change again. It stops within a part.
        std::unique_lock<std::mutex> hold(editing->lock);
        editing->endedSignal.wait(hold, [&] { return editing->ended; });
    }
    // A dropped new text goes here, not on the worker's thread.
    editing->load.reset();
    // Checked before the outcome, so a cancelled window drops even a Changed result without
    // calling EndReplace.
    if (!finished) return TextToolRun::Cancelled;
    switch (editing->outcome) {
        case PieceEditOutcome::Changed:
            document.EndReplace(load);
            return TextToolRun::Done;
        case PieceEditOutcome::Unchanged:
            // Nothing was changed, so no new text is handed over.
            document.EndReplace(nullptr);
            return TextToolRun::Done;
        case PieceEditOutcome::Refused: return TextToolRun::Refused;
        case PieceEditOutcome::NoRoom: return TextToolRun::NoRoom;
        case PieceEditOutcome::Stopped: return TextToolRun::Cancelled;
    }
    return TextToolRun::Cancelled;
}

}  // namespace scribbet
