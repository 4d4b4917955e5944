#include "app/editor.h"

#include "app/wiring.h"
#include "search/find_dialog.h"

namespace scribbet {

Editor::Editor(const Services& services)
    : m_prompts(services.prompts),
      m_services{services.files, m_prompts, services.settings, services.shell, services.clock},
      m_window(new MainWindow(m_services)) {
    WireSearch();
    WireSearchTools(*m_window, m_services);
    WireReshapeTools(*m_window, m_services);
    WireParagraphTools(*m_window, m_services);
    // The run's one random source: every generator and the shuffle draw from
    // it, so its seeding counter keeps growing across windows.
    auto random = std::make_shared<RandomSource>(m_services.clock);
    WireParagraphOrderTools(*m_window, random);
    WireGenerators(*m_window, m_services, random);
    WireBatchTools(*m_window, m_services);
    WireWebTools(*m_window, m_services);
    // Last: it watches the commands and windows the others set up.
    new RecipeCommands(*m_window, m_services, m_prompts);
}

Editor::~Editor() { delete m_window.data(); }

void Editor::WireSearch() {
    MainWindow& window = *m_window;
    Prompts& prompts = m_services.prompts;
    window.SetCommand("search.find", [this, &window, &prompts] {
        window.Tools().Open(
            "find",
            [this, &window, &prompts](QWidget* owner) {
                auto* dialog = new FindDialog(m_findSettings, window.Edit(), prompts, owner);
                // F3 and Shift+F3 go on searching while the find window is in front.
                dialog->addAction(window.Action("search.next"));
                dialog->addAction(window.Action("search.previous"));
                return dialog;
            },
            WindowOwner::MainWindow);
    });
    window.SetCommand("search.next", [this, &window, &prompts] {
        FindAndSelect(window.Edit(), prompts, m_findSettings, FindDirection::Forward);
    });
    window.SetCommand("search.previous", [this, &window, &prompts] {
        FindAndSelect(window.Edit(), prompts, m_findSettings, FindDirection::Backward);
    });
}

}  // namespace scribbet
