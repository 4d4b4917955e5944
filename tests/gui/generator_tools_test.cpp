// The generator windows driven from their menu items, offscreen, with the
// fixture's fixed clock so that every random draw is known.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "editor_fixture.h"
#include "generate/account_password_dialog.h"
#include "generate/random_text_dialog.h"
#include "generate/template_text_dialog.h"

namespace scribbet {
namespace {

// Warnings from the add button: one for a name under three code-page bytes, one for a name already
// in the table.
const char kTooShort[] = "变量名称太短！必须大于3个字节！";
const char kRepeated[] = "变量名称重复！请使用不同的变量的名称！";
// Kept as code-page bytes because GetText returns the document in that code page.
const char kDashes[] = "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA";  // ————

// Builds a QString from a UTF-8 literal, so the Chinese in this file compares equal to the widget
// texts.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename W>
W* Child(QWidget* window, const char* name) {
    // Looks the child up by objectName; EXPECT rather than ASSERT lets it return null, so callers
    // that dereference the result check it again.
    W* child = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

std::vector<QString> LabelTexts(QWidget* window) {
    std::vector<QString> texts;
    // Texts of every label below the window, in findChildren order, for checks that do not depend
    // on the layout.
    for (const QLabel* label : window->findChildren<QLabel*>()) texts.push_back(label->text());
    return texts;
}

void Click(QAbstractButton* button) {
    // An ASSERT in a void function returns early, so a missing button fails the test without a
    // null click.
    ASSERT_NE(button, nullptr);
    MouseClick(*button);
}

// ---------------------------------------------------------------- template

class TemplateWindowTest : public EditorFixture {
protected:
    // Opens the template window through its menu item, as a user would, and keeps its inputs,
    // looked up by objectName.
    void SetUp() override {
        EditorFixture::SetUp();
        Trigger("generate.template");
        dialog = Open<TemplateTextDialog>();
        ASSERT_NE(dialog, nullptr);
        templateText = Child<QPlainTextEdit>(dialog, "templateText");
        variables = Child<QTreeWidget>(dialog, "variables");
        name = Child<QLineEdit>(dialog, "name");
        start = Child<QLineEdit>(dialog, "start");
        end = Child<QLineEdit>(dialog, "end");
        padding = Child<QCheckBox>(dialog, "padding");
        pad = Child<QLineEdit>(dialog, "pad");
        generate = Child<QPushButton>(dialog, "generate");
        add = Child<QPushButton>(dialog, "add");
        modify = Child<QPushButton>(dialog, "modify");
        // The button's objectName is delete, a C++ keyword, so the field is named remove.
        remove = Child<QPushButton>(dialog, "delete");
        clear = Child<QPushButton>(dialog, "clear");
    }
    // The four cells of a row as shown; for a missing row, an empty list, so comparisons fail with
    // readable output.
    QStringList Row(int row) const {
        QStringList cells;
        const QTreeWidgetItem* item = variables->topLevelItem(row);
        if (!item) return cells;
        for (int column = 0; column < 4; ++column) cells << item->text(column);
        return cells;
    }
    void ClickRow(int row) {
        QTreeWidgetItem* item = variables->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport, not to the
        // tree widget.
        QTest::mouseClick(variables->viewport(), Qt::LeftButton, {},
                          variables->visualItemRect(item).center());
    }

    // Owned by the dialog; null until SetUp finds them.
    TemplateTextDialog* dialog = nullptr;
    QPlainTextEdit* templateText = nullptr;
    QTreeWidget* variables = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* start = nullptr;
    QLineEdit* end = nullptr;
    QCheckBox* padding = nullptr;
    QLineEdit* pad = nullptr;
    QPushButton* generate = nullptr;
    QPushButton* add = nullptr;
    QPushButton* modify = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* clear = nullptr;
};

TEST_F(TemplateWindowTest, OpensOnceWithItsInitialFields) {
    EXPECT_EQ(dialog->windowTitle(), U("变量文本："));
    EXPECT_TRUE(dialog->isVisible());
    // No parent: the window is top level, separate from the main window.
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(templateText->toPlainText(), U("显示图片 (图片框{@%0}.图片，{@%0})\n"));
    EXPECT_EQ(name->text(), U("{@%0}"));
    EXPECT_EQ(start->text(), U("1"));
    EXPECT_EQ(end->text(), U("10"));
    EXPECT_TRUE(end->isEnabled());
    EXPECT_FALSE(padding->isChecked());
    // The padding switch has no text of its own.
    EXPECT_TRUE(padding->text().isEmpty());
    EXPECT_EQ(pad->text(), U("3"));
    EXPECT_EQ(generate->text(), U("生成"));
    EXPECT_EQ(add->text(), U("添加"));
    EXPECT_EQ(modify->text(), U("修改"));
    EXPECT_EQ(remove->text(), U("删除"));
    EXPECT_EQ(clear->text(), U("清空"));

    ASSERT_EQ(variables->columnCount(), 4);
    const char* headers[] = {"变量名", "变量起始值", "变量到达值", "变量补齐"};
    const int widths[] = {50, 80, 80, 80};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(variables->headerItem()->text(column), U(headers[column]));
        EXPECT_EQ(variables->columnWidth(column), widths[column]) << column;
        // Only the last two headers, end and padding, are centred.
        const bool centred = variables->headerItem()->textAlignment(column) & Qt::AlignHCenter;
        EXPECT_EQ(centred, column >= 2) << column;
    }
    EXPECT_EQ(variables->topLevelItemCount(), 0);

    // A second trigger reuses the open window: there is still one, and the typed start survives.
    Retype(start, "7");
    Trigger("generate.template");
    EXPECT_EQ(CountOpen<TemplateTextDialog>(), 1);
    EXPECT_EQ(start->text(), U("7"));
}

// name becomes the test's suffix, field is an objectName, typed is sent key by key, and shown is
// what must remain.
struct FilterCase {
    const char* name;
    const char* field;
    const char* typed;
    const char* shown;
};

class TemplateFilterTest : public TemplateWindowTest,
                           public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TemplateFilterTest, NumberFieldsTakeDigitsAndMinusOnly) {
    const FilterCase& c = GetParam();
    auto* field = Child<QLineEdit>(dialog, c.field);
    ASSERT_NE(field, nullptr);
    TypeOver(*field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
}

// Number fields drop letters, dots, spaces and plus: a1-b2.3 keeps 1-23, x9+8- keeps 98-, and a
// minus stays wherever it was typed. The name field filters nothing.
INSTANTIATE_TEST_SUITE_P(Cases, TemplateFilterTest,
                         ::testing::Values(FilterCase{"Start", "start", "a1-b2.3 ", "1-23"},
                                           FilterCase{"End", "end", "x9+8-", "98-"},
                                           FilterCase{"Pad", "pad", "-4e", "-4"},
                                           FilterCase{"NameTakesAnything", "name", "{a b}", "{a b}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateWindowTest, EndFieldFollowsTheStartField) {
    Retype(start, "25");
    EXPECT_EQ(end->text(), U("25"));  // an empty table spans nothing
    Retype(start, "1");
    Retype(end, "10");
    Click(add);
    // Once a row exists the span is fixed at its ten values: start 5 gives 5 + 9 = 14, and end can
    // no longer be typed.
    Retype(start, "5");
    EXPECT_EQ(end->text(), U("14"));
    EXPECT_FALSE(end->isEnabled());
}

struct WarningCase {
    const char* name;
    // The text typed into the name field; message is the warning it must cause.
    const char* typedName;  // UTF-8
    const char* message;
};

class TemplateWarningTest : public TemplateWindowTest,
                            public ::testing::WithParamInterface<WarningCase> {};

TEST_P(TemplateWarningTest, RefusesAndKeepsEverything) {
    const WarningCase& c = GetParam();
    Click(add);  // {@%0}, 1 .. 10
    ASSERT_EQ(variables->topLevelItemCount(), 1);
    // With start 4 the end shows 13, keeping the first row's span of ten.
    Retype(name, U(c.typedName));
    Retype(start, "4");
    Click(add);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.messages[0].text, c.message);
    // The refused add leaves the table at one row and every field as it was typed.
    EXPECT_EQ(variables->topLevelItemCount(), 1);
    EXPECT_EQ(name->text(), U(c.typedName));
    EXPECT_EQ(start->text(), U("4"));
    EXPECT_EQ(end->text(), U("13"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateWarningTest,
    ::testing::Values(WarningCase{"TwoBytes", "ab", kTooShort},
                      WarningCase{"OneChinese", "中", kTooShort},  // two bytes in the code page
                      WarningCase{"Empty", "", kTooShort},
                      WarningCase{"Repeated", "{@%0}", kRepeated}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateWindowTest, ThreeBytesAreAccepted) {
    // 中 is two code-page bytes and a is one, three in all, the smallest length accepted.
    Retype(name, U("中a"));
    Click(add);
    EXPECT_TRUE(prompts.messages.empty());
    // Pad is 0 because the padding switch is off.
    EXPECT_EQ(Row(0), (QStringList{U("中a"), "1", "10", "0"}));
}

TEST_F(TemplateWindowTest, AddThenGenerateFillsTheDocument) {
    edit().ResetText("old text");
    Click(add);
    // The first add takes the suggested name and the range 1 .. 10; the name field then suggests
    // the next name.
    EXPECT_EQ(Row(0), (QStringList{"{@%0}", "1", "10", "0"}));
    EXPECT_EQ(name->text(), U("{@%1}"));
    EXPECT_FALSE(end->isEnabled());
    Click(generate);
    AnsiText expected;
    // One copy of the template for each value from 1 to 10, with the variable replaced and its
    // line break written as CR LF, then encoded to the code page.
    for (int i = 1; i <= 10; ++i) {
        expected += EncodeAnsi("显示图片 (图片框" + std::to_string(i) + ".图片，" +
                               std::to_string(i) + ")\r\n");
    }
    EXPECT_EQ(edit().GetText(), expected);
    EXPECT_EQ(Row(0), (QStringList{"{@%0}", "1", "10", "0"}));
    // Generating leaves the table unchanged and the window open.
    EXPECT_TRUE(dialog->isVisible());
    // One undo step brings the old text back.
    Trigger("edit.undo");
    EXPECT_EQ(edit().GetText(), "old text");
}

TEST_F(TemplateWindowTest, PaddedSecondVariableRunsAlongside) {
    // Each template line uses both variables, so both advance together, one step per line.
    TypeOver(*templateText, "{@%0}:{@%1}\n");
    Click(padding);
    Click(add);  // {@%0}, 1 .. 10, width 3
    Retype(start, "5");
    Retype(pad, "4");
    Click(add);  // {@%1}, 5 .. 14, width 4
    EXPECT_EQ(Row(1), (QStringList{"{@%1}", "5", "14", "4"}));
    EXPECT_EQ(end->text(), U("10"));
    Click(generate);
    AnsiText expected;
    for (int i = 1; i <= 10; ++i) {
        // Traced: i = 1 gives 001:0005, i = 6 gives 006:0010 and i = 10 gives 010:0014; the widths
        // 3 and 4 come from the rows' padding.
        expected += (i < 10 ? "00" : "0") + std::to_string(i) + ":" + (i < 6 ? "000" : "00") +
                    std::to_string(i + 4) + "\r\n";
    }
    EXPECT_EQ(edit().GetText(), expected);
}

TEST_F(TemplateWindowTest, ChoosingARowLoadsItsCells) {
    Click(add);           // {@%0}, 1 .. 10, not padded
    Click(padding);
    Retype(start, "7");
    Click(add);           // {@%1}, 7 .. 16, width 3
    // Choosing a row copies its cells into the fields, so pad is 0 from the unpadded row.
    ClickRow(0);
    EXPECT_EQ(name->text(), U("{@%0}"));
    EXPECT_EQ(start->text(), U("1"));
    EXPECT_EQ(end->text(), U("10"));
    EXPECT_EQ(pad->text(), U("0"));
    EXPECT_TRUE(padding->isChecked());  // the switch keeps its state
    // Moving down with the keyboard loads the next row the same way, so loading follows the
    // current row, not only clicks.
    QTest::keyClick(variables, Qt::Key_Down);
    EXPECT_EQ(name->text(), U("{@%1}"));
    EXPECT_EQ(start->text(), U("7"));
    EXPECT_EQ(end->text(), U("16"));
    EXPECT_EQ(pad->text(), U("3"));
}

TEST_F(TemplateWindowTest, ModifyChangesTheSelectedRowOnly) {
    Click(add);
    Retype(start, "7");
    Click(add);
    ClickRow(1);
    Retype(name, "{x}");
    Retype(start, "20");
    // Modify rewrites only the chosen row; end follows start with the row's span, so 20 gives 29.
    Click(modify);
    EXPECT_EQ(Row(0), (QStringList{"{@%0}", "1", "10", "0"}));
    EXPECT_EQ(Row(1), (QStringList{"{x}", "20", "29", "0"}));

    // Ctrl and a click on the chosen row leave no row chosen.
    QTest::mouseClick(variables->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      variables->visualItemRect(variables->topLevelItem(1)).center());
    // Guards the next step: with no row chosen, modify must change nothing.
    ASSERT_TRUE(variables->selectedItems().isEmpty());
    Retype(name, "{y}");
    Click(modify);
    EXPECT_EQ(Row(1), (QStringList{"{x}", "20", "29", "0"}));
}

TEST_F(TemplateWindowTest, DeletingTheLastRowOrClearingResetsTheFields) {
    Click(add);
    ClickRow(0);
    // Removing the only row resets the fields, with end 50 and pad 3 rather than the window's
    // first values, and end can be typed again.
    Click(remove);
    EXPECT_EQ(variables->topLevelItemCount(), 0);
    EXPECT_TRUE(end->isEnabled());
    EXPECT_EQ(name->text(), U("{@%0}"));
    EXPECT_EQ(start->text(), U("1"));
    EXPECT_EQ(end->text(), U("50"));
    EXPECT_EQ(pad->text(), U("3"));

    Click(add);  // 1 .. 50
    Retype(start, "3");
    Click(add);  // 3 .. 52
    ClickRow(0);
    Click(remove);
    // The remaining row keeps its own name and range, and end stays locked because a row is left.
    EXPECT_EQ(Row(0), (QStringList{"{@%1}", "3", "52", "0"}));
    EXPECT_FALSE(end->isEnabled());

    Retype(start, "9");
    // Clear empties the table and resets the fields, even after start was changed.
    Click(clear);
    EXPECT_EQ(variables->topLevelItemCount(), 0);
    EXPECT_TRUE(end->isEnabled());
    EXPECT_EQ(start->text(), U("1"));
    EXPECT_EQ(end->text(), U("50"));
}

TEST_F(TemplateWindowTest, EmptyTableGivesTheTemplateOnce) {
    TypeOver(*templateText, U("第一行\n第二行"));
    Click(generate);
    // With no rows the template is copied once, its line break as CR LF, and no break is added at
    // the end.
    EXPECT_EQ(edit().GetText(), EncodeAnsi("第一行\r\n第二行"));
}

TEST_F(TemplateWindowTest, EndBelowStartEmptiesTheDocument) {
    edit().ResetText("old");
    Retype(start, "10");
    Retype(end, "5");
    // Add accepts an end below the start; generating from that row gives no lines and replaces the
    // old text with nothing.
    Click(add);
    Click(generate);
    EXPECT_EQ(edit().GetText(), "");
    EXPECT_EQ(Row(0), (QStringList{"{@%0}", "10", "5", "0"}));
}

// ---------------------------------------------------------------- accounts

class AccountWindowTest : public EditorFixture {
protected:
    // Opens the account window through its menu item before each test.
    void SetUp() override {
        EditorFixture::SetUp();
        Trigger("generate.accounts");
        dialog = Open<AccountPasswordDialog>();
        ASSERT_NE(dialog, nullptr);
    }
    // This Get takes an objectName and hides the fixture's file-reading Get inside this class.
    template <typename W>
    W* Get(const char* name) { return Child<W>(dialog, name); }
    QLineEdit* Field(const char* name) { return Get<QLineEdit>(name); }
    QRadioButton* Choice(const char* name) { return Get<QRadioButton>(name); }
    void Generate() { Click(Get<QPushButton>("generate")); }

    AccountPasswordDialog* dialog = nullptr;
};

// The order fixes the meaning of EnableCase::enabled: index i is the field named at position i.
const char* const kAccountFields[] = {"accountLength", "accountShortest", "accountLongest",
                                      "passwordLength", "passwordText", "passwordShortest",
                                      "passwordLongest", "count"};

TEST_F(AccountWindowTest, OpensOnceWithItsInitialStates) {
    EXPECT_EQ(dialog->windowTitle(), U("生成账号密码"));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(Choice("accountFixed")->text(), U("固定长度："));
    EXPECT_EQ(Choice("accountRange")->text(), U("长度范围  最短："));
    EXPECT_EQ(Choice("passwordFixed")->text(), U("固定长度："));
    EXPECT_EQ(Choice("passwordContent")->text(), U("固定内容："));
    EXPECT_EQ(Choice("passwordRange")->text(), U("长度范围  最短："));
    EXPECT_EQ(Get<QCheckBox>("accountLetterFirst")->text(), U("首位不为数字"));
    EXPECT_EQ(Get<QCheckBox>("passwordLetterFirst")->text(), U("首位不为数字"));
    EXPECT_EQ(Get<QPushButton>("generate")->text(), U("生成"));
    QStringList groups;
    for (const QGroupBox* group : dialog->findChildren<QGroupBox*>()) groups << group->title();
    // Group titles in findChildren order: account, password and count.
    EXPECT_EQ(groups, (QStringList{U("账号"), U("密码"), U("生成数量")}));
    const std::vector<QString> labels = LabelTexts(dialog);
    // Two longest labels, one in each group.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), U("最长：")), 2);

    EXPECT_FALSE(Choice("accountFixed")->isChecked());
    EXPECT_TRUE(Choice("accountRange")->isChecked());
    EXPECT_FALSE(Choice("passwordFixed")->isChecked());
    EXPECT_FALSE(Choice("passwordContent")->isChecked());
    EXPECT_TRUE(Choice("passwordRange")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("accountLetterFirst")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("passwordLetterFirst")->isChecked());
    for (const char* name : kAccountFields) {
        // Only count starts filled, with 10; every other field starts empty.
        EXPECT_EQ(Field(name)->text(), QString(std::string(name) == "count" ? "10" : "")) << name;
    }
    // Opening the window again keeps the open one and its typed count.
    Retype(Field("count"), "3");
    Trigger("generate.accounts");
    EXPECT_EQ(CountOpen<AccountPasswordDialog>(), 1);
    EXPECT_EQ(Field("count")->text(), U("3"));
}

struct EnableCase {
    const char* name;
    // Null clicks nothing after the common setup, which leaves the range chosen.
    const char* choice;  // clicked
    // Enabled states in the order of kAccountFields.
    bool enabled[8];
};

class AccountEnableTest : public AccountWindowTest,
                          public ::testing::WithParamInterface<EnableCase> {};

TEST_P(AccountEnableTest, ChoicesEnableTheirFields) {
    const EnableCase& c = GetParam();
    // Typed while its choice was on, then left with the range chosen again.
    Click(Choice("accountFixed"));
    Retype(Field("accountLength"), "8");
    Click(Choice("accountRange"));
    if (c.choice) Click(Choice(c.choice));
    // Each field's enabled state must match the case; count is enabled in every case.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Field(kAccountFields[i])->isEnabled(), c.enabled[i]) << kAccountFields[i];
    }
    // The letter-first switches stay enabled whatever is chosen.
    EXPECT_TRUE(Get<QCheckBox>("accountLetterFirst")->isEnabled());
    EXPECT_TRUE(Get<QCheckBox>("passwordLetterFirst")->isEnabled());
    EXPECT_EQ(Field("accountLength")->text(), U("8"));  // disabled fields keep their text
}

// AccountFixed enables accountLength and disables the account range; PasswordFixed enables
// passwordLength and PasswordContent enables passwordText, each disabling the password range.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountEnableTest,
    ::testing::Values(
        EnableCase{"Initial", nullptr, {false, true, true, false, false, true, true, true}},
        EnableCase{"AccountFixed", "accountFixed", {true, false, false, false, false, true, true, true}},
        EnableCase{"AccountRange", "accountRange", {false, true, true, false, false, true, true, true}},
        EnableCase{"PasswordFixed", "passwordFixed",
                   {false, true, true, true, false, false, false, true}},
        EnableCase{"PasswordContent", "passwordContent",
                   {false, true, true, false, true, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountWindowTest, BackToTheRangeDisablesTheFixedFieldAgain) {
    Click(Choice("accountFixed"));
    Click(Choice("passwordContent"));
    Click(Choice("accountRange"));
    Click(Choice("passwordRange"));
    // Both fixed fields, enabled by the clicks above, are disabled again.
    EXPECT_FALSE(Field("accountLength")->isEnabled());
    EXPECT_FALSE(Field("passwordText")->isEnabled());
    EXPECT_TRUE(Field("accountShortest")->isEnabled());
    EXPECT_TRUE(Field("passwordLongest")->isEnabled());
}

TEST_F(AccountWindowTest, NumberFieldsTakeDigitsAndMinusOnly) {
    for (const char* name : {"accountShortest", "accountLongest", "passwordShortest", "count"}) {
        QLineEdit* field = Field(name);
        // a-1b2 and a space keep -12 in each number field.
        TypeOver(*field, "a-1b2 ");
        EXPECT_EQ(field->text(), U("-12")) << name;
    }
    // passwordText must be enabled before it takes keys; it filters nothing.
    Click(Choice("passwordContent"));
    QTest::keyClicks(Field("passwordText"), "ab 1");
    EXPECT_EQ(Field("passwordText")->text(), U("ab 1"));
}

TEST_F(AccountWindowTest, FreshWindowGivesTenEmptyPairs) {
    edit().ResetText("old");
    // Range chosen with empty lengths and count 10: ten lines, each an empty account and an empty
    // password on either side of the dashes.
    Generate();
    AnsiText expected;
    for (int i = 0; i < 10; ++i) expected += JoinText(kDashes, "\r\n");
    EXPECT_EQ(edit().GetText(), expected);
    Trigger("edit.undo");
    EXPECT_EQ(edit().GetText(), "old");
}

TEST_F(AccountWindowTest, FixedClockGivesTheWorkedOutLine) {
    // The command reseeds (seed 1000, counter 332), the account reseeds to
    // 1332 and the password to 1484; the draws are worked out in the unit
    // tests of the account lists: account "7", password "A".
    clock.milliseconds = 1000;
    Click(Choice("accountFixed"));
    Retype(Field("accountLength"), "1");
    Click(Choice("passwordFixed"));
    Retype(Field("passwordLength"), "1");
    Retype(Field("count"), "1");
    Generate();
    // One line: account, dashes, password, CR LF.
    EXPECT_EQ(edit().GetText(), JoinText("7", kDashes, "A\r\n"));
}

TEST_F(AccountWindowTest, LetterFirstAndFixedContent) {
    Click(Choice("accountFixed"));
    Retype(Field("accountLength"), "8");
    Click(Get<QCheckBox>("accountLetterFirst"));
    Click(Choice("passwordContent"));
    // Pasted, since the Chinese cannot be sent as ASCII key events.
    PasteInto(*Field("passwordText"), U("密码"));
    Retype(Field("count"), "50");
    Generate();
    const AnsiText text = edit().GetText();
    const AnsiText tail = JoinText(kDashes, EncodeAnsi("密码"), "\r\n");
    std::size_t at = 0;
    int lines = 0;
    while (at < text.size()) {
        // A missing tail gives npos, which makes next - at huge, so the ASSERT fails and stops the
        // loop.
        const std::size_t next = text.find(tail, at);
        ASSERT_EQ(next - at, 8u) << text.substr(at);
        // Letter-first: the first account character is a letter; the cast keeps bytes above 127
        // valid for isalpha.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[at])));
        for (std::size_t i = at; i < next; ++i) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(text[i])));
        }
        at = next + tail.size();
        ++lines;
    }
    // Count 50 gives exactly fifty lines.
    EXPECT_EQ(lines, 50);
}

TEST_F(AccountWindowTest, CountZeroEmptiesTheDocument) {
    edit().ResetText("old");
    Retype(Field("count"), "0");
    Generate();
    // Count 0 still replaces the document, leaving it empty.
    EXPECT_EQ(edit().GetText(), "");
}

// ---------------------------------------------------------------- random text

class RandomTextWindowTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Trigger("generate.randomText");
        dialog = Open<RandomTextDialog>();
        ASSERT_NE(dialog, nullptr);
        // Only length is kept; the other inputs are looked up where they are used.
        length = Child<QLineEdit>(dialog, "length");
    }
    void Generate() { Click(Child<QPushButton>(dialog, "generate")); }

    RandomTextDialog* dialog = nullptr;
    QLineEdit* length = nullptr;
};

TEST_F(RandomTextWindowTest, OpensOnceWithItsInitialStates) {
    EXPECT_EQ(dialog->windowTitle(), U("随机文本"));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    const std::vector<QString> labels = LabelTexts(dialog);
    EXPECT_NE(std::find(labels.begin(), labels.end(), U("文本长度：")), labels.end());
    EXPECT_EQ(length->text(), U("10"));
    EXPECT_EQ(Child<QRadioButton>(dialog, "digits")->text(), U("整数"));
    EXPECT_EQ(Child<QRadioButton>(dialog, "letters")->text(), U("字母"));
    EXPECT_EQ(Child<QRadioButton>(dialog, "mixed")->text(), U("整数字母混合"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "digits")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "letters")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "mixed")->isChecked());
    EXPECT_EQ(Child<QPushButton>(dialog, "generate")->text(), U("生成"));
    const auto groups = dialog->findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_TRUE(groups[0]->title().isEmpty());

