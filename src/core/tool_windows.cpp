/*
 * Opens and tracks tool windows by a string key, and gives each one shared keyboard handling.
 * ToolWindows::Open brings forward a window already open under the key, or builds one through the
 * caller's factory. A new window is deleted on close, gets the key filter, is placed beside the
 * main window, shown and focused, and then reported to the creation callback. ToolWindowKeys is a
 * child object of the window that watches every widget in it, including widgets added later, and
 * turns Escape, Enter and Tab into closing, clicking a main button and moving focus.
 * NumberFieldValidator keeps only digits and minus signs, mapping full-width ones to ASCII.
 */
#include "core/tool_windows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace scribbet {
namespace {

constexpr int kGap = 8;  // between the main window and a tool window beside it

// Moves a new tool window beside the main window, right of it or else left
// of it, so that it does not cover the text it works on; when neither side
// has room (a maximised main window) the window system places it.
void PlaceBeside(QWidget& window, const QWidget& mainWindow) {
    // Without a screen or a shown main window there is nothing to place against, so placement is
    // left to the window system.
    const QScreen* screen = mainWindow.screen();
    if (!screen || !mainWindow.isVisible()) return;
    const QRect area = screen->availableGeometry();
    const QRect main = mainWindow.frameGeometry();
    window.ensurePolished();
    // A window resized before it is shown keeps that size; otherwise its size hint is used, read
    // after polishing so that style is applied.
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    // The frame a window system adds around it, as the main window has it.
    const QSize frame = main.size() - mainWindow.geometry().size();
    // The outer size is the client size plus the main window's frame difference: a 400x300 window
    // with a 16x39 frame needs 416x339.
    const int outerWidth = size.width() + frame.width();
    const int outerHeight = size.height() + frame.height();
    int left;
    // QRect::right() is left + width - 1, hence the +1. With an area of 0..1919, a main right edge
    // of 1000 and an outer width of 416: 1000 + 1 + 8 + 416 = 1425 <= 1920, so left = 1009.
    if (main.right() + 1 + kGap + outerWidth <= area.right() + 1) {
        left = main.right() + 1 + kGap;
    } else if (main.left() - kGap - outerWidth >= area.left()) {
        left = main.left() - kGap - outerWidth;
    } else {
        return;
    }
    // The top is aligned with the main window and clamped so the bottom stays inside the area; the
    // max keeps a window taller than the area at the area's top.
    const int top = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outerHeight));
    window.move(left, top);
}

// The dynamic property under which SetShiftEnterButton stores the button that Shift+Enter clicks.
constexpr char kShiftEnterButton[] = "scribbetShiftEnterButton";

