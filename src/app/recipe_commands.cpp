/*
 * Records the tools a user runs into a recipe, saves it, runs a recipe over the whole document,
 * and opens one for editing. The constructor binds the four recipe commands, asks the tool windows
 * to pass each new window to Watch, and hooks the menu action of every tool that has a command but
 * no window. For a window tool, a button press captures the step from the window's fields. The
 * click that follows appends it only if no error or warning passed through NotingPrompts in
 * between. UpdateActions keeps the record and stop actions and the status-bar mark in step with
 * m_recording.
 */
#include "app/recipe_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVariant>

#include "core/code_page.h"
#include "platform/long_work.h"
#include "tools/recipe.h"

namespace scribbet {
namespace {

const char kRecordingText[] = "正在录制配方：工具窗口和菜单运行的每个工具都记为一步。";
const char kRecordingMark[] = "录制配方中";
const char kNoStepsText[] = "没有录制到任何步骤，未保存配方。";
const char kSaveTitle[] = "保存配方";
const char kStillRecordingText[] = "配方未保存，仍在录制。";
const char kSaveFailedText[] = "配方未能保存，仍在录制。";
const char kRunTitle[] = "运行配方";
const char kEditTitle[] = "编辑配方";
const char kUnreadableText[] = "无法读取配方文件。";
const char kBadRecipeText[] = "配方有误，未作更改：\n";
const char kRecipeHeader[] = "# Scribbet 配方：一行一步，写法同 scribbet-tool 的参数；# 之后为注释。\n";

// The property that marks a button whose presses are already watched.
const char kWatchedProperty[] = "scribbetRecipeWatched";

// The fields of a tool window, found by their object names.
class WindowFields final : public FieldReader {
public:
    // Fields are looked up by object name with findChild, which searches all descendants. A name
    // with no widget of the asked type gives nullopt.
    explicit WindowFields(const QWidget& window) : m_window(window) {}
    std::optional<std::string> Text(const std::string& name) const override {
        const auto* field = m_window.findChild<QLineEdit*>(QString::fromStdString(name));
        if (!field) return std::nullopt;
        return field->text().toStdString();
    }
    std::optional<bool> Checked(const std::string& name) const override {
        const auto* box = m_window.findChild<QAbstractButton*>(QString::fromStdString(name));
        if (!box) return std::nullopt;
        return box->isChecked();
    }

private:
    // Held by reference: a WindowFields lives only for the one RecordStep call in NoteWindowTool,
    // while the window exists.
    const QWidget& m_window;
};

}  // namespace

// Error and Warning messages raise the refusal count before the message is passed on. Notice and
// any other kind are passed on uncounted.
Answer NotingPrompts::ShowMessage(MessageKind kind, const std::string& text) {
    if (kind == MessageKind::Error || kind == MessageKind::Warning) ++m_refusals;
    return m_prompts.ShowMessage(kind, text);
}

RecipeCommands::RecipeCommands(MainWindow& window, const Services& services,
                               NotingPrompts& prompts)
    : QObject(&window), m_window(window), m_files(services.files), m_prompts(prompts) {
    window.SetCommand("recipe.record", [this] { StartRecording(); });
    window.SetCommand("recipe.stop", [this] { StopRecording(); });
    window.SetCommand("recipe.run", [this] { RunRecipe(); });
    window.SetCommand("recipe.edit", [this] { EditRecipe(); });
    // Every tool window created after this reaches Watch, whether or not a recording is running,
    // so its buttons are hooked before any press.
    window.Tools().SetCreatedHook(
        [this](const std::string& key, QWidget& toolWindow) { Watch(key, toolWindow); });
    // The main window ran the tool before this, in the order of connection.
    for (const ToolSpec& tool : CommandTools()) {
        // Only menu tools are hooked here. A tool without a command has no action, and one bound
        // to a window is recorded through its button instead.
        if (!tool.binding.command || tool.binding.window) continue;
        if (QAction* action = window.Action(tool.binding.command)) {
            connect(action, &QAction::triggered, this, [this, &tool] { RecordMenuTool(tool); });
        }
    }
    // Called once here to create the status-bar mark and to set the actions for the not-recording
    // state.
    UpdateActions();
}

// For each tool bound to this window key that names a button, hooks that button once. The property
// set on the button makes repeat calls, from the created hook and from StartRecording, skip it, so
// one press never gives two steps. When several tools name the same button, only the first hooks
// it, and NoteWindowTool then picks among them.
void RecipeCommands::Watch(const std::string& key, QWidget& toolWindow) {
    for (const ToolSpec& tool : CommandTools()) {
        if (!tool.binding.window || key != tool.binding.window || !tool.binding.button) continue;
        auto* button =
            toolWindow.findChild<QAbstractButton*>(QString::fromUtf8(tool.binding.button));
        if (!button || button->property(kWatchedProperty).toBool()) continue;
        button->setProperty(kWatchedProperty, true);
        // pressed comes before the window's click handler runs the tool, so the step is read from
        // the fields as they were when the user acted.
        connect(button, &QAbstractButton::pressed, this,
                [this, key, button] { NoteWindowTool(key, *button); });
        // Connected after the window's own handler, so the tool has run.
        connect(button, &QAbstractButton::clicked, this, [this] { RecordWindowTool(); });
    }
}

void RecipeCommands::NoteWindowTool(const std::string& key, QAbstractButton& button) {
    // The pending step is cleared and the refusal count is snapshotted on every press, even when
    // not recording, so a step from an earlier press can never be appended.
    m_pressedStep.reset();
    m_refusalsAtPress = m_prompts.Refusals();
    if (!m_recording) return;
    QWidget& toolWindow = *button.window();
    const std::string buttonName = button.objectName().toStdString();
    // Windows shared by several commands carry the current tool mode. A binding whose toolMode is
    // below zero matches any mode.
    const int mode = m_window.Tools().ToolMode();
    for (const ToolSpec& tool : CommandTools()) {
        const ToolWindowBinding& binding = tool.binding;
        // The first tool whose window key, button name, mode and, if given, checked radio button
        // all match is recorded. A press that matches none leaves no pending step.
        if (!binding.window || key != binding.window || buttonName != binding.button) continue;
        if (binding.toolMode >= 0 && binding.toolMode != mode) continue;
        if (binding.checked) {
            const auto* radio =
                toolWindow.findChild<QAbstractButton*>(QString::fromUtf8(binding.checked));
            // A binding that names a radio button matches only while that button exists and is
            // checked, which tells apart tools that share one button.
            if (!radio || !radio->isChecked()) continue;
        }
        m_pressedStep = RecordStep(tool, WindowFields(toolWindow));
        return;
    }
}

void RecipeCommands::RecordWindowTool() {
    // A press that ended in a refusal (an error message) ran no step.
    if (!m_recording || !m_pressedStep || m_prompts.Refusals() != m_refusalsAtPress) return;
    m_steps.push_back(*m_pressedStep);
    // The pending step is consumed, so a second clicked signal without a new press adds nothing.
    m_pressedStep.reset();
    ShowStatus(QStringLiteral("已录制 %1 步：").arg(m_steps.size()) +
               QString::fromStdString(m_steps.back()));
}

// Runs after the main window's own handler for the action, so the tool has already run. Only the
// tool name is recorded, as a menu tool reads no fields.
void RecipeCommands::RecordMenuTool(const ToolSpec& tool) {
    if (!m_recording) return;
    m_steps.emplace_back(tool.name);
    ShowStatus(QStringLiteral("已录制 %1 步：").arg(m_steps.size()) + QString::fromUtf8(tool.name));
}

void RecipeCommands::StartRecording() {
    m_recording = true;
    // Starting clears any steps left from an earlier recording.
    m_steps.clear();
    // Windows opened before the recording began are watched from now on.
    for (const ToolSpec& tool : CommandTools()) {
        if (!tool.binding.window) continue;
        // Only windows already open are watched here. Windows opened later come through the
        // created hook.
        if (QWidget* open = m_window.Tools().Find(tool.binding.window)) {
            Watch(tool.binding.window, *open);
        }
    }
    UpdateActions();
    ShowStatus(QString::fromUtf8(kRecordingText));
}

void RecipeCommands::StopRecording() {
    if (!m_recording) return;
    // With nothing recorded, recording ends with a notice and no file dialog.
    if (m_steps.empty()) {
        m_recording = false;
        UpdateActions();
        m_prompts.ShowMessage(MessageKind::Notice, kNoStepsText);
        return;
    }
    const auto path = m_prompts.ChooseFile(ChooserKind::Save, kSaveTitle);
    // Without a place to keep them the steps are not thrown away.
    if (!path) {
        ShowStatus(QString::fromUtf8(kStillRecordingText));
        return;
    }
    std::string text = kRecipeHeader;
    // The header line comes first, then one line per step, each ending in a newline. For example,
    // steps a and b give the header, then a, newline, b, newline.
    for (const std::string& step : m_steps) text += step + '\n';
    // On a write error the recording stays on with its steps, so the user can stop again and
    // choose another place.
    if (!m_files.WriteFile(*path, text)) {
        m_prompts.ShowMessage(MessageKind::Error, kSaveFailedText);
        return;
    }
    // Only a successful write ends the recording. The saved steps stay in m_steps until the next
    // StartRecording.
    m_recording = false;
    UpdateActions();
    ShowStatus(QStringLiteral("配方已保存：%1 步，%2")
                   .arg(m_steps.size())
                   .arg(QString::fromStdString(*path)));
}

void RecipeCommands::RunRecipe() {
    const auto path = m_prompts.ChooseFile(ChooserKind::Open, kRunTitle);
    if (!path) return;
    const std::optional<ByteBuffer> bytes = m_files.ReadFile(*path);
    if (!bytes) {
        m_prompts.ShowMessage(MessageKind::Error, kUnreadableText);
        return;
    }
    // The bytes are parsed with EncodeAnsi as the text converter. An invalid recipe changes
    // nothing and reports the parse error after the fixed message.
    const ParsedRecipe parsed = ParseRecipe(*bytes, EncodeAnsi);
    if (!parsed.recipe) {
        m_prompts.ShowMessage(MessageKind::Error, kBadRecipeText + parsed.error);
        return;
    }
    Document& document = m_window.Edit();
    // Off the interface thread, as every whole-text command; a cancel leaves
    // the document as it was.
    const auto ran = RunLong(&m_window, "运行配方",
                             [recipe = *parsed.recipe, text = document.GetText()](Progress& progress) {
                                 return scribbet::RunRecipe(recipe, text, progress);
                             });
    if (!ran) return;
    const scribbet::RecipeRun& run = *ran;
    if (!run.text) {
        const RecipeStep& step = parsed.recipe->steps[run.failedStep];
        m_prompts.ShowMessage(MessageKind::Error,
                              "配方的第 " + std::to_string(run.failedStep + 1) + " 步（第 " +
                                  std::to_string(step.line) + " 行）未能执行，文档未作更改：\n" +
                                  step.source + "\n" + run.error);
        return;
    }
    // All steps as one edit: one write, one undo step.
    document.SetText(*run.text);
    ShowStatus(QStringLiteral("配方已运行：%1 步。").arg(run.stepsRun));
}

void RecipeCommands::EditRecipe() {
    const auto path = m_prompts.ChooseFile(ChooserKind::Open, kEditTitle);
    if (!path) return;
    // The recipe opens as any text file does; saving keeps it UTF-8.
    if (m_window.Commands().AskSaveChanges()) return;
    m_window.Commands().LoadTextFile(*path);
}

void RecipeCommands::UpdateActions() {
    // Record is enabled only while not recording, and stop only while recording. A missing action
    // is skipped.
    if (QAction* record = m_window.Action("recipe.record")) record->setEnabled(!m_recording);
    if (QAction* stop = m_window.Action("recipe.stop")) stop->setEnabled(m_recording);
    // A passing message is cleared by any menu item the mouse crosses; the
    // mark stays as long as the recording does.
    if (!m_recordingMark) {
        // The mark is built on the first call, parented to the main window, and after that only
        // shown or hidden.
        m_recordingMark = new QLabel(QString::fromUtf8(kRecordingMark), &m_window);
        m_recordingMark->setObjectName(QStringLiteral("recordingMark"));
        m_window.statusBar()->addPermanentWidget(m_recordingMark);
    }
    m_recordingMark->setVisible(m_recording);
}

void RecipeCommands::ShowStatus(const QString& text) { m_window.statusBar()->showMessage(text); }

}  // namespace scribbet