    // The keys go in after the existing 10: x is dropped, and the minus and digit are kept, so the
    // filter checks characters, not the whole number.
    QTest::keyClicks(length, "x-5");
    EXPECT_EQ(length->text(), U("10-5"));
    Trigger("generate.randomText");
    EXPECT_EQ(CountOpen<RandomTextDialog>(), 1);
    EXPECT_EQ(length->text(), U("10-5"));
}

struct RandomTextCase {
    const char* name;
    // Value given to the fixed clock before generating; choice is a radio button's objectName,
    // length is typed, and expected is the whole document afterwards.
    std::uint32_t milliseconds;
    const char* choice;
    const char* length;
    const char* expected;
};

class RandomTextGenerateTest : public RandomTextWindowTest,
                               public ::testing::WithParamInterface<RandomTextCase> {};

// The draws from seeds 1000 and 2000 are worked out in the unit tests of
// the random source.
TEST_P(RandomTextGenerateTest, ReplacesTheDocument) {
    const RandomTextCase& c = GetParam();
    edit().ResetText("old\r\ntext");
    clock.milliseconds = c.milliseconds;
    Click(Child<QRadioButton>(dialog, c.choice));
    Retype(length, c.length);
    Generate();
    // The old text is replaced, not appended to.
    EXPECT_EQ(edit().GetText(), c.expected);
}

