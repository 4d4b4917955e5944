/*
 * Binds three generator commands. Each opens its own named tool window with a factory that builds
 * the dialog on the edited document. The accounts and random-text dialogs share the one
 * RandomSource passed in.
 */
#include <memory>

#include "app/wiring.h"
#include "generate/account_password_dialog.h"
#include "generate/random.h"
#include "generate/random_text_dialog.h"
#include "generate/template_text_dialog.h"

namespace scribbet {

// The shared_ptr is copied into each command and factory, so the source lives as long as the
// commands. window and prompts are captured by reference and must outlive them.
void WireGenerators(MainWindow& window, const Services& services,
                    std::shared_ptr<RandomSource> random) {
    Prompts& prompts = services.prompts;

    window.SetCommand("generate.template", [&window, &prompts] {
        window.Tools().Open(
            "generate.template",
            [&window, &prompts](QWidget* parent) {
                return new TemplateTextDialog(window.Edit(), prompts, parent);
            },
            WindowOwner::None);
    });
    window.SetCommand("generate.accounts", [&window, &prompts, random] {
        window.Tools().Open(
            "generate.accounts",
            [&window, &prompts, random](QWidget* parent) {
                return new AccountPasswordDialog(window.Edit(), prompts, random, parent);
            },
            WindowOwner::None);
    });
    window.SetCommand("generate.randomText", [&window, &prompts, random] {
        window.Tools().Open(
            "generate.randomText",
            [&window, &prompts, random](QWidget* parent) {
                return new RandomTextDialog(window.Edit(), prompts, random, parent);
            },
            WindowOwner::None);
    });
}

}  // namespace scribbet
