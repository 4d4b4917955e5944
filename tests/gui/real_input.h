#pragma once
// Input as a user gives it: the mouse where a button reacts, keys into the
// fields, Chinese through the input method and the clipboard. Each helper
// fails the test when a user could not have done the same (a hidden or
// disabled button, a click that did not toggle the box), so a test never
// passes by reaching a widget the user cannot reach.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace scribbet {

// Where a click reaches the button. A check box or radio button reacts on
// its box and its label only: the centre of a row stretched by its layout
// is empty space, and a click there does nothing.
inline QPoint ClickPoint(const QAbstractButton& button) {
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    if (!radio && !qobject_cast<const QCheckBox*>(&button)) return button.rect().center();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect box = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, &button);
    return box.center();
}

// Presses a button with the left mouse button: a push button runs its
// command, a check box toggles, a radio button is chosen.
inline void MouseClick(QAbstractButton& button) {
    ASSERT_TRUE(button.isVisible()) << button.objectName().toStdString() << " is not shown";
    ASSERT_TRUE(button.isEnabled()) << button.objectName().toStdString() << " is disabled";
    QTest::mouseClick(&button, Qt::LeftButton, {}, ClickPoint(button));
}

// Ticks or clears a check box, or chooses a radio button, by clicking it
// when it does not show the wanted state yet.
inline void SetBox(QAbstractButton& box, bool checked) {
    if (box.isChecked() == checked) return;
    MouseClick(box);
    ASSERT_EQ(box.isChecked(), checked) << box.objectName().toStdString() << " did not follow the click";
}

// Types text into `widget`: ASCII as key presses (a line break as Enter),
// everything else as the input method delivers it (a committed string),
// which is how Chinese reaches a field.
inline void TypeText(QWidget& widget, const QString& text) {
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('\n')) {
            QTest::keyClick(&widget, Qt::Key_Return);
            ++i;
            continue;
        }
        const bool ascii = text[i].unicode() < 0x80;
        qsizetype end = i;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               (text[end].unicode() < 0x80) == ascii) {
            ++end;
        }
        const QString run = text.mid(i, end - i);
        if (ascii) {
            QTest::keyClicks(&widget, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(&widget, &commit);
        }
        i = end;
    }
}

// Types over what a field or text box holds, as a user does: clicks into
// it, selects all with Ctrl+A and types (Backspace for an empty text). The
// field's own filters apply.
inline void TypeOver(QWidget& field, const QString& text) {
    ASSERT_TRUE(field.isVisible()) << field.objectName().toStdString() << " is not shown";
    ASSERT_TRUE(field.isEnabled()) << field.objectName().toStdString() << " is disabled";
    QWidget* target = &field;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&field)) target = area->viewport();
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(&field, Qt::Key_Backspace);
    } else {
        TypeText(field, text);
    }
}

// Fills a field that takes the text as typed; fails when it did not.
inline void Retype(QLineEdit& field, const QString& text) {
    TypeOver(field, text);
    ASSERT_EQ(field.text(), text) << field.objectName().toStdString();
}
inline void Retype(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    Retype(*field, text);
}

// Fills a field from the clipboard: the text copied elsewhere, then Ctrl+A
// and Ctrl+V in the field.
inline void PasteInto(QLineEdit& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(field.text(), text) << field.objectName().toStdString();
}

// Answers the windows that open in a loop of their own while the test's
// action runs (a popup menu, a modal message box or chooser): a timer looks
// for the one in front (`find`) and gives it to the next step, which
// answers it with the mouse or keys. A window shown again after another
// one (a chooser after a question) is a new step. When a window waits
// longer than `limitMs` unanswered, or there are no steps left for it, it
// is closed (a dialog rejected), and so are the modal dialogs when the next
// window does not show within `limitMs`, so that a fault fails the test
// instead of hanging it; Stuck() says so.
class WindowScript {
public:
    using Step = std::function<void(QWidget&)>;
    WindowScript(std::function<QWidget*()> find, std::vector<Step> steps, int limitMs = 10000)
        : m_find(std::move(find)), m_steps(std::move(steps)), m_limitMs(limitMs) {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    WindowScript(const WindowScript&) = delete;
    WindowScript& operator=(const WindowScript&) = delete;
    // The steps taken so far.
    [[nodiscard]] std::size_t Answered() const { return m_next; }
    // A window had to be closed by the script.
    [[nodiscard]] bool Stuck() const { return m_stuck; }

    // The modal dialog or message box in front.
    static QWidget* Modal() { return QApplication::activeModalWidget(); }
    // The open popup menu.
    static QWidget* Popup() { return QApplication::activePopupWidget(); }

private:
    void Tick() {
        QWidget* shown = m_find();
        if (!shown || !shown->isVisible()) {
            m_last = nullptr;  // what was answered has gone
            // Still waiting for a window that does not come (a dialog the
            // script cannot see, say): close what holds the loop.
            if (m_next < m_steps.size() && m_clock.elapsed() > m_limitMs) CloseModalDialogs();
            return;
        }
        if (shown == m_last) {
            if (m_clock.elapsed() > m_limitMs) Close(*shown);  // the answer left it open
            return;
        }
        if (m_next >= m_steps.size()) {
            Close(*shown);  // a window the test did not expect
            return;
        }
        // Keys go to the window in front, as a user sees it come up; the
        // offscreen platform does not always bring a new dialog there.
        if (!Popup() && !shown->isActiveWindow()) {
            shown->activateWindow();
            if (m_clock.elapsed() > m_limitMs) Close(*shown);
            return;
        }
        m_last = shown;
        m_clock.restart();
        m_steps[m_next++](*shown);
    }
    void CloseModalDialogs() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog && dialog->windowModality() != Qt::NonModal) Close(*dialog);
        }
        if (QWidget* popup = QApplication::activePopupWidget()) Close(*popup);
        m_clock.restart();
    }
    void Close(QWidget& window) {
        m_stuck = true;
        if (auto* dialog = qobject_cast<QDialog*>(&window)) {
            dialog->reject();
        } else {
            window.close();
        }
    }

    std::function<QWidget*()> m_find;
    std::vector<Step> m_steps;
    int m_limitMs;
    std::size_t m_next = 0;
    bool m_stuck = false;
    QPointer<QWidget> m_last;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// Clicks an item of an open menu with the mouse, as a user picks it.
inline void ClickMenuItem(QWidget& popup, QAction* item) {
    auto* menu = qobject_cast<QMenu*>(&popup);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().contains(item)) << item->objectName().toStdString();
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
}

}  // namespace scribbet
