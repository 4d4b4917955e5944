// The case and width, line-break, split and space tools driven through the
// real menu of a whole editor, offscreen.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

#include "editor_fixture.h"
#include "reshape/delete_spaces_dialog.h"
#include "reshape/indent_dialog.h"
#include "reshape/line_break_count_dialog.h"
#include "reshape/split_text_dialog.h"

namespace scribbet {
namespace {

// A failing case is named by its name rather than by its bytes.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
    // Argument-dependent lookup finds this overload for the case types of this namespace, and the
    // decltype in its return type removes it for any type that has no name member. gtest falls
    // back on operator<< when it prints a parameter, so a failing case is reported as, say,
    // "Upper" rather than as its raw bytes.
    return os << c.name;
}

// Bytes used below: D6 D0 中, CE C4 文, A1 A1 full-width space, A3 AC
// full-width comma, A3 C1 Ａ, A3 E1 ａ, A3 B1 １, 81 61 a double-byte character
// whose trail byte is the code of 'a'.

const char kCountTitle[] = "连续换行符数变更";
// These captions are compared through QString::fromUtf8, so they must stay UTF-8 source text,
// unlike the document bytes in the cases, which use the double-byte codes listed above.
const char kReplacedLabel[] = "被替换的换行符数量：";
const char kInsertedLabel[] = "欲替换的换行符数量：";
const char kConfirm[] = "确定";
// Compared for equality with the whole message, not found inside it, so any change to its wording
// breaks both refusal tests.
const char kTooLongAfterReplacing[] = "替换后的文本过长，未作更改。";
const char kSplitTitle[] = "分割文本";
const char kSeparatorLabel[] = "分隔符：";
const char kStartSplit[] = "开始分割";
const char kSplitNote[] = "注：分割后的文本以段的形式体现";
const char kIndentTitle[] = "段前空格";
// Set as the window's title only after an adjust is carried out; a refused adjust leaves
// kIndentTitle in place.
const char kIndentDoneTitle[] = "段前空格——调整完毕！";
const char kIndentLabel[] = "要在每段前填充几个空格？默认为4个，也就两个汉字的长度。";
const char kAdjust[] = "调整";
const char kTooLongAfterAdjusting[] = "调整后的文本过长，未作更改。";
const char kDeleteTitle[] = "删除空格";
const char kDeleteLabel[] = "需要删除空格部分：";

class ReshapeToolsTest : public EditorFixture {
protected:
    // Opens a tool window from its menu item and waits until it is shown.
    template <typename W>
    W* OpenFromMenu(const std::string& command) {
        // Open<W> can find no window, and then nullptr is returned for the test to assert on, so
        // the exposure wait runs only on a window that exists.
        Trigger(command);
        W* window = Open<W>();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
    // A text loaded as from a file, all selected: a write would reset that.
    void Load(const AnsiText& text) {
        edit().ResetText(text);
        // Selecting everything gives a selection that differs from the {0, 0} a rewrite leaves.
        // ActAtOnceTest uses the difference to see that the text was written, and
        // UnchangedTextTest to see that it was not.
        edit().SelectAll();
    }
    static int CountLabels(const QWidget& window, const char* utf8) {
        // findChildren searches all descendants, and adding each bool comparison counts exact
        // matches, so a duplicated label shows up as 2 and a reworded one as 0.
        int n = 0;
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            n += label->text() == QString::fromUtf8(utf8);
        }
        return n;
    }
    static void Click(QWidget* button) {
        // A fatal failure here ends only this helper, so the calling test goes on with its next
        // check.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // After a tool's edit: modified, and one Undo gives the loaded text back.
    void ExpectOneUndoStepBackTo(const AnsiText& before) {
        EXPECT_TRUE(edit().IsModified());
        // One Undo must restore the loaded text, which shows that the tool wrote the whole change
        // as a single undo step.
        edit().Undo();
        EXPECT_EQ(edit().GetText(), before);
    }
    static void CloseAndDestroy(QWidget* window) {
        window->close();
        // Delivering the posted deferred deletions now runs any deleteLater that the close
        // scheduled, so CountOpen can see the window gone without returning to an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Act-at-once commands --------------------------------------------------

struct CommandCase {
    const char* name;
    const char* command;
    // Bytes in the document's double-byte encoding, loaded with Load; expected is the whole text
    // after the command.
    std::string text;
    std::string expected;
};

class ActAtOnceTest : public ReshapeToolsTest,
                      public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ActAtOnceTest, MenuItemRewritesTheWholeTextAsOneUndoStep) {
    const CommandCase& c = GetParam();
    Load(c.text);
    Trigger(c.command);
    EXPECT_EQ(edit().GetText(), c.expected);
    // A rewrite leaves the caret at the start, which differs from the select-all made by Load.
    EXPECT_EQ(edit().GetSelection(), (Selection{0, 0}));
    ExpectOneUndoStepBackTo(c.text);
}

// The "\x81" "a" split keeps the hex escape from taking the 'a'. In that pair 'a' is a trail byte,
// so case conversion leaves it as it is, and full-width letters such as A3 E1 are not converted
// either. Collapse turns three breaks, and also the two at the end, into one each. Merge removes
// every break.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActAtOnceTest,
    ::testing::Values(
        CommandCase{"Upper", "convert.upper", "ab\x81" "a\xA3\xE1\r\nz", "AB\x81" "a\xA3\xE1\r\nZ"},
        CommandCase{"Lower", "convert.lower", "AB\x81" "A\xA3\xC1", "ab\x81" "A\xA3\xC1"},
        CommandCase{"FullWidth", "convert.fullWidth", "\xD6\xD0" "1 a\r\n",
                    "\xD6\xD0\xA3\xB1\xA1\xA1\xA3\xE1\r\n"},
        CommandCase{"HalfWidth", "convert.halfWidth", "\xA3\xB1\xA1\xA1\xA3\xE1\xD6\xD0",
                    "1 a\xD6\xD0"},
        CommandCase{"Collapse", "lineBreaks.collapse", "a\r\n\r\n\r\nb\r\n\r\n", "a\r\nb\r\n"},
        CommandCase{"Merge", "paragraphs.merge", "a\r\n\r\nb\r\n", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

class UnchangedTextTest : public ReshapeToolsTest,
                          public ::testing::WithParamInterface<CommandCase> {};

// A text the command leaves as it is stays unmodified, with nothing to undo;
// the collapse does not even write it, so the selection stays too.
TEST_P(UnchangedTextTest, LeavesTheDocumentUnmodified) {
    const CommandCase& c = GetParam();
    Load(c.text);
    // Taken after Load, so this is the select-all.
    const Selection before = edit().GetSelection();
    Trigger(c.command);
    EXPECT_EQ(edit().GetText(), c.expected);
    EXPECT_FALSE(edit().IsModified());
    // Undo must have no step left, not merely give back the same text.
    EXPECT_FALSE(edit().CanUndo());
    // Only the collapse is held to the old selection; the other commands may write the unchanged
    // text back, and that moves the selection.
    if (std::string(c.command) == "lineBreaks.collapse") {
        EXPECT_EQ(edit().GetSelection(), before);
    }
}

// In CollapseAcrossALeadByte the \x81 takes the CR after it as its trail byte, so only one whole
// CR LF follows it and there is no double break to collapse.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnchangedTextTest,
    ::testing::Values(
        CommandCase{"UpperOfEmpty", "convert.upper", "", ""},
        CommandCase{"UpperOfUpper", "convert.upper", "AB\xD6\xD0", "AB\xD6\xD0"},
        CommandCase{"CollapseWithoutADoubleBreak", "lineBreaks.collapse", "a\r\nb\r\n", "a\r\nb\r\n"},
        CommandCase{"CollapseAcrossALeadByte", "lineBreaks.collapse", "\x81\r\n\r\n", "\x81\r\n\r\n"},
        CommandCase{"MergeWithoutABreak", "paragraphs.merge", "ab", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// Line-break count ------------------------------------------------------

TEST_F(ReshapeToolsTest, CountWindowOpensOnceWithItsFields) {
    auto* window = OpenFromMenu<LineBreakCountDialog>("lineBreaks.count");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kCountTitle));
    // With no parent it is a top-level window of its own, not a child of the editor.
    EXPECT_EQ(window->parentWidget(), nullptr);  // a window of its own
    EXPECT_EQ(CountLabels(*window, kReplacedLabel), 1);
    EXPECT_EQ(CountLabels(*window, kInsertedLabel), 1);
    auto* replaced = window->findChild<QLineEdit*>("replacedCount");
    auto* inserted = window->findChild<QLineEdit*>("insertedCount");
    auto* confirm = window->findChild<QPushButton*>("confirm");
    ASSERT_TRUE(replaced && inserted && confirm);
    EXPECT_EQ(replaced->text(), "3");
    EXPECT_EQ(inserted->text(), "2");
    EXPECT_EQ(confirm->text(), QString::fromUtf8(kConfirm));
    // Above the replaced count's field: its label comes first.
    EXPECT_LT(replaced->y(), inserted->y());

    // Choosing the menu item again must bring back the same window with the edited field, not a
    // second copy with its defaults.
    Retype(replaced, "5");
    EXPECT_EQ(OpenFromMenu<LineBreakCountDialog>("lineBreaks.count"), window);
    EXPECT_EQ(CountOpen<LineBreakCountDialog>(), 1);
    EXPECT_EQ(replaced->text(), "5");

    // Closed, it is gone with its fields; opened again, it starts afresh.
    CloseAndDestroy(window);
    EXPECT_EQ(CountOpen<LineBreakCountDialog>(), 0);
    window = OpenFromMenu<LineBreakCountDialog>("lineBreaks.count");
    ASSERT_NE(window, nullptr);
    // The old field pointers went with the closed window, so the field is looked up in the new
    // one; "3" shows that its defaults were restored.
    EXPECT_EQ(window->findChild<QLineEdit*>("replacedCount")->text(), "3");
}

struct CountFieldsCase {
    const char* name;
    // Typed as UTF-8 through fromUtf8, so full-width digits such as １ can be given here.
    const char* replaced;  // UTF-8, as typed
    const char* inserted;
    std::string text;
    std::string expected;
};

class CountWindowTest : public ReshapeToolsTest,
                        public ::testing::WithParamInterface<CountFieldsCase> {};

TEST_P(CountWindowTest, ConfirmChangesTheRunsAndStaysOpen) {
    const CountFieldsCase& c = GetParam();
    Load(c.text);
    auto* window = OpenFromMenu<LineBreakCountDialog>("lineBreaks.count");
    ASSERT_NE(window, nullptr);
    Retype(window->findChild<QLineEdit*>("replacedCount"), QString::fromUtf8(c.replaced));
    Retype(window->findChild<QLineEdit*>("insertedCount"), QString::fromUtf8(c.inserted));
    Click(window->findChild<QPushButton*>("confirm"));
    EXPECT_EQ(edit().GetText(), c.expected);
    // Confirm edits the document but leaves the window open for another run.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompts.messages.empty());
    ExpectOneUndoStepBackTo(c.text);
}

// The cases show runs of exactly the replaced count being swapped: four breaks with 3→2 give
// 2+1=3, and three breaks with 2→0 give 0+1=1. Trailing breaks are dropped, so "\r\n\r\n" becomes
// empty. Text without digits reads as 0, which changes no run, and the full-width digits １ and ３
// read as 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountWindowTest,
    ::testing::Values(
        CountFieldsCase{"InitialCounts", "3", "2", "a\r\n\r\n\r\nb\r\n\r\n\r\n\r\nc\r\n",
                        "a\r\n\r\nb\r\n\r\n\r\nc"},
        CountFieldsCase{"PairsDeleted", "2", "0", "a\r\n\r\n\r\nb", "a\r\nb"},
        CountFieldsCase{"NoDigitsReadAsZero", "abc", "2", "a\r\n\r\n\r\nb\r\n", "a\r\n\r\n\r\nb"},
        CountFieldsCase{"FullWidthDigits", "\xEF\xBC\x91", "\xEF\xBC\x93", "a\r\nb",  // １ ３
                        "a\r\n\r\n\r\nb"},
        CountFieldsCase{"OnlyLineBreaks", "3", "2", "\r\n\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReshapeToolsTest, CountThatWouldGrowTooMuchIsRefused) {
    const AnsiText text = "a\r\n\r\nb";
    Load(text);
    auto* window = OpenFromMenu<LineBreakCountDialog>("lineBreaks.count");
    ASSERT_NE(window, nullptr);
    Retype(window->findChild<QLineEdit*>("replacedCount"), "2");
    // The run of 2 breaks becomes 2,000,000,000 CR LF pairs, about 4,000,000,000 bytes, which is
    // more than a 32-bit signed int holds; the tool must refuse this before writing anything.
    Retype(window->findChild<QLineEdit*>("insertedCount"), "2000000000");
    Click(window->findChild<QPushButton*>("confirm"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text, kTooLongAfterReplacing);
    EXPECT_EQ(edit().GetText(), text);
    EXPECT_FALSE(edit().IsModified());
}

// Split text ------------------------------------------------------------

TEST_F(ReshapeToolsTest, SplitWindowOpensOnceWithItsFields) {
    auto* window = OpenFromMenu<SplitTextDialog>("text.split");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kSplitTitle));
    EXPECT_EQ(window->parentWidget(), nullptr);
    auto* separator = window->findChild<QLineEdit*>("separator");
    auto* start = window->findChild<QPushButton*>("startSplit");
    ASSERT_TRUE(separator && start);
    EXPECT_TRUE(separator->text().isEmpty());
    EXPECT_EQ(start->text(), QString::fromUtf8(kStartSplit));
    // The separator and its label sit in a group box without a caption,
    // the note below the button.
    auto* group = window->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->title().isEmpty());
    // The separator must belong to the caption-less group box, not directly to the window.
    EXPECT_EQ(separator->parentWidget(), group);
    EXPECT_EQ(CountLabels(*group, kSeparatorLabel), 1);
    EXPECT_EQ(CountLabels(*window, kSplitNote), 1);
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == QString::fromUtf8(kSplitNote)) {
            EXPECT_GT(label->y(), start->y());
        }
    }

    Retype(separator, ",");
    // As with the count window, reopening keeps the separator that was typed.
    EXPECT_EQ(OpenFromMenu<SplitTextDialog>("text.split"), window);
    EXPECT_EQ(CountOpen<SplitTextDialog>(), 1);
    EXPECT_EQ(separator->text(), ",");
}

struct SplitFieldCase {
    const char* name;
    const char* separator;  // UTF-8, as typed
    std::string text;
    std::string expected;
};

class SplitWindowTest : public ReshapeToolsTest,
                        public ::testing::WithParamInterface<SplitFieldCase> {};

TEST_P(SplitWindowTest, StartSplitPutsThePiecesOnParagraphs) {
    const SplitFieldCase& c = GetParam();
    Load(c.text);
    auto* window = OpenFromMenu<SplitTextDialog>("text.split");
    ASSERT_NE(window, nullptr);
    Retype(window->findChild<QLineEdit*>("separator"), QString::fromUtf8(c.separator));
    Click(window->findChild<QPushButton*>("startSplit"));
    EXPECT_EQ(edit().GetText(), c.expected);
    EXPECT_TRUE(window->isVisible());
    ExpectOneUndoStepBackTo(c.text);
}

// An empty separator only adds a final CR LF. A trailing separator leaves no empty last piece. The
// UTF-8 "，" typed into the field matches the document bytes A3 AC, and a half-width space does not
// match the full-width A1 A1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowTest,
    ::testing::Values(
        SplitFieldCase{"EmptySeparatorAddsABreak", "", "a,b", "a,b\r\n"},
        SplitFieldCase{"Comma", ",", "a,b,", "a\r\nb\r\n"},
        SplitFieldCase{"ChineseSeparator", "，", "\xD6\xD0\xA3\xAC\xCE\xC4", "\xD6\xD0\r\n\xCE\xC4\r\n"},
        SplitFieldCase{"SpaceCountsAsTyped", " ", "a b\xA1\xA1" "c", "a\r\nb\xA1\xA1" "c\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Indentation -----------------------------------------------------------

TEST_F(ReshapeToolsTest, IndentWindowOpensOnceWithItsFields) {
    auto* window = OpenFromMenu<IndentDialog>("spaces.indent");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kIndentTitle));
    EXPECT_EQ(window->parentWidget(), nullptr);
    auto* indentation = window->findChild<QLineEdit*>("indentation");
    auto* adjust = window->findChild<QPushButton*>("adjust");
    ASSERT_TRUE(indentation && adjust);
    // The default of 4 half-width spaces matches the label's two Chinese characters.
    EXPECT_EQ(indentation->text(), "4");
    EXPECT_EQ(adjust->text(), QString::fromUtf8(kAdjust));
    auto* group = window->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->title().isEmpty());
    EXPECT_EQ(CountLabels(*group, kIndentLabel), 1);
    EXPECT_EQ(indentation->parentWidget(), group);

