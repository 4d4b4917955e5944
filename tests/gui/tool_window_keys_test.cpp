// The keyboard of every tool window, driven with real keys offscreen: the
// focus on opening, Enter, Escape, Alt, Tab and number fields.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "editor_fixture.h"

namespace scribbet {
namespace {

struct ToolWindowCase {
    // The generated test name, prefixed by the suite prefix Windows.
    const char* name;
    const char* command;     // the menu command that opens it
    // Compared through QString::fromUtf8 against each visible top-level window.
    const char* title;
    const char* firstField;  // where the focus starts
    const char* enterField;  // a one-line field where Enter presses the main button (null: none tried)
    const char* mainButton;  // what Enter in a field presses
    const char* otherButton; // a button that Enter presses when it has the focus (null: none)
};
// Failures print only the case name.
void PrintTo(const ToolWindowCase& c, std::ostream* os) { *os << c.name; }

// The keyboard tests are parameterized over every tool window.
class ToolWindowKeys : public EditorFixture, public ::testing::WithParamInterface<ToolWindowCase> {
protected:
    // Opens the case's window through its menu item; the window in front.
    QWidget& OpenCaseWindow() {
        // Unlike the check in the other tests, this one keeps the last visible window with the
        // title and does not require it to be the only one.
        Trigger(GetParam().command);
        QWidget* found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(GetParam().title)) found = widget;
        }
        EXPECT_NE(found, nullptr) << GetParam().title;
        // Returning the main window keeps the reference valid after the recorded failure; the test
        // goes on against it.
        if (!found) return window();
        if (QApplication::activeWindow() != found) {
            // Offscreen, a window owned by the main window is not made
            // active by itself; on a desktop the click on it does that.
            QApplication::setActiveWindow(found);
        }
        // Key events below go to the focus widget, which only works while the tool window is
        // active.
        EXPECT_EQ(QApplication::activeWindow(), found);
        return *found;
    }
    // A QPlainTextEdit keeps a plain Tab for itself, so the walks add Ctrl to move focus out of
    // it.
    static bool IsMultiLineFocus() { return qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()); }
    // Formats as objectName(className) or "none", so focus comparisons print readable names when
    // they fail.
    static QString NameOf(const QWidget* widget) {
        return widget ? widget->objectName() + "(" + widget->metaObject()->className() + ")" : "none";
    }
};

TEST_P(ToolWindowKeys, OpensWithTheFocusInItsFirstField) {
    QWidget& tool = OpenCaseWindow();
    // An empty firstField string, as for DeleteSpaces and About, means the window has no field to
    // focus.
    if (!*GetParam().firstField) {
        // No field: the focus is on the first control, or nowhere.
        QWidget* focus = QApplication::focusWidget();
        // Focus may be absent, but if present it must be inside this tool window.
        EXPECT_TRUE(!focus || focus->window() == &tool) << NameOf(focus).toStdString();
        // If the focus is on a push button, that button must not be the default one.
        if (auto* button = qobject_cast<QPushButton*>(focus)) EXPECT_FALSE(button->isDefault());
        return;
    }
    // Compared by name, so a failure shows which widget got the focus instead.
    EXPECT_EQ(NameOf(QApplication::focusWidget()),
              NameOf(tool.findChild<QWidget*>(QString::fromLatin1(GetParam().firstField))));
}

TEST_P(ToolWindowKeys, EscapeClosesIt) {
    QWidget& tool = OpenCaseWindow();
    // The QPointer becomes null if closing deletes the window, so the check accepts a window that
    // is either deleted or hidden.
    QPointer<QWidget> watched(&tool);
    // Escape goes to the focus widget if there is one, otherwise to the window itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &tool, Qt::Key_Escape);
    EXPECT_TRUE(!watched || !watched->isVisible());
}

