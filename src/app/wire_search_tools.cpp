/*
 * Binds the replace commands, the regular-expression and byte-range window, and the time tools.
 * The replace commands open tool windows by key. The regex and byte-range commands share one
 * window through the tool mode. The time conversions run over a copy of the whole text off the
 * interface thread and write it back once.
 */
#include "app/wiring.h"

#include "platform/long_work.h"
#include "reshape/time_tools.h"
#include "search/regex_dialog.h"
#include "search/replace_dialog.h"
#include "search/separator_replace_dialog.h"

namespace scribbet {

void WireSearchTools(MainWindow& window, const Services& services) {
    Document& document = window.Edit();
    ToolWindows& tools = window.Tools();
    Clock& clock = services.clock;
    Prompts& prompts = services.prompts;

    window.SetCommand("replace.basic", [&document, &tools, &prompts] {
        tools.Open(
            "replace",
            [&document, &prompts](QWidget* owner) {
                return new ReplaceDialog(document, prompts, owner);
            },
            WindowOwner::MainWindow);
    });
    window.SetCommand("replace.lineBreak", [&document, &tools, &prompts] {
        tools.Open(
            "replace.lineBreak",
            [&document, &prompts](QWidget* parent) {
                return new LineBreakReplaceDialog(document, prompts, parent);
            },
            WindowOwner::None);
    });
    window.SetCommand("replace.tab", [&document, &tools, &prompts] {
        tools.Open(
            "replace.tab",
            [&document, &prompts](QWidget* parent) {
                return new TabReplaceDialog(document, prompts, parent);
            },
            WindowOwner::None);
    });
    // Both commands share one window: choosing the other while it is open
    // changes only what its button does.
    auto openRegex = [&document, &tools, &prompts](int mode) {
        tools.SetToolMode(mode);
        tools.Open(
            "regex",
            [&document, &tools, &prompts](QWidget* parent) {
                // The dialog gets a function that reads the mode each time it is called, not the
                // mode's value, so it follows later SetToolMode calls.
                return new RegexDialog(document, prompts, [&tools] { return tools.ToolMode(); },
                                       parent);
            },
            WindowOwner::None);
    };
    window.SetCommand("replace.regex", [openRegex] { openRegex(kRegexToolMode); });
    window.SetCommand("text.byteRange", [openRegex] { openRegex(kByteRangeToolMode); });

    // Inserts directly with the clock from services, with no window or worker involved.
    window.SetCommand("time.insert", [&document, &clock] { InsertTime(document, clock); });
    // Off the interface thread, as every whole-text command; a run that did
    // not complete leaves the document as it was and says why.
    const auto convertTimes = [&window, &document, &prompts](const char* command,
                                                             RegexEdit (*convert)(std::string_view,
                                                                                  Progress&)) {
        // command is the caption for the long work, and convert is a plain function pointer such
        // as DurationsToSeconds.
        return [&window, &document, &prompts, command, convert] {
            auto edit = RunLong(&window, command,
                                [text = document.GetText(), convert](Progress& progress) {
                                    return convert(text, progress);
                                });
            if (!edit) return;  // cancelled
            if (edit->text) {
                document.SetText(*edit->text);
            } else if (const std::string message = RegexRefusalMessage(edit->run); !message.empty()) {
                prompts.ShowMessage(MessageKind::Error, message);
            }
        };
    };
    window.SetCommand("time.toSeconds", convertTimes("时分秒到秒", DurationsToSeconds));
    window.SetCommand("time.fromSeconds", convertTimes("秒到时分秒", SecondsToDurations));
}

}  // namespace scribbet