    // Reopening keeps the typed "2", as with the other windows.
    Retype(indentation, "2");
    EXPECT_EQ(OpenFromMenu<IndentDialog>("spaces.indent"), window);
    EXPECT_EQ(CountOpen<IndentDialog>(), 1);
    EXPECT_EQ(indentation->text(), "2");
}

struct IndentFieldCase {
    const char* name;
    const char* indentation;  // UTF-8, as typed
    std::string text;
    std::string expected;
};

class IndentWindowTest : public ReshapeToolsTest,
                         public ::testing::WithParamInterface<IndentFieldCase> {};

TEST_P(IndentWindowTest, AdjustIndentsEveryParagraphAndSaysSoInTheTitle) {
    const IndentFieldCase& c = GetParam();
    Load(c.text);
    auto* window = OpenFromMenu<IndentDialog>("spaces.indent");
    ASSERT_NE(window, nullptr);
    Retype(window->findChild<QLineEdit*>("indentation"), QString::fromUtf8(c.indentation));
    Click(window->findChild<QPushButton*>("adjust"));
    EXPECT_EQ(edit().GetText(), c.expected);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kIndentDoneTitle));
    EXPECT_TRUE(window->isVisible());
    ExpectOneUndoStepBackTo(c.text);
}

// Leading half- and full-width spaces are removed before the new indentation, but a tab is kept
// after it. Each paragraph, an empty one included, ends with CR LF. No digits or a negative count
// leaves the spaces removed and adds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndentWindowTest,
    ::testing::Values(
        IndentFieldCase{"InitialFour", "4", "\xA1\xA1\xA1\xA1 a\r\n\tb",
                        "    a\r\n    \tb\r\n"},
        IndentFieldCase{"TwoWithAnEmptyParagraph", "2", "a\r\n\r\nb", "  a\r\n  \r\n  b\r\n"},
        IndentFieldCase{"NoDigitsRemovesLeadingSpaces", "abc", "  a\r\n\xA1\xA1" "b",
                        "a\r\nb\r\n"},
        IndentFieldCase{"NegativeRemovesLeadingSpaces", "-3", " a", "a\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReshapeToolsTest, IndentOfAnEmptyDocumentIsDoneTooAndLeavesItEmpty) {
    // No Load here: the document starts empty, yet the adjust still counts as done in the title
    // while the document stays unmodified.
    auto* window = OpenFromMenu<IndentDialog>("spaces.indent");
    ASSERT_NE(window, nullptr);
    Click(window->findChild<QPushButton*>("adjust"));
    EXPECT_EQ(edit().GetText(), "");
    EXPECT_FALSE(edit().IsModified());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kIndentDoneTitle));
}