// Zero, negative and empty lengths all give an empty document.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTextGenerateTest,
    ::testing::Values(RandomTextCase{"TenDigits", 1000, "digits", "10", "4198976280"},
                      RandomTextCase{"Letters", 2000, "letters", "3", "nWd"},
                      RandomTextCase{"Mixed", 1000, "mixed", "4", "rX1X"},
                      RandomTextCase{"Zero", 1000, "mixed", "0", ""},
                      RandomTextCase{"Negative", 1000, "digits", "-4", ""},
                      RandomTextCase{"Empty", 1000, "letters", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomTextWindowTest, AllGeneratorsShareOneRandomSource) {
    clock.milliseconds = 1000;
    // An account list of no lines still reseeds: seed 1000, counter 332.
    Trigger("generate.accounts");
    // The account window opens beside the random text window, which stays open.
    auto* accounts = Open<AccountPasswordDialog>();
    ASSERT_NE(accounts, nullptr);
    Retype(Child<QLineEdit>(accounts, "count"), "0");
    Click(Child<QPushButton>(accounts, "generate"));
    // So this reseed gives 1000 + 332 = 1332: 1332 * 214013 + 2531011 =
    // 287596327, >> 16 = 4388, digit 48 + 4388 % 10 = '8'. A source of its
    // own would start from seed 1000 and give '4'.
    Retype(length, "1");
    Generate();
    EXPECT_EQ(edit().GetText(), "8");
    // The same millisecond again: that reseed left the counter at
    // 332 + (1332 & 255 = 52) + 100 = 484, so seed 1000 + 484 = 1484: 1484 * 214013 + 2531011 = 320126303,
    // >> 16 = 4884 -> '4'.
    Generate();
    EXPECT_EQ(edit().GetText(), "4");
}

}  // namespace
}  // namespace scribbet