TEST_P(ToolWindowKeys, AltWithALetterTypesNothingAndEnterPressesTheMainButton) {
    // Windows whose enterField is null have no one-line field to test.
    if (!GetParam().enterField) GTEST_SKIP() << "no one-line field to press Enter in";
    QWidget& tool = OpenCaseWindow();
    auto* field = tool.findChild<QLineEdit*>(QString::fromLatin1(GetParam().enterField));
    ASSERT_NE(field, nullptr);
    auto* main = tool.findChild<QAbstractButton*>(QString::fromLatin1(GetParam().mainButton));
    ASSERT_NE(main, nullptr);
    // Focusing with the Tab reason behaves like tabbing in; the clear then makes the text start
    // empty regardless of what focusing selected.
    field->setFocus(Qt::TabFocusReason);
    field->clear();
    // Digits are used so that digits-only fields accept them as well.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    // Q and J are nobody's letter in any tool window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
    // Neither Alt chord added characters to the field.
    EXPECT_EQ(field->text(), "12");
    // The spy is created after typing, so it counts only the Return press.
    QSignalSpy pressed(main, &QAbstractButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return in a one-line field clicks the main button exactly once.
    EXPECT_EQ(pressed.count(), 1);
}

TEST_P(ToolWindowKeys, EnterOnAFocusedButtonPressesThatButton) {
    // Only Find, Template and BatchMergeSplit name a second button.
    if (!GetParam().otherButton) GTEST_SKIP() << "one button only";
    QWidget& tool = OpenCaseWindow();
    auto* main = tool.findChild<QAbstractButton*>(QString::fromLatin1(GetParam().mainButton));
    auto* other = tool.findChild<QAbstractButton*>(QString::fromLatin1(GetParam().otherButton));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other, nullptr);
    // Some buttons wait for text.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) QTest::keyClicks(QApplication::focusWidget(), "12");
    // Reached with Tab, as a user does.
    for (int i = 0; i < 40 && QApplication::focusWidget() != other; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, IsMultiLineFocus() ? Qt::ControlModifier : Qt::NoModifier);
    }
    ASSERT_EQ(QApplication::focusWidget(), other);
    QSignalSpy mainPressed(main, &QAbstractButton::clicked);
    QSignalSpy otherPressed(other, &QAbstractButton::clicked);
    // Return on the focused button must click it and not the main button.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(otherPressed.count(), 1);
    EXPECT_EQ(mainPressed.count(), 0);
}

