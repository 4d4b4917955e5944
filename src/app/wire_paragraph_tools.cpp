/*
 * Binds the paragraph commands to tool windows. Three commands share one sequence window, told
 * apart by a tool mode, and the other commands each open one window by key.
 */
#include "app/wiring.h"
#include "reshape/paragraph_order_dialog.h"
#include "reshape/paragraph_part_dialog.h"
#include "reshape/paragraph_select_dialog.h"
#include "reshape/sequence_dialog.h"
#include "reshape/text_count_dialog.h"

namespace scribbet {

void WireParagraphTools(MainWindow& window, const Services& services) {
    // The three commands share one window; the mode tells it what to do.
    const auto openSequence = [&window, &services](SequenceMode mode) {
        return [&window, &services, mode] {
            // The mode is set before Open, so both a sequence window already open and a new one
            // see the mode of the chosen command. SequenceDialog is given the tool windows along
            // with the document.
            window.Tools().SetToolMode(static_cast<int>(mode));
            window.Tools().Open(
                "sequence",
                [&window, &services](QWidget* parent) {
                    return new SequenceDialog(window.Edit(), services.prompts, window.Tools(),
                                              parent);
                },
                WindowOwner::None);
        };
    };
    window.SetCommand("generate.numberedLines", openSequence(SequenceMode::NumberedLines));
    window.SetCommand("paragraphs.prefix", openSequence(SequenceMode::ParagraphStart));
    window.SetCommand("paragraphs.suffix", openSequence(SequenceMode::ParagraphEnd));

    window.SetCommand("paragraphs.part", [&window] {
        window.Tools().Open(
            "paragraphPart", [](QWidget* parent) { return new ParagraphPartDialog(parent); },
            WindowOwner::None);
    });
    window.SetCommand("paragraphs.select", [&window, &services] {
        window.Tools().Open(
            "paragraphSelect",
            [&window, &services](QWidget* parent) {
                return new ParagraphSelectDialog(window.Edit(), services.prompts, parent);
            },
            WindowOwner::None);
    });
}

// Takes only the random source, shared by every order dialog the command builds, instead of the
// services.
void WireParagraphOrderTools(MainWindow& window, std::shared_ptr<RandomSource> random) {
    window.SetCommand("paragraphs.order", [&window, random] {
        window.Tools().Open(
            "paragraphOrder",
            [&window, random](QWidget* parent) {
                return new ParagraphOrderDialog(window.Edit(), random, parent);
            },
            WindowOwner::None);
    });
    window.SetCommand("text.count", [&window] {
        window.Tools().Open(
            "textCount",
            [&window](QWidget* parent) { return new TextCountDialog(window.Edit(), parent); },
            WindowOwner::None);
    });
}

}  // namespace scribbet
