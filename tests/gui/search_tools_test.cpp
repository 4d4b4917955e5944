// The replace windows, the regular-expression window and the time commands,
// driven through the real menu of a whole editor, offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "search/regex_dialog.h"

namespace scribbet {
namespace {

// Titles, as the windows show them.
const char kReplaceTitle[] = "替换";
// Each title is compared with QString::fromUtf8, so these literals must stay UTF-8 in the source;
// a title that two visible windows share makes WindowTitled return null.
const char kLineBreakTitle[] = "替换_换行符";
const char kTabTitle[] = "替换_TAB";
const char kRegexTitle[] = "正则替换/提取";
const char kByteRangeTitle[] = "保留指定位置";

// These are captions of the two check boxes and of a label. The regex window shows them; the
// byte-range window hides the check boxes and does not show the note.
const char kMatchCase[] = "是否区分大小写";
const char kMatchCharacters[] = "按字符匹配";
const char kNote[] = "注：提取后的文本以段的形式体现";

// Helpers shared by every test below, all built on the editor, main window and menu that
// EditorFixture provides.
class SearchToolsTest : public EditorFixture {
protected:
    // The one visible top-level window with this title, or null.
    QWidget* WindowTitled(const char* title) const {
        // The count keeps the result to a single window. Two visible windows with the title give a
        // count of 2 and a null result, so the caller's ASSERT_NE fails instead of picking one.
        // Hidden windows are skipped, so a closed window that still exists does not count.
        QWidget* found = nullptr;
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title)) {
                found = widget;
                ++count;
            }
        }
        return count == 1 ? found : nullptr;
    }
    template <typename W>
    static W* Child(QWidget* window, const char* name) {
        // findChild searches the whole subtree by objectName. A missing child records a non-fatal
        // failure naming it and still returns null, so callers that must stop there assert on the
        // result themselves.
        W* child = window->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // A click on the box or circle of a check box or radio button.
    static void ClickIndicator(QAbstractButton* button) {
        // The point is 8 pixels from the left edge at half the height, for example (8, 10) on a
        // 20-pixel button. That puts the click on the indicator rather than on the caption text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    static void Press(QWidget* window, const char* name) {
        // The button is looked up by objectName on every press, so a renamed button shows up as a
        // named failure.
        QTest::mouseClick(Child<QPushButton>(window, name), Qt::LeftButton);
    }
    // Tests call this before Trigger to seed the document.
    // CharacterModeCheckBoxChangesWhatAPatternSees also calls it while a window is open.
    void SetDocument(const std::string& text) { edit().ResetText(text); }
    // Visibility is taken relative to the window, and labels with empty text are left out. Sorting
    // makes creation order irrelevant but keeps duplicates: the line-break window lists its
    // separator caption twice because two labels show it.
    static QStringList VisibleLabels(QWidget* window) {
        QStringList texts;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisibleTo(window) && !label->text().isEmpty()) texts << label->text();
        }
        texts.sort();
        return texts;
    }
};