// Tab walks every control once and comes back; Shift+Tab walks the same way
// back; a radio-button group is one stop, on its checked button.
TEST_P(ToolWindowKeys, TabWalksEveryControlOnceAndShiftTabWalksBack) {
    QWidget& tool = OpenCaseWindow();
    QWidget* start = QApplication::focusWidget();
    if (!start) GTEST_SKIP() << "nothing to focus";
    // The walk starts from wherever the window put the focus on opening.
    std::vector<QWidget*> forward{start};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, IsMultiLineFocus() ? Qt::ControlModifier : Qt::NoModifier);
        // Reaching the start again ends the round.
        if (QApplication::focusWidget() == start) break;
        QWidget* now = QApplication::focusWidget();
        // A second visit to a control before the round closes fails immediately and names it.
        ASSERT_EQ(std::count(forward.begin(), forward.end(), now), 0) << NameOf(now).toStdString();
        // Tab must not leave the tool window.
        ASSERT_EQ(now->window(), &tool);
        // A radio group contributes only its checked button as a stop.
        if (auto* radio = qobject_cast<QRadioButton*>(now)) EXPECT_TRUE(radio->isChecked()) << NameOf(now).toStdString();
        forward.push_back(now);
    }
    // If 40 presses did not close the round, the walk back is not attempted.
    ASSERT_EQ(QApplication::focusWidget(), start);
    // It walks the recorded stops in reverse, leaving out the start. For example, with stops
    // [start, a, b, c], Shift+Tab from start must reach c, then b, then a.
    for (auto it = forward.rbegin(); it != forward.rend() - 1; ++it) {
        // Backtab needs Shift; Ctrl is added while a plain-text box has the focus, as for Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, IsMultiLineFocus() ? (Qt::ShiftModifier | Qt::ControlModifier) : Qt::ShiftModifier);
        EXPECT_EQ(NameOf(QApplication::focusWidget()), NameOf(*it));
    }
}
// The three batch cases share one title, which OpenCaseWindow allows because it keeps the last
// match. About has no field, no main button and no other button, so both Enter tests skip it.
INSTANTIATE_TEST_SUITE_P(
    Windows, ToolWindowKeys,
    ::testing::Values(
        ToolWindowCase{"Find", "search.find", "搜寻", "findText", "findText", "findNext", "findPrevious"},
        ToolWindowCase{"Replace", "replace.basic", "替换", "searchText", "replacementText", "replace", nullptr},
        ToolWindowCase{"LineBreakReplace", "replace.lineBreak", "替换_换行符", "searchBefore", "replacementAfter", "replace", nullptr},
        ToolWindowCase{"TabReplace", "replace.tab", "替换_TAB", "searchBefore", "searchAfter", "replace", nullptr},
        ToolWindowCase{"Regex", "replace.regex", "正则替换/提取", "firstField", "secondField", "action", nullptr},
        ToolWindowCase{"ByteRange", "text.byteRange", "保留指定位置", "firstField", "secondField", "action", nullptr},
        ToolWindowCase{"LineBreakCount", "lineBreaks.count", "连续换行符数变更", "replacedCount", "insertedCount", "confirm", nullptr},
        ToolWindowCase{"Split", "text.split", "分割文本", "separator", "separator", "startSplit", nullptr},
        ToolWindowCase{"Indent", "spaces.indent", "段前空格", "indentation", "indentation", "adjust", nullptr},
        ToolWindowCase{"DeleteSpaces", "spaces.delete", "删除空格", "", nullptr, "confirm", nullptr},
        ToolWindowCase{"NumberedLines", "generate.numberedLines", "生成带序号文本", "leftText", "rightText", "action", nullptr},
        ToolWindowCase{"ParagraphStart", "paragraphs.prefix", "段前插入", "leftText", "leftText", "action", nullptr},
        ToolWindowCase{"ParagraphEnd", "paragraphs.suffix", "段后插入", "leftText", "leftText", "action", nullptr},
        ToolWindowCase{"ParagraphPart", "paragraphs.part", "段部分", "textOne", "textTwo", "confirm", nullptr},
        ToolWindowCase{"ParagraphSelect", "paragraphs.select", "删除/保留指定段", "paragraphNumbers", "paragraphNumbers", "run", nullptr},
        ToolWindowCase{"Template", "generate.template", "变量文本：", "templateText", "name", "generate", "add"},
        ToolWindowCase{"Accounts", "generate.accounts", "生成账号密码", "accountShortest", "count", "generate", nullptr},
        ToolWindowCase{"RandomText", "generate.randomText", "随机文本", "length", "length", "generate", nullptr},
        ToolWindowCase{"UrlSource", "file.urlSource", "取网址源码", "url", nullptr, "open", nullptr},
        ToolWindowCase{"BatchMergeSplit", "batch.mergeSplit", "文件批量操作", "customSeparator", "customSeparator", "merge", "split"},
        ToolWindowCase{"BatchHeaderFooter", "batch.headerFooter", "文件批量操作", "key", "key", "run", nullptr},
        ToolWindowCase{"BatchConversion", "batch.encoding", "文件批量操作", "conversionList", nullptr, "convert", nullptr},
        ToolWindowCase{"About", "help.about", "关于", "", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A label's letter, e.g. "替换为(P)：", moves to its field; it types nothing.
struct MnemonicCase {
    // The menu command that opens the window.
    const char* command;
    const char* title;
    // The field that has the focus on opening and receives the first typing.
    const char* from;
    // The field whose label carries the letter P, which Alt+P must move to.
    const char* to;
};
// Tests with hand-written cases that share one way of bringing a window to the front.
class LabelLetters : public EditorFixture {
protected:
    // The visible window with this title, made active as a click on it would.
    static QWidget* Titled(const char* title) {
        // The last visible window with the title wins, and it is made active because offscreen
        // windows are not activated by themselves.
        QWidget* found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title)) found = widget;
        }
        if (found) QApplication::setActiveWindow(found);
        return found;
    }
};

