#include <tuple>

#include "app/wiring.h"
#include "core/limits.h"
#include "platform/long_work.h"
#include "platform/text_tool_run.h"
#include "reshape/case_width.h"
#include "reshape/delete_spaces_dialog.h"
#include "reshape/indent_dialog.h"
#include "reshape/line_break_count_dialog.h"
#include "reshape/line_breaks.h"
#include "reshape/split_text_dialog.h"

namespace scribbet {

void WireReshapeTools(MainWindow& window, const Services& services) {
    Document& document = window.Edit();
    Prompts& prompts = services.prompts;
    ToolWindows& tools = window.Tools();

    // Each command computes away from the interface thread (a large text a
    // piece at a time) and writes the result once; a cancel leaves the document.
    const std::tuple<const char*, const char*, CaseWidth> conversions[] = {
        {"convert.upper", "到大写", CaseWidth::Upper},
        {"convert.lower", "到小写", CaseWidth::Lower},
        {"convert.fullWidth", "到全角", CaseWidth::FullWidth},
        {"convert.halfWidth", "到半角", CaseWidth::HalfWidth},
    };
    for (const auto& [command, caption, conversion] : conversions) {
        window.SetCommand(command, [&window, &document, &prompts, caption = caption,
                                    conversion = conversion] {
            // Nothing is refused: the result is as long as the text or twice it at most.
            if (RunTextTool(&window, caption, document, std::make_shared<CaseWidthTool>(conversion)) ==
                TextToolRun::NoRoom) {
                prompts.ShowMessage(MessageKind::Error, kNoRoomText);
            }
        });
    }

    window.SetCommand("lineBreaks.collapse", [&window, &document, &prompts] {
        // A text without a double line break is refused by the tool: it is
        // not written at all.
        if (RunTextTool(&window, "多换行符变单换行符", document,
                        std::make_shared<CollapseLineBreaksTool>()) == TextToolRun::NoRoom) {
            prompts.ShowMessage(MessageKind::Error, kNoRoomText);
        }
    });
    window.SetCommand("paragraphs.merge", [&window, &document, &prompts] {
        if (RunTextTool(&window, "合为一段", document, std::make_shared<MergeParagraphsTool>()) ==
            TextToolRun::NoRoom) {
            prompts.ShowMessage(MessageKind::Error, kNoRoomText);
        }
    });

    window.SetCommand("lineBreaks.count", [&document, &prompts, &tools] {
        tools.Open(
            "lineBreaks.count",
            [&](QWidget* parent) { return new LineBreakCountDialog(document, prompts, parent); },
            WindowOwner::None);
    });
    window.SetCommand("text.split", [&document, &tools] {
        tools.Open(
            "text.split", [&](QWidget* parent) { return new SplitTextDialog(document, parent); },
            WindowOwner::None);
    });
    window.SetCommand("spaces.indent", [&document, &prompts, &tools] {
        tools.Open(
            "spaces.indent",
            [&](QWidget* parent) { return new IndentDialog(document, prompts, parent); },
            WindowOwner::None);
    });
    window.SetCommand("spaces.delete", [&document, &prompts, &tools] {
        tools.Open(
            "spaces.delete",
            [&](QWidget* parent) { return new DeleteSpacesDialog(document, prompts, parent); },
            WindowOwner::None);
    });
}

}  // namespace scribbet