TEST_F(ReshapeToolsTest, IndentThatWouldGrowTooMuchIsRefused) {
    const AnsiText text = "a\r\nb";
    Load(text);
    auto* window = OpenFromMenu<IndentDialog>("spaces.indent");
    ASSERT_NE(window, nullptr);
    // Two paragraphs of 2,000,000,000 spaces each come to about 4,000,000,000 bytes, so the adjust
    // is refused and the title keeps its first text.
    Retype(window->findChild<QLineEdit*>("indentation"), "2000000000");
    Click(window->findChild<QPushButton*>("adjust"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text, kTooLongAfterAdjusting);
    EXPECT_EQ(edit().GetText(), text);
    EXPECT_FALSE(edit().IsModified());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kIndentTitle));
}

// Space deletion --------------------------------------------------------

TEST_F(ReshapeToolsTest, DeleteWindowOpensOnceWithItsChoices) {
    auto* window = OpenFromMenu<DeleteSpacesDialog>("spaces.delete");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kDeleteTitle));
    EXPECT_EQ(window->parentWidget(), nullptr);
    auto* group = window->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->title().isEmpty());
    EXPECT_EQ(CountLabels(*group, kDeleteLabel), 1);

    // Four choices in one group, left to right, "全部" chosen.
    QList<QRadioButton*> choices = group->findChildren<QRadioButton*>();
    ASSERT_EQ(choices.size(), 4);
    // findChildren gives no left-to-right order, so the buttons are sorted by x before they are
    // matched against captions and names.
    std::sort(choices.begin(), choices.end(),
              [](const QRadioButton* a, const QRadioButton* b) { return a->x() < b->x(); });
    const char* const captions[] = {"段首", "段尾", "段首尾", "全部"};
    const char* const names[] = {"paragraphStart", "paragraphEnd", "bothEnds", "everywhere"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(choices[i]->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(choices[i]->objectName(), names[i]);
        EXPECT_EQ(choices[i]->isChecked(), i == 3) << captions[i];
        // All four buttons must share one non-null QButtonGroup, which makes choosing one uncheck
        // the others.
        EXPECT_EQ(choices[i]->group(), choices[0]->group());
        EXPECT_NE(choices[i]->group(), nullptr);
    }
    auto* confirm = window->findChild<QPushButton*>("confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QString::fromUtf8(kConfirm));

    Click(choices[0]);
    ASSERT_TRUE(choices[0]->isChecked());
    // The group is exclusive, so checking the first button unchecks "全部".
    EXPECT_FALSE(choices[3]->isChecked());
    EXPECT_EQ(OpenFromMenu<DeleteSpacesDialog>("spaces.delete"), window);
    EXPECT_EQ(CountOpen<DeleteSpacesDialog>(), 1);
    EXPECT_TRUE(choices[0]->isChecked());
}

struct DeleteChoiceCase {
    const char* name;
    // Looked up with findChild, so it must match an objectName in the window.
    const char* choice;  // the radio button's object name
    std::string text;
    std::string expected;
};

class DeleteWindowTest : public ReshapeToolsTest,
                         public ::testing::WithParamInterface<DeleteChoiceCase> {};

TEST_P(DeleteWindowTest, ConfirmDeletesTheChosenSpaces) {
    const DeleteChoiceCase& c = GetParam();
    Load(c.text);
    auto* window = OpenFromMenu<DeleteSpacesDialog>("spaces.delete");
    ASSERT_NE(window, nullptr);
    Click(window->findChild<QRadioButton*>(c.choice));
    Click(window->findChild<QPushButton*>("confirm"));
    EXPECT_EQ(edit().GetText(), c.expected);
    // Like the other tools, confirming leaves the window open.
    EXPECT_TRUE(window->isVisible());
    ExpectOneUndoStepBackTo(c.text);
}

// " a\xA1\xA1 b " CR LF "\xA1\xA1" "c" with spaces of both kinds around.
const std::string kSpaced = " a\xA1\xA1 b \r\n\xA1\xA1" "c\t ";

// Half- and full-width spaces go, and tabs stay. The three paragraph-edge choices end every
// paragraph with CR LF, but "everywhere" removes spaces only and adds no final break.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteWindowTest,
    ::testing::Values(
        DeleteChoiceCase{"ParagraphStart", "paragraphStart", kSpaced,
                         "a\xA1\xA1 b \r\nc\t \r\n"},
        DeleteChoiceCase{"ParagraphEnd", "paragraphEnd", kSpaced, " a\xA1\xA1 b\r\n\xA1\xA1" "c\t\r\n"},
        DeleteChoiceCase{"BothEnds", "bothEnds", kSpaced, "a\xA1\xA1 b\r\nc\t\r\n"},
        DeleteChoiceCase{"Everywhere", "everywhere", kSpaced, "ab\r\nc\t"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