// Each window as its menu command opens it.
struct WindowCase {
    // The name doubles as the generated test name, so it must be unique and an identifier.
    const char* name;
    std::vector<const char*> commands;  // run in order before looking
    const char* title;
    // This is compared with metaObject()->className(), which includes the namespace, as in
    // "scribbet::ReplaceDialog".
    const char* className;
    // True means the window's parentWidget is the fixture's main window; false means it has no
    // parent at all.
    bool ownedByMainWindow;
    std::vector<const char*> labels;                       // the visible captions
    // An empty caption, as for the separator buttons, means the button must show no text.
    std::map<std::string, const char*> buttons;            // objectName -> caption
    // Only checkable buttons are checked against this list; any checkable button not named here
    // must start unchecked.
    std::vector<std::string> checked;                      // what starts checked
    // This is the complete set of line edits, compared after sorting. Each one must also start
    // enabled and empty.
    std::vector<std::string> fields;                       // the line edits, all empty
    // Every button not named here must be visible to the window, and every button must be enabled.
    std::vector<std::string> hidden;                       // inputs not shown
};
// Failures name the case rather than dump its bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Combines the shared helpers with a WindowCase parameter.
class SearchToolsWindowTest : public SearchToolsTest,
                              public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SearchToolsWindowTest, OpensWithItsTitleAndInitialFields) {
    const WindowCase& c = GetParam();
    // Commands run in order before anything is inspected. The last case alternates the regex and
    // byte-range commands to show that reopening does not change the window's face.
    for (const char* command : c.commands) Trigger(command);
    QWidget* window = WindowTitled(c.title);
    ASSERT_NE(window, nullptr) << c.title;
    EXPECT_STREQ(window->metaObject()->className(), c.className);
    // this->window() is the fixture's main window, distinct from the local named window.
    EXPECT_EQ(window->parentWidget(), c.ownedByMainWindow ? &this->window() : nullptr);

    QStringList labels;
    for (const char* label : c.labels) labels << QString::fromUtf8(label);
    labels.sort();
    // Both sides are sorted, so the comparison checks the multiset of captions, not their layout
    // order.
    EXPECT_EQ(VisibleLabels(window), labels);

    // The map iterates in key order; each listed button must exist, and its caption must match
    // exactly.
    for (const auto& [name, caption] : c.buttons) {
        auto* button = Child<QAbstractButton>(window, name.c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
    }
    // This loops over every button, not only the listed ones, so an unexpected button still has to
    // be visible unless listed as hidden, enabled, and unchecked unless listed as checked.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const std::string name = button->objectName().toStdString();
        // std::count above zero serves as a membership test on the small vector.
        const bool hidden = std::count(c.hidden.begin(), c.hidden.end(), name) > 0;
        EXPECT_EQ(button->isVisibleTo(window), !hidden) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
        // Check state is asserted only for checkable buttons; push buttons report false from
        // isChecked anyway.
        if (!button->isCheckable()) continue;
        EXPECT_EQ(button->isChecked(), std::count(c.checked.begin(), c.checked.end(), name) > 0)
            << name;
    }
    // Names are collected and sorted on both sides, so findChildren order does not matter. An
    // extra or unnamed line edit would appear in the list and fail the comparison.
    std::vector<std::string> fields;
    for (const QLineEdit* field : window->findChildren<QLineEdit*>()) {
        fields.push_back(field->objectName().toStdString());
        EXPECT_TRUE(field->text().isEmpty()) << fields.back();
        EXPECT_TRUE(field->isEnabled()) << fields.back();
    }
    std::sort(fields.begin(), fields.end());
    std::vector<std::string> expectedFields = c.fields;
    std::sort(expectedFields.begin(), expectedFields.end());
    EXPECT_EQ(fields, expectedFields);
}

// The line-break and tab windows share these four fields: text before and after the separator, in
// both the search and the replacement.
const std::vector<std::string> kSeparatorFields = {"searchBefore", "searchAfter",
                                                   "replacementBefore", "replacementAfter"};

