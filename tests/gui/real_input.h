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
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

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

}  // namespace scribbet
