#pragma once
// Long work off the interface thread. A command hands RunLong its work (a
// function over copies of its input, never the document or a widget); the
// work runs on a thread of its own while the interface thread keeps
// painting. For the first moments the interface takes no input, as if the
// command ran on it; after that the one progress window shows what runs
// ("正在处理：<command>…"), the time so far and "取消", application-modal,
// so nothing else can change the document meanwhile. RunLong returns when
// the work is done or cancelled: to its caller the command is as synchronous
// as before, and the caller writes the result with its usual one SetText.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/progress.h"

class QWidget;

namespace scribbet {

// What "取消" does to a running work.
enum class CancelMode {
    // The command returns at once; the work is asked to stop and what it
    // makes is dropped. For work over copies, whose result is all it leaves.
    DropResult,
    // The work is asked to stop and the window waits until it has ended
    // what it began (a file written, a page printed); its result is the
    // caller's, and tells what was done. The work may then use the caller's
    // objects, since the command returns only after it ends.
    FinishBegun,
};

struct LongWorkOptions {
    CancelMode cancel = CancelMode::DropResult;
    // FinishBegun: the line shown while the work ends what it began (UTF-8).
    std::string stopping;
};

// Runs work(progress) away from the interface thread and waits for it; true
// when it ran to its end, false when the user cancelled and the result is
// dropped. command names what runs (UTF-8), parent is the window the
// progress window belongs to (may be null). The window shows the fraction
// and the status line that the work reports through progress. An exception
// thrown by the work is thrown again here, on the interface thread. Called
// from within a running work's wait (a timer, say), it runs the inner work
// the same way.
bool RunLongWork(QWidget* parent, const std::string& command,
                 std::function<void(Progress& progress)> work, const LongWorkOptions& options = {});

// For work that must stay on the interface thread (painting text on a
// printer: Qt's fonts are not safe off it on every platform), in small
// steps: step(progress) does one piece and returns true while more remains.
// Between steps the interface paints and, once the same progress window
// shows, answers its "取消", which takes effect before the next step: a step
// begun is finished. True when the steps ran to their end, false when the
// user cancelled.
bool RunLongSteps(QWidget* parent, const std::string& command,
                  const std::function<bool(Progress& progress)>& step);

// The result of work(progress), or nothing when the user cancelled and the
// result is dropped. With DropResult, work must own what it reads (capture
// copies), since after a cancel it may still run for a moment.
template <typename Work>
auto RunLong(QWidget* parent, const std::string& command, Work work, const LongWorkOptions& options = {})
    -> std::optional<std::invoke_result_t<Work&, Progress&>> {
    using Result = std::invoke_result_t<Work&, Progress&>;
    auto result = std::make_shared<std::optional<Result>>();
    const bool finished = RunLongWork(
        parent, command,
        [result, work = std::move(work)](Progress& progress) mutable { result->emplace(work(progress)); },
        options);
    if (!finished) return std::nullopt;
    return std::move(*result);
}

// How long the interface waits before it shows the progress window; tests
// set 0 to see the window at once. Returns the old value.
int SetProgressWindowDelay(int milliseconds);

}  // namespace scribbet