// The ByteRange case expects the same RegexDialog class as Regex, but with the two match check
// boxes hidden and other captions. The last case ends on a byte-range command yet still finds the
// regex title, captions and a checked firstOperation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchToolsWindowTest,
    ::testing::Values(
        WindowCase{"Replace",
                   {"replace.basic"},
                   kReplaceTitle,
                   "scribbet::ReplaceDialog",
                   true,
                   {"查找内容(&N)：", "替换为(&P)："},
                   {{"matchCase", kMatchCase}, {"replace", "替换"}},
                   {},
                   {"searchText", "replacementText"},
                   {}},
        WindowCase{"LineBreak",
                   {"replace.lineBreak"},
                   kLineBreakTitle,
                   "scribbet::LineBreakReplaceDialog",
                   false,
                   {"寻找文本：", "替换为(&P)：", "+    换行符+", "+    换行符+"},
                   {{"matchCase", kMatchCase}, {"replace", "替换_换行符"},
                    {"searchSeparator", ""}, {"replacementSeparator", ""}},
                   {"searchSeparator", "replacementSeparator"},
                   kSeparatorFields,
                   {}},
        WindowCase{"Tab",
                   {"replace.tab"},
                   kTabTitle,
                   "scribbet::TabReplaceDialog",
                   false,
                   {"寻找文本：", "替换为(&P)：", "+    TAB+", "+    TAB+"},
                   {{"matchCase", kMatchCase}, {"replace", "替换_TAB"},
                    {"searchSeparator", ""}, {"replacementSeparator", ""}},
                   {"searchSeparator", "replacementSeparator"},
                   kSeparatorFields,
                   {}},
        WindowCase{"Regex",
                   {"replace.regex"},
                   kRegexTitle,
                   "scribbet::RegexDialog",
                   false,
                   {"正则表达式：", "替换为(&P)：", kNote},
                   {{"firstOperation", "替换"}, {"secondOperation", "提取"},
                    {"matchCase", kMatchCase}, {"matchCharacters", kMatchCharacters},
                    {"action", "替换"}},
                   {"firstOperation"},
                   {"firstField", "secondField"},
                   {}},
        WindowCase{"ByteRange",
                   {"text.byteRange"},
                   kByteRangeTitle,
                   "scribbet::RegexDialog",
                   false,
                   {"起始位置：", "长度："},
                   {{"firstOperation", "删除"}, {"secondOperation", "提取"}, {"action", "删除"}},
                   {"firstOperation"},
                   {"firstField", "secondField"},
                   {"matchCase", "matchCharacters"}},
        WindowCase{"RegexReopenedAsByteRangeKeepsItsFace",
                   {"replace.regex", "text.byteRange", "replace.regex", "text.byteRange"},
                   kRegexTitle,
                   "scribbet::RegexDialog",
                   false,
                   {"正则表达式：", "替换为(&P)：", kNote},
                   {{"firstOperation", "替换"}, {"action", "替换"}},
                   {"firstOperation"},
                   {"firstField", "secondField"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One press of a window's button on a document.
struct PressCase {
    const char* name;
    const char* command;
    const char* title;
    std::map<std::string, const char*> fields;  // objectName -> UTF-8 text
    std::vector<const char*> clicks;            // check boxes and radio buttons, in order
    // The objectName of the push button pressed last.
    const char* button;
    // Raw document bytes given to ResetText; the multi-byte sequences are the two-byte characters
    // listed above the cases.
    std::string before;
    // The exact bytes GetText must return after the press.
    std::string after;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class SearchToolsPressTest : public SearchToolsTest,
                             public ::testing::WithParamInterface<PressCase> {};

// Order matters: the document is seeded before the window opens, fields are filled before
// indicators are clicked, and the button is pressed last.
TEST_P(SearchToolsPressTest, ButtonRewritesTheDocumentAsOneUndoStep) {
    const PressCase& c = GetParam();
    SetDocument(c.before);
    Trigger(c.command);
    QWidget* window = WindowTitled(c.title);
    ASSERT_NE(window, nullptr) << c.title;
    for (const auto& [name, text] : c.fields) {
        // Field texts are UTF-8 literals converted to QString, so a field can hold the Chinese
        // pattern while the document holds the two-byte form.
        Retype(Child<QLineEdit>(window, name.c_str()), QString::fromUtf8(text));
    }
    // Each click toggles a check box, so naming one twice would turn it back off; a radio button
    // click selects that operation.
    for (const char* name : c.clicks) ClickIndicator(Child<QAbstractButton>(window, name));
    Press(window, c.button);

    EXPECT_EQ(edit().GetText(), c.after);
    // A press that yields the same bytes must leave the document unmodified. For example, the
    // empty-search case writes "abc" back and expects IsModified to be false.
    EXPECT_EQ(edit().IsModified(), c.after != c.before);
    // The window stays open after its button is pressed.
    EXPECT_TRUE(window->isVisible());
    // A successful press raises no prompt; the byte-mode \p case shows a refused pattern adds one.
    EXPECT_TRUE(prompts.messages.empty());
    // A single Undo must restore the whole original text, so each press counts as one undo step.
    edit().Undo();
    EXPECT_EQ(edit().GetText(), c.before);
}

// Bytes used below: D6 D0 中, CE C4 文, BA BA 汉, C3 EB 秒.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchToolsPressTest,
    ::testing::Values(
        PressCase{"ReplaceIgnoringCase", "replace.basic", kReplaceTitle,
                  {{"searchText", "abc"}, {"replacementText", "x"}}, {}, "replace",
                  "ABC aBc abc", "x x x"},
        PressCase{"ReplaceMatchingCase", "replace.basic", kReplaceTitle,
                  {{"searchText", "abc"}, {"replacementText", "x"}}, {"matchCase"}, "replace",
                  "ABC aBc abc", "ABC aBc x"},
        PressCase{"ReplaceChinese", "replace.basic", kReplaceTitle,
                  {{"searchText", "中"}, {"replacementText", "汉"}}, {}, "replace",
                  "\xD6\xD0\xCE\xC4\xD6\xD0", "\xBA\xBA\xCE\xC4\xBA\xBA"},
        PressCase{"ReplaceWithEmptySearchWritesTheTextBack", "replace.basic", kReplaceTitle, {},
                  {}, "replace", "abc", "abc"},
        PressCase{"LineBreakInitialFieldsChangeNothing", "replace.lineBreak", kLineBreakTitle,
                  {}, {}, "replace", "a\r\nb", "a\r\nb"},
        PressCase{"LineBreaksJoinParagraphs", "replace.lineBreak", kLineBreakTitle, {},
                  {"replacementSeparator"}, "replace", "a\r\nb\r\nc", "abc"},
        PressCase{"LineBreakAfterEveryComma", "replace.lineBreak", kLineBreakTitle,
                  {{"searchBefore", ","}, {"replacementBefore", ","}}, {"searchSeparator"},
                  "replace", "a,b,c", "a,\r\nb,\r\nc"},
        PressCase{"AroundALineBreakMatchingCase", "replace.lineBreak", kLineBreakTitle,
                  {{"searchBefore", "a"}, {"searchAfter", "b"}, {"replacementBefore", "a"},
                   {"replacementAfter", "b"}},
                  {"replacementSeparator", "matchCase"}, "replace", "xa\r\nby A\r\nb",
                  "xaby A\r\nb"},
        PressCase{"TabsBecomeSpaces", "replace.tab", kTabTitle, {{"replacementBefore", " "}},
                  {"replacementSeparator"}, "replace", "a\tb\tc", "a b c"},
        PressCase{"RegexReplacesEachMatch", "replace.regex", kRegexTitle,
                  {{"firstField", "\\d+"}, {"secondField", "#"}}, {}, "action", "12 3 123",
                  "# # #"},
        PressCase{"RegexIgnoringCase", "replace.regex", kRegexTitle,
                  {{"firstField", "b$"}, {"secondField", "X"}}, {}, "action", "aB\r\nbc",
                  "aX\r\nbc"},
        PressCase{"RegexExtractsFirstGroups", "replace.regex", kRegexTitle,
                  {{"firstField", "(\\d+)秒"}}, {"secondOperation"}, "action",
                  "5\xC3\xEB abc 17\xC3\xEB", "5\r\n17\r\n"},
        // 中 D6 D0, 文 CE C4, 字 D7 D6, full-width comma A3 AC, 丂 81 40 (its
        // trail byte is '@').
        PressCase{"RegexByBytesDotTakesHalfACharacter", "replace.regex", kRegexTitle,
                  {{"firstField", "."}, {"secondField", "#"}}, {}, "action",
                  "\xD6\xD0@", "###"},
        PressCase{"RegexByCharactersDotTakesOneCharacter", "replace.regex", kRegexTitle,
                  {{"firstField", "."}, {"secondField", "#"}}, {"matchCharacters"}, "action",
                  "\xD6\xD0@", "##"},
        PressCase{"RegexByCharactersNeverMatchesATrailByte", "replace.regex", kRegexTitle,
                  {{"firstField", "@"}, {"secondField", "#"}}, {"matchCharacters"}, "action",
                  "\x81\x40@", "\x81\x40#"},
        PressCase{"RegexByCharactersReadsGroupReferences", "replace.regex", kRegexTitle,
                  {{"firstField", "(\\p{Han}+)(\\d+)"}, {"secondField", "$2$1"}},
                  {"matchCharacters"}, "action", "\xD6\xD0\xCE\xC4" "12", "12\xD6\xD0\xCE\xC4"},
        PressCase{"RegexByCharactersExtractsHanzi", "replace.regex", kRegexTitle,
                  {{"firstField", "[一-龥]+"}}, {"secondOperation", "matchCharacters"}, "action",
                  "\xD6\xD0\xCE\xC4\xA3\xAC" "ab\xD7\xD6",
                  "\xD6\xD0\xCE\xC4\r\n\xD7\xD6\r\n"},
        PressCase{"DeleteRange", "text.byteRange", kByteRangeTitle,
                  {{"firstField", "2"}, {"secondField", "3"}}, {}, "action", "abcdef", "aef"},
        PressCase{"DeleteRangeWithNegativeLengthRepeatsNothing", "text.byteRange",
                  kByteRangeTitle, {{"firstField", "2"}, {"secondField", "-3"}}, {}, "action",
                  "abcdef", "abcdef"},
        PressCase{"ExtractRange", "text.byteRange", kByteRangeTitle,
                  {{"firstField", "2"}, {"secondField", "3"}}, {"secondOperation"}, "action",
                  "abcdef", "bcd"},
        PressCase{"ExtractRangeWithEmptyFieldsEmpties", "text.byteRange", kByteRangeTitle, {},
                  {"secondOperation"}, "action", "abcdef", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchToolsTest, RegexWithoutAMatchLeavesTheDocumentAlone) {
    SetDocument("abc");
    // The selection is start then length, as in FindWindowKeys, where the second "ab" is {3, 2};
    // here it is the "b" of "abc".
    edit().SetSelection(1, 1);
    Trigger("replace.regex");
    QWidget* window = WindowTitled(kRegexTitle);
    ASSERT_NE(window, nullptr);
    // "z" does not occur in "abc", so the pattern has no match.
    Retype(Child<QLineEdit>(window, "firstField"), "z");
    Press(window, "action");
    EXPECT_EQ(edit().GetText(), "abc");
    // The selection survives unchanged, so the press does not rewrite the text even with identical
    // bytes.
    EXPECT_EQ(edit().GetSelection(), (Selection{1, 1}));
    // No undo step is recorded at all, which an unchanged rewrite would not guarantee.
    EXPECT_FALSE(edit().CanUndo());
}

// Typed and clicked as a user does: the check box turns character mode on
// for the next press and off again for the one after.
TEST_F(SearchToolsTest, CharacterModeCheckBoxChangesWhatAPatternSees) {
    // 中 D6 D0, 文 CE C4, then 12.
    const std::string text = "\xD6\xD0\xCE\xC4" "12";
    // The window is opened once and kept open for all three presses, so its field texts carry over
    // between them.
    SetDocument(text);
    Trigger("replace.regex");
    QWidget* window = WindowTitled(kRegexTitle);
    ASSERT_NE(window, nullptr);
    auto* characters = Child<QCheckBox>(window, "matchCharacters");
    EXPECT_FALSE(characters->isChecked());
    // keyClicks types each character as key events, the way a user fills the field.
    QTest::keyClicks(Child<QLineEdit>(window, "firstField"), QStringLiteral("\\p{Han}{2}(\\d+)"));
    QTest::keyClicks(Child<QLineEdit>(window, "secondField"), QStringLiteral("<$1>"));
    // By bytes \p is no class Boost knows: refused, nothing changed.
    Press(window, "action");
    EXPECT_EQ(edit().GetText(), text);
    // Exactly one prompt reports the refused pattern. Clearing it lets the later empty check cover
    // only the second press.
    ASSERT_EQ(prompts.messages.size(), 1u);
    prompts.messages.clear();

    ClickIndicator(characters);
    EXPECT_TRUE(characters->isChecked());
    Press(window, "action");
    // The whole match, the two Han characters plus "12", becomes "<" plus group 1 plus ">",
    // leaving "<12>".
    EXPECT_EQ(edit().GetText(), "<12>");
    EXPECT_TRUE(prompts.messages.empty());

    // Off again: the byte mode inserts "$1" as typed.
    SetDocument("a1");
    // The window survives SetDocument, so this click turns off the same check box turned on above.
    ClickIndicator(characters);
    EXPECT_FALSE(characters->isChecked());
    // Only the pattern is retyped; the replacement field still holds "<$1>" from the first typing.
    Retype(Child<QLineEdit>(window, "firstField"), QStringLiteral("(\\d)"));
    Press(window, "action");
    EXPECT_EQ(edit().GetText(), "a<$1>");
}

TEST_F(SearchToolsTest, ExtractLeavesTheCaretAfterThePieces) {
    // "a1b22" has two digit runs, "1" and "22".
    SetDocument("a1b22");
    Trigger("replace.regex");
    QWidget* window = WindowTitled(kRegexTitle);
    ASSERT_NE(window, nullptr);
    Retype(Child<QLineEdit>(window, "firstField"), "\\d+");
    ClickIndicator(Child<QRadioButton>(window, "secondOperation"));
    Press(window, "action");
    // Each extracted piece is followed by CRLF, giving 1+2+2+2 = 7 bytes.
    EXPECT_EQ(edit().GetText(), "1\r\n22\r\n");
    // {7, 0} is an empty selection at byte 7, the caret just past the last CRLF.
    EXPECT_EQ(edit().GetSelection(), (Selection{7, 0}));
}

// The operation radio buttons rename the action button and enable or disable the replacement row.
TEST_F(SearchToolsTest, RadioButtonsNameTheActionAndGateTheReplacement) {
    Trigger("replace.regex");
    QWidget* window = WindowTitled(kRegexTitle);
    ASSERT_NE(window, nullptr);
    auto* first = Child<QRadioButton>(window, "firstOperation");
    auto* second = Child<QRadioButton>(window, "secondOperation");
    auto* action = Child<QPushButton>(window, "action");
    auto* label = Child<QLabel>(window, "secondLabel");
    auto* field = Child<QLineEdit>(window, "secondField");

    ClickIndicator(second);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(action->text(), QStringLiteral("提取"));
    // Extracting uses no replacement, so its label and field are disabled while the second
    // operation is chosen.
    EXPECT_FALSE(label->isEnabled());
    EXPECT_FALSE(field->isEnabled());

    // Clicking the first operation re-enables both and restores the action caption.
    ClickIndicator(first);
    EXPECT_FALSE(second->isChecked());
    EXPECT_EQ(action->text(), QStringLiteral("替换"));
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(field->isEnabled());
}

// Unlike the regex face, the byte-range window's second field is the length, which extraction
// needs too, so it stays enabled.
TEST_F(SearchToolsTest, ByteRangeRadioButtonsKeepTheLengthEnabled) {
    Trigger("text.byteRange");
    QWidget* window = WindowTitled(kByteRangeTitle);
    ASSERT_NE(window, nullptr);
    auto* action = Child<QPushButton>(window, "action");
    ClickIndicator(Child<QRadioButton>(window, "secondOperation"));
    EXPECT_EQ(action->text(), QStringLiteral("提取"));
    EXPECT_TRUE(Child<QLineEdit>(window, "secondField")->isEnabled());
    ClickIndicator(Child<QRadioButton>(window, "firstOperation"));
    EXPECT_EQ(action->text(), QStringLiteral("删除"));
}

// Both fields of a window get the same keys and must show the same filtered text.
struct TypingCase {
    const char* name;
    const char* command;
    const char* title;
    // Typed as key events, not pasted.
    const char* typed;
    // What the field must show after typing; it must be at least one character long for the
    // backspace check.
    const char* shown;
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class SearchToolsTypingTest : public SearchToolsTest,
                              public ::testing::WithParamInterface<TypingCase> {};

// For example, "1a-2 b.3" typed into the byte-range window shows "1-23": letters, space and dot
// are dropped, and the minus is kept. Backspace then leaves "1-2".
TEST_P(SearchToolsTypingTest, FieldsFilterTheirKeys) {
    const TypingCase& c = GetParam();
    Trigger(c.command);
    QWidget* window = WindowTitled(c.title);
    ASSERT_NE(window, nullptr);
    for (const char* name : {"firstField", "secondField"}) {
        auto* field = Child<QLineEdit>(window, name);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << name;
        QTest::keyClick(field, Qt::Key_Backspace);
        // chopped(1) drops the last character, so a Backspace removes exactly one kept character.
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown).chopped(1)) << name;
    }
}

// The regex window accepts every character of the same input that the byte-range window filters.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchToolsTypingTest,
    ::testing::Values(
        TypingCase{"ByteRangeTakesDigitsAndMinus", "text.byteRange", kByteRangeTitle,
                   "1a-2 b.3", "1-23"},
        TypingCase{"RegexTakesAnything", "replace.regex", kRegexTitle, "1a-2 b.3", "1a-2 b.3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing the other command while the window is open changes only what the
// button does; the face stays that of the mode the window was created in.
struct ModeCase {
    const char* name;
    // This command opens the window, which keeps the title and labels of this command for its
    // whole life.
    const char* first;   // opens the window
    const char* second;  // chosen while it is open
    int setMode;         // then set directly, 0 for none
    const char* title;
    // The expected caption of firstLabel after both commands, which shows the face did not change.
    const char* firstLabel;
    // Typed before the second command; the texts must still be there afterwards.
    std::map<std::string, const char*> fields;
    // The operation radio button clicked just before the press.
    const char* radio;
    std::string before;
    std::string after;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SearchToolsModeTest : public SearchToolsTest,
                            public ::testing::WithParamInterface<ModeCase> {};

// The face stays that of the first command, while the press follows the command chosen last.
TEST_P(SearchToolsModeTest, ButtonFollowsTheModeAtThePress) {
    const ModeCase& c = GetParam();
    SetDocument(c.before);
    Trigger(c.first);
    QWidget* window = WindowTitled(c.title);
    ASSERT_NE(window, nullptr);
    for (const auto& [name, text] : c.fields) {
        Retype(Child<QLineEdit>(window, name.c_str()), QString::fromUtf8(text));
    }
    // Choosing the second command while the window is open reuses it instead of opening another.
    Trigger(c.second);
    // The paragraph-end command sets mode 3 for its own window.
    if (c.setMode == 3) Trigger("paragraphs.suffix");
    // Only modes 0 and 3 are supported; any other value fails here after the commands have run.
    ASSERT_TRUE(c.setMode == 0 || c.setMode == 3) << c.setMode;
    // Exactly one RegexDialog exists, so both commands reached the same window.
    EXPECT_EQ(CountOpen<RegexDialog>(), 1);
    // The window found under the first command's title is the same object as before.
    EXPECT_EQ(WindowTitled(c.title), window);
    EXPECT_EQ(Child<QLabel>(window, "firstLabel")->text(), QString::fromUtf8(c.firstLabel));
    for (const auto& [name, text] : c.fields) {
        EXPECT_EQ(Child<QLineEdit>(window, name.c_str())->text(), QString::fromUtf8(text));
    }
    // The radio button selects which of the current mode's two operations runs.
    ClickIndicator(Child<QRadioButton>(window, c.radio));
    Press(window, "action");
    EXPECT_EQ(edit().GetText(), c.after);
}

// With start 2 and length 3, "abcdef" loses "bcd", so positions count from 1. In the regex mode,
// pattern "1" with replacement "2" turns "a1b1c" into "a2b2c". After paragraphs.suffix, neither
// operation changes the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchToolsModeTest,
    ::testing::Values(
        ModeCase{"RegexWindowDeletesARange", "replace.regex", "text.byteRange", 0, kRegexTitle,
                 "正则表达式：", {{"firstField", "2"}, {"secondField", "3"}}, "firstOperation",
                 "abcdef", "aef"},
        ModeCase{"RegexWindowExtractsARange", "replace.regex", "text.byteRange", 0, kRegexTitle,
                 "正则表达式：", {{"firstField", "2"}, {"secondField", "3"}},
                 "secondOperation", "abcdef", "bcd"},
        ModeCase{"RangeWindowReplacesByRegex", "text.byteRange", "replace.regex", 0,
                 kByteRangeTitle, "起始位置：", {{"firstField", "1"}, {"secondField", "2"}},
                 "firstOperation", "a1b1c", "a2b2c"},
        ModeCase{"RangeWindowExtractsByRegex", "text.byteRange", "replace.regex", 0,
                 kByteRangeTitle, "起始位置：", {{"firstField", "1"}}, "secondOperation",
                 "a1b1c", "1\r\n1\r\n"},
        ModeCase{"AnotherWindowsModeDoesNothing", "replace.regex", "replace.regex", 3,
                 kRegexTitle, "正则表达式：", {{"firstField", "b"}, {"secondField", "x"}},
                 "firstOperation", "abc", "abc"},
        ModeCase{"AnotherWindowsModeExtractsNothing", "text.byteRange", "text.byteRange", 3,
                 kByteRangeTitle, "起始位置：", {{"firstField", "2"}, {"secondField", "3"}},
                 "secondOperation", "abcdef", "abcdef"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second trigger of the command brings back the open window, with its typed text kept.
TEST_F(SearchToolsTest, ReplaceWindowIsOpenedOnce) {
    Trigger("replace.basic");
    QWidget* window = WindowTitled(kReplaceTitle);
    ASSERT_NE(window, nullptr);
    // Text typed before the second trigger must survive it.
    Retype(Child<QLineEdit>(window, "searchText"), "kept");
    Trigger("replace.basic");
    // WindowTitled would return null if a second window with this title were open.
    EXPECT_EQ(WindowTitled(kReplaceTitle), window);
    EXPECT_EQ(Child<QLineEdit>(window, "searchText")->text(), QStringLiteral("kept"));
}

// The time commands act at once, without a window.
struct TimeCase {
    const char* name;
    const char* command;
    // Raw document bytes seeded before the command runs.
    std::string before;
    // The expected bytes right after the command.
    std::string after;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class SearchToolsTimeTest : public SearchToolsTest,
                            public ::testing::WithParamInterface<TimeCase> {};

// Each command changes the document directly, opens no window, and one Undo reverts it.
TEST_P(SearchToolsTimeTest, ActsOnTheDocumentAsOneUndoStep) {
    const TimeCase& c = GetParam();
    SetDocument(c.before);
    // The number of top-level widgets must be the same before and after the command.
    const int windows = QApplication::topLevelWidgets().size();
    Trigger(c.command);
    EXPECT_EQ(edit().GetText(), c.after);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    // One Undo must restore the seeded text, so the command is one undo step.
    edit().Undo();
    EXPECT_EQ(edit().GetText(), c.before);
}

// Bytes used below: CA B1 时, B7 D6 分, C3 EB 秒, C4 EA 年, D4 C2 月, C8 D5 日.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchToolsTimeTest,
    ::testing::Values(
        TimeCase{"InsertTimeAtTheEnd", "time.insert", "abc",
                 "abc2017\xC4\xEA" "10\xD4\xC2" "16\xC8\xD5" "13\xCA\xB1" "4\xB7\xD6"
                 "35\xC3\xEB"},
        TimeCase{"DurationsToSeconds", "time.toSeconds",
                 "1\xCA\xB1" "2\xB7\xD6" "3\xC3\xEB 123\xCA\xB1" "4\xB7\xD6" "5\xC3\xEB",
                 "3723\xC3\xEB 123\xCA\xB1" "4\xB7\xD6" "5\xC3\xEB"},
        TimeCase{"SecondsToDurations", "time.fromSeconds", "5\xC3\xEB 15\xC3\xEB",
                 "0\xCA\xB1" "0\xB7\xD6" "5\xC3\xEB 0\xCA\xB1" "0\xB7\xD6" "15\xC3\xEB"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