TEST_F(LabelLetters, AltWithTheLetterOfALabelMovesToItsField) {
    const MnemonicCase cases[] = {
        {"replace.basic", "替换", "searchText", "replacementText"},
        {"replace.lineBreak", "替换_换行符", "searchBefore", "replacementBefore"},
        {"replace.tab", "替换_TAB", "searchBefore", "replacementBefore"},
        {"replace.regex", "正则替换/提取", "firstField", "secondField"},
    };
    for (const MnemonicCase& c : cases) {
        // Failures inside the loop carry the window title.
        SCOPED_TRACE(c.title);
        // Each window is opened in a freshly restarted editor, so earlier cases leave no windows
        // behind.
        Restart();
        Trigger(c.command);
        // Checked only for presence; the window found by title replaces it.
        QWidget* tool = QApplication::activeWindow();
        ASSERT_NE(tool, nullptr);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(c.title)) tool = widget;
        }
        QApplication::setActiveWindow(tool);
        auto* from = tool->findChild<QLineEdit*>(c.from);
        auto* to = tool->findChild<QLineEdit*>(c.to);
        ASSERT_TRUE(from && to);
        // Typing below relies on the focus starting in the from field.
        ASSERT_EQ(QApplication::focusWidget(), from);
        QTest::keyClicks(from, "abc");
        // All four windows use P as the letter of their replacement label.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), "XY");
        // The Alt chord typed nothing into the first field, and the text typed afterwards went to
        // the second.
        EXPECT_EQ(from->text(), "abc");
        EXPECT_EQ(to->text(), "XY");
    }
}

TEST_F(LabelLetters, TabIntoARadioGroupLandsOnItsCheckedButton) {
    Trigger("replace.regex");
    QWidget* tool = Titled("正则替换/提取");
    ASSERT_NE(tool, nullptr);
    auto* extract = tool->findChild<QRadioButton*>("secondOperation");
    // A real click both checks the extract button and unchecks the replace button.
    QTest::mouseClick(extract, Qt::LeftButton);
    ASSERT_TRUE(extract->isChecked());
    // The mouse reason places focus without the side effects of tabbing in.
    tool->findChild<QLineEdit*>("firstField")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // One step back from firstField enters the radio group on its checked button, not on its first
    // one.
    EXPECT_EQ(QApplication::focusWidget(), extract);
    // Leaving the group skips its other button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The action button comes just before the radio group in the tab order.
    EXPECT_EQ(QApplication::focusWidget(), tool->findChild<QWidget*>("action"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Two Tabs forward go from the button through the group back to firstField, confirming the
    // order action, group, firstField.
    EXPECT_EQ(QApplication::focusWidget(), tool->findChild<QWidget*>("firstField"));
}

TEST_F(LabelLetters, TheTemplateBoxKeepsTabAndCtrlTabLeavesIt) {
    Trigger("generate.template");
    QWidget* tool = Titled("变量文本：");
    ASSERT_NE(tool, nullptr);
    // The template text is a multi-line box, not a line edit.
    auto* box = tool->findChild<QPlainTextEdit*>("templateText");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->clear();
    QTest::keyClicks(box, "a");
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClicks(box, "b");
    // A plain Tab inside the box is inserted as a tab character between "a" and "b".
    EXPECT_EQ(box->toPlainText(), "a\tb");
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab moves the focus out of the box but keeps it inside the tool window.
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_EQ(QApplication::focusWidget()->window(), tool);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab from the next control returns to the box.
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// Digits-only fields keep the digits of pasted text, full-width ones folded.
TEST_F(LabelLetters, PastingIntoADigitsOnlyFieldKeepsTheDigits) {
    // Each entry gives the command, window title and field name of a digits-only field in a
    // different window.
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"generate.randomText", "随机文本", "length"},
        {"generate.accounts", "生成账号密码", "count"},
        {"generate.template", "变量文本：", "start"},
        {"text.byteRange", "保留指定位置", "firstField"},
    };
    for (const auto& [command, title, name] : fields) {
        SCOPED_TRACE(name);
        Trigger(command);
        QWidget* tool = Titled(title);
        ASSERT_NE(tool, nullptr);
        auto* field = tool->findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        // Selecting all makes the paste replace any existing text.
        field->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8("1\xEF\xBC\x92x3"));  // 1２x3
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // Pasting "1", the full-width two, "x" and "3" leaves "123": the letter is dropped and the
        // full-width digit becomes '2'.
        EXPECT_EQ(field->text(), "123");
        QTest::keyClicks(field, "a-4");
        // Typed keys are filtered too: the minus is kept, the letter is not.
        EXPECT_EQ(field->text(), "123-4");
        // Each window is closed before the next command opens another.
        tool->close();
    }
}