bool IsMultiLine(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// FocusFirstField prefers these widgets over other focusable ones; a read-only line edit does not
// count as a field.
bool IsField(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    return IsMultiLine(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           (qobject_cast<const QComboBox*>(widget) && static_cast<const QComboBox*>(widget)->isEditable());
}

bool TakesTabFocus(const QWidget* widget, const QWidget* window) {
    return widget->window() == window && !widget->focusProxy() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisibleTo(window);
}

// The buttons a radio button is exclusive with, itself included.
std::vector<QAbstractButton*> RadioGroupOf(QWidget* widget) {
    std::vector<QAbstractButton*> members;
    auto* radio = qobject_cast<QRadioButton*>(widget);
    if (!radio) return members;
    // A QButtonGroup defines the group when there is one; otherwise an auto-exclusive radio is
    // grouped with its auto-exclusive direct siblings that are in no button group.
    if (QButtonGroup* group = radio->group()) {
        for (QAbstractButton* button : group->buttons()) members.push_back(button);
    } else if (radio->autoExclusive() && radio->parentWidget()) {
        for (QRadioButton* sibling :
             radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (sibling->autoExclusive() && !sibling->group()) members.push_back(sibling);
        }
    }
    return members;
}

bool InGroup(const std::vector<QAbstractButton*>& group, const QWidget* widget) {
    for (const QAbstractButton* member : group) {
        if (member == widget) return true;
    }
    return false;
}

// The widget Tab (or Shift+Tab) moves to from `from`.
QWidget* NextInTabOrder(QWidget* from, bool forward) {
    QWidget* window = from->window();
    const std::vector<QAbstractButton*> leaving = RadioGroupOf(from);
    QWidget* next = from;
    // The walk goes round the focus chain, and coming back to from means no other widget takes
    // focus, giving nullptr. Members of the group being left are skipped, so one Tab leaves a
    // radio group. Entering a group lands on its checked member when that member can take focus,
    // else on the member met first.
    for (;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == from) return nullptr;
        if (!TakesTabFocus(next, window) || InGroup(leaving, next)) continue;
        const std::vector<QAbstractButton*> entering = RadioGroupOf(next);
        for (QAbstractButton* member : entering) {
            if (member->isChecked() && TakesTabFocus(member, window)) return member;
        }
        return next;
    }
}

QAbstractButton* MainButton(QWidget& window, bool shift) {
    if (shift) {
        // Shift chooses the stored button; the result is nullptr when none was stored or the
        // stored object is not a button.
        return qobject_cast<QAbstractButton*>(window.property(kShiftEnterButton).value<QObject*>());
    }
    // The default button of the page in view, or the window's one button.
    std::vector<QPushButton*> shown;
    // Only buttons of this window itself that are visible in it count. The first default button
    // wins; with no default, a lone shown button is taken, and two or more give nullptr.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->window() != &window || !button->isVisibleTo(&window)) continue;
        if (button->isDefault()) return button;
        shown.push_back(button);
    }
    return shown.size() == 1 ? shown.front() : nullptr;
}

// The filter that gives a tool window its keys. It is parented to the window, so it lives exactly
// as long as the window.
class ToolWindowKeys final : public QObject {
public:
    explicit ToolWindowKeys(QWidget& window) : QObject(&window), m_window(window) { Watch(window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // New child widgets and their descendants get the filter too, which covers widgets added
        // after construction.
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) Watch(*static_cast<QWidget*>(child));
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        // A key travels up from the focused widget: act once, where it starts.
        QWidget* focus = QApplication::focusWidget();
        // Only the focus widget in this window handles the key, or the window itself when focus
        // lies outside it.
        if (watched != (focus && focus->window() == &m_window ? focus : &m_window)) return false;
        return KeyPress(focus ? *focus : m_window, *static_cast<QKeyEvent*>(event));
    }

private:
    void Watch(QWidget& widget) {
        widget.installEventFilter(this);
        for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
    }

    bool KeyPress(QWidget& target, const QKeyEvent& key) {
        // The keypad modifier is dropped so that the keypad Enter counts as a plain Enter.
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        const bool ctrl = modifiers & Qt::ControlModifier;
        const bool alt = modifiers & Qt::AltModifier;
        switch (key.key()) {
        case Qt::Key_Escape:
            // Only a bare Escape closes the window; with any modifier the key passes on.
            if (modifiers != Qt::NoModifier) return false;
            m_window.close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (ctrl || alt) return false;
            // A focused push or tool button is clicked by Enter, ahead of the main button.
            if (auto* button = qobject_cast<QPushButton*>(&target)) {
                button->click();
                return true;
            }
            if (auto* button = qobject_cast<QToolButton*>(&target)) {
                button->click();
                return true;
            }
            if (IsMultiLine(&target)) return false;  // a line break
            // The key is consumed even when there is no enabled main button, so Enter in a
            // single-line field never reaches the field itself.
            QAbstractButton* main = MainButton(m_window, modifiers & Qt::ShiftModifier);
            if (main && main->isEnabled()) main->click();
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (alt) return false;
            const bool forward = key.key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
            // A multi-line box types Tab; Ctrl+Tab leaves it. Elsewhere
            // Ctrl+Tab belongs to the widget (a page strip turns its page).
            if (IsMultiLine(&target) ? (!ctrl && key.key() == Qt::Key_Tab) : ctrl) return false;
            // Tab is consumed even when no other widget can take focus.
            if (QWidget* next = NextInTabOrder(&target, forward)) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            return true;
        }
        default:
            // Alt with a key that no label or button claimed types nothing.
            return alt && !ctrl && !key.text().isEmpty();
        }
    }

    QWidget& m_window;
};

}  // namespace

