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

// Runs work(progress) away from the interface thread and waits for it; true
// when it ran to its end, false when the user cancelled. A cancel returns
// at once: the work is asked to stop through progress and its result, when
// it comes, is dropped. command names what runs (UTF-8), parent is the
// window the progress window belongs to (may be null). An exception thrown
// by the work is thrown again here, on the interface thread. Called from
// within a running work's wait (a timer, say), it runs the inner work the
// same way.
bool RunLongWork(QWidget* parent, const std::string& command,
                 std::function<void(Progress& progress)> work);

// The result of work(progress), or nothing when the user cancelled. work
// must own what it reads (capture copies), since after a cancel it may
// still run for a moment.
template <typename Work>
auto RunLong(QWidget* parent, const std::string& command, Work work)
    -> std::optional<std::invoke_result_t<Work&, Progress&>> {
    using Result = std::invoke_result_t<Work&, Progress&>;
    auto result = std::make_shared<std::optional<Result>>();
    const bool finished =
        RunLongWork(parent, command, [result, work = std::move(work)](Progress& progress) mutable {
            result->emplace(work(progress));
        });
    if (!finished) return std::nullopt;
    return std::move(*result);
}

// How long the interface waits before it shows the progress window; tests
// set 0 to see the window at once. Returns the old value.
int SetProgressWindowDelay(int milliseconds);

}  // namespace scribbet
