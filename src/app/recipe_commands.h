#pragma once
// The recipe commands of the main window: recording what the tool windows
// and menu tools run, saving it as a recipe, running a recipe over the
// document as one edit, and opening a recipe to edit it.
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "core/main_window.h"
#include "core/prompts.h"

class QAbstractButton;
class QLabel;

namespace scribbet {

struct ToolSpec;

// Passes every message on and counts the ones that tell of a refusal, so
// that a button press that ended in one is not recorded as a step.
class NotingPrompts final : public Prompts {
public:
    explicit NotingPrompts(Prompts& prompts) : m_prompts(prompts) {}
    Answer ShowMessage(MessageKind kind, const std::string& text) override;
    std::optional<std::string> ChooseFile(ChooserKind kind, const std::string& title) override {
        return m_prompts.ChooseFile(kind, title);
    }
    std::optional<FontChoice> ChooseFont(const std::optional<FontChoice>& preset) override {
        return m_prompts.ChooseFont(preset);
    }
    std::vector<std::string> ChooseFiles(const std::string& title,
                                         const std::string& filter) override {
        return m_prompts.ChooseFiles(title, filter);
    }
    std::optional<std::string> ChooseFolder(const std::string& title) override {
        return m_prompts.ChooseFolder(title);
    }
    [[nodiscard]] unsigned Refusals() const { return m_refusals; }

private:
    Prompts& m_prompts;
    unsigned m_refusals = 0;
};

class RecipeCommands final : public QObject {
    Q_OBJECT

public:
    // `prompts` is the one the tool windows were given.
    RecipeCommands(MainWindow& window, const Services& services, NotingPrompts& prompts);

    [[nodiscard]] bool Recording() const { return m_recording; }
    // The recipe lines recorded so far.
    [[nodiscard]] const std::vector<std::string>& Steps() const { return m_steps; }

private:
    void StartRecording();
    void StopRecording();
    void RunRecipe();
    void EditRecipe();
    void UpdateActions();
    void Watch(const std::string& key, QWidget& toolWindow);
    // The step the button is about to run, read before the tool runs, as a
    // window may change its fields afterwards.
    void NoteWindowTool(const std::string& key, QAbstractButton& button);
    void RecordWindowTool();
    void RecordMenuTool(const ToolSpec& tool);
    void ShowStatus(const QString& text);

    MainWindow& m_window;
    Files& m_files;
    NotingPrompts& m_prompts;
    bool m_recording = false;
    unsigned m_refusalsAtPress = 0;
    std::optional<std::string> m_pressedStep;
    QLabel* m_recordingMark = nullptr;
    std::vector<std::string> m_steps;
};

}  // namespace scribbet