void UseToolWindowKeys(QWidget& window) {
    // The named filter child makes repeated calls add no second filter.
    const QString name = QStringLiteral("scribbetToolWindowKeys");
    if (window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    (new ToolWindowKeys(window))->setObjectName(name);
}

void SetShiftEnterButton(QWidget& window, QAbstractButton& button) {
    // Stored as a QObject* so that MainButton can read it back through QVariant and qobject_cast.
    window.setProperty(kShiftEnterButton, QVariant::fromValue(static_cast<QObject*>(&button)));
}

void FocusFirstField(QWidget& area) {
    QWidget* window = area.window();
    QWidget* first = nullptr;
    // One round of the window's focus chain: the first field inside area wins, else the first
    // focusable widget inside it. When nothing inside area takes focus, focus is left unchanged.
    QWidget* widget = window;
    for (;;) {
        widget = widget->nextInFocusChain();
        if (widget == window) break;
        if (!TakesTabFocus(widget, window) || !(widget == &area || area.isAncestorOf(widget))) continue;
        if (IsField(widget)) {
            first = widget;
            break;
        }
        if (!first) first = widget;
    }
    if (first) first->setFocus(Qt::TabFocusReason);
}

QValidator::State NumberFieldValidator::validate(QString& input, int& position) const {
    QString kept;
    kept.reserve(input.size());
    int keptPosition = 0;
    // Unwanted characters are filtered out rather than refused, so the result is always
    // Acceptable. The cursor moves left by the number of characters dropped before it: "1a２" with
    // position 3 becomes "12" with position 2.
    for (int i = 0; i < input.size(); ++i) {
        QChar c = input[i];
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) {
            c = QChar(u'0' + (c.unicode() - 0xFF10));  // full-width digit
        } else if (c.unicode() == 0xFF0D) {
            c = QChar(u'-');  // full-width minus
        }
        if ((c < QChar(u'0') || c > QChar(u'9')) && c != QChar(u'-')) continue;
        kept += c;
        if (i < position) ++keptPosition;
    }
    input = kept;
    position = keptPosition;
    return Acceptable;
}

ToolWindows::~ToolWindows() {
    // Independent windows have no parent to take them along.
    for (auto& [key, window] : m_open) delete window.data();
}

QWidget* ToolWindows::Open(const std::string& key,
                           const std::function<QWidget*(QWidget* parent)>& create,
                           WindowOwner owner) {
    // A key names one window at a time, so asking again brings the open window forward instead of
    // building a second one.
    if (QWidget* open = Find(key)) {
        BringToFront(*open);
        return open;
    }
    // A window owned by the main window is parented to it; an independent one has no parent and is
    // deleted by the destructor.
    QWidget* parent = owner == WindowOwner::MainWindow ? &m_mainWindow : nullptr;
    QWidget* window = create(parent);
    if (parent) window->setWindowFlag(Qt::Dialog);  // a window of its own, kept above its owner
    window->setAttribute(Qt::WA_DeleteOnClose);
    UseToolWindowKeys(*window);
    m_open[key] = window;
    // Placing the window before show makes it appear beside the main window from the start; the
    // first field is focused once it is shown.
    PlaceBeside(*window, m_mainWindow);
    window->show();
    FocusFirstField(*window);
    window->raise();
    window->activateWindow();
    // The callback runs only for newly built windows, not when an open one is brought forward.
    if (m_created) m_created(key, *window);
    return window;
}

QWidget* ToolWindows::Find(const std::string& key) const {
    const auto it = m_open.find(key);
    return it == m_open.end() ? nullptr : it->second.data();
}

void ToolWindows::BringToFront(QWidget& window) {
    // A minimised window is restored first, so that raise and activate bring it into view.
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace scribbet