TEST_F(LabelLetters, TheVariableNameColumnShowsWholeNames) {
    Trigger("generate.template");
    QWidget* tool = Titled("变量文本：");
    ASSERT_NE(tool, nullptr);
    // The name field and the variables table of the template window.
    auto* name = tool->findChild<QLineEdit*>("name");
    auto* table = tool->findChild<QTreeWidget*>("variables");
    name->setFocus(Qt::MouseFocusReason);
    name->selectAll();
    // Chinese is pasted: key events carry only what a keyboard types.
    QApplication::clipboard()->setText(QString::fromUtf8("{@%\xE5\xBA\x8F\xE5\x8F\xB7\xE5\x8F\x98\xE9\x87\x8F}"));  // {@%序号变量}
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // The add button turns the name field's text into a row of the table.
    QTest::mouseClick(tool->findChild<QPushButton*>("add"), Qt::LeftButton);
    ASSERT_EQ(table->topLevelItemCount(), 1);
    const QString longest = table->topLevelItem(0)->text(0);
    // The row shows the pasted name unchanged, with nothing elided.
    EXPECT_EQ(longest, QApplication::clipboard()->text());
    // The first column is at least as wide as the rendered name, so the whole name fits.
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance(longest));
}

// In the find window Enter finds on, Shift+Enter back; F3 and Shift+F3 too.
TEST_F(LabelLetters, FindWindowKeys) {
    // "ab" occurs at bytes 0, 3 and 6.
    edit().ResetText("ab ab ab");
    Trigger("search.find");
    QWidget* tool = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == "搜寻") tool = widget;
    }
    ASSERT_NE(tool, nullptr);
    QApplication::setActiveWindow(tool);
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    // The first Return finds the first "ab" from the start; the expected selections give start
    // then length.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit().GetSelection(), (Selection{0, 2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit().GetSelection(), (Selection{3, 2}));
    // Shift+Return searches backwards from 3 to 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(edit().GetSelection(), (Selection{0, 2}));
    // F3 repeats forward from the current match, to 3 and then to 6; Shift+F3 then steps back to
    // 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(edit().GetSelection(), (Selection{3, 2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(edit().GetSelection(), (Selection{6, 2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(edit().GetSelection(), (Selection{3, 2}));
    // The find window stays active through every key.
    EXPECT_EQ(QApplication::activeWindow(), tool);
    // Finding only moves the selection; the text is unchanged.
    EXPECT_EQ(edit().GetText(), "ab ab ab");
}

}  // namespace
}  // namespace scribbet
