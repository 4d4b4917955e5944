#pragma once
// The tool-window convention: a tool window is created once, an open one is
// only brought to the front, and closing one destroys it with its fields.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <QPointer>
#include <QValidator>
#include <QWidget>

class QAbstractButton;

namespace scribbet {

enum class WindowOwner {
    None,        // an independent top-level window
    MainWindow,  // stays in front of the main window, minimised and closed with it
};

class ToolWindows {
public:
    explicit ToolWindows(QWidget& mainWindow) : m_mainWindow(mainWindow) {}
    ~ToolWindows();
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    // Brings the window open under `key` to the front (restoring it when
    // minimised), or creates it with `create` (given its parent: the main
    // window or none), shows it and returns at once.
    QWidget* Open(const std::string& key, const std::function<QWidget*(QWidget* parent)>& create,
                  WindowOwner owner);
    // The window open under `key`, or null.
    [[nodiscard]] QWidget* Find(const std::string& key) const;

    // The mode that the numbered-lines and regular-expression windows read
    // when they are created and at every button press.
    [[nodiscard]] int ToolMode() const { return m_toolMode; }
    void SetToolMode(int mode) { m_toolMode = mode; }

    // Shows a window, restored and in front.
    static void BringToFront(QWidget& window);
    // Called with each window Open creates, after it is shown (the recording
    // of recipes watches the buttons of new windows).
    void SetCreatedHook(std::function<void(const std::string& key, QWidget& window)> hook) {
        m_created = std::move(hook);
    }

private:
    QWidget& m_mainWindow;
    std::map<std::string, QPointer<QWidget>> m_open;
    int m_toolMode = 0;
    std::function<void(const std::string&, QWidget&)> m_created;
};

// The keys every tool window answers the same way, on `window` and every
// widget in it (later ones too):
// - Escape closes the window.
// - Enter on a focused push button presses it; Enter anywhere else but in a
//   multi-line box presses the window's main button (its default push
//   button), Shift+Enter the one given to SetShiftEnterButton.
// - Alt with a letter never types: it moves to the field whose label has the
//   letter as its mnemonic, or does nothing.
// - Tab and Shift+Tab walk the focus chain; entering a radio-button group
//   lands on its checked button and leaving it skips the rest of the group.
//   A multi-line box keeps Tab as a character and Ctrl+Tab leaves it.
void UseToolWindowKeys(QWidget& window);
// The button Shift+Enter presses in `window`.
void SetShiftEnterButton(QWidget& window, QAbstractButton& button);
// Puts the focus into the first field of `area` (a window or a part of one:
// the first editable text input in the focus chain), or else on its first
// control.
void FocusFirstField(QWidget& area);

// A field that takes only "0" to "9" and "-": full-width digits and minus
// signs are folded to these, any other character is left out, so a pasted
// "1２x3" becomes "123" rather than nothing.
class NumberFieldValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace scribbet
