// Numbers beyond the 32-bit range and results past the 1 GiB limit, typed
// into the tool windows of a whole editor: each is refused with its message
// and the document stays as it was, bytes, modified flag and undo alike.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/refusal_cases.h"
#include "editor_fixture.h"

namespace scribbet {
namespace {

const char kResultTooLong[] = "结果文本过长，无法写入文档！";

class RefusalWindowTest : public EditorFixture {
protected:
    QDialog* ToolWindow() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible()) return dialog;
        }
        return nullptr;
    }
    // Selects what the field holds and types the text over it.
    static void TypeInto(QLineEdit* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        if (text.empty()) {
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            for (const QChar c : QString::fromStdString(text)) {
                // QTest knows keys only for ASCII; a full-width digit comes as
                // the text of a key, as an input method's keyboard sends it.
                if (c.unicode() < 0x80) {
                    QTest::keyClick(field, c.toLatin1());
                } else {
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
            }
        }
        ASSERT_EQ(field->text(), QString::fromStdString(text)) << field->objectName().toStdString();
    }
    static void Click(QWidget* window, const char* name) {
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    static QLineEdit* Field(QWidget* window, const char* name) {
        auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    // Checks that the last thing shown is this error and the document is as
    // it was before the press.
    void ExpectRefused(const std::string& message, const AnsiText& before) {
        ASSERT_FALSE(prompts.messages.empty()) << "nothing was shown";
        EXPECT_EQ(prompts.messages.back().kind, MessageKind::Error);
        EXPECT_NE(prompts.messages.back().text.find(message), std::string::npos)
            << prompts.messages.back().text;
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(edit().GetText(), before);
        EXPECT_FALSE(edit().IsModified());
    }
};

// How a window takes the options of a command line: the menu item, the field
// behind each option, a button behind "option=value", and the button to press.
struct Face {
    const char* command;
    std::map<std::string, const char*> fields;
    const char* choose;  // nullptr: the window's default operation
    const char* run;
};

const std::map<std::string, Face>& Faces() {
    static const std::map<std::string, const char*> kAffix = {
        {"left", "leftText"}, {"right", "rightText"}, {"start", "startNumber"},
        {"lines", "lineCount"}};
    static const std::map<std::string, Face> kFaces = {
        {"delete-range",
         {"text.byteRange", {{"start", "firstField"}, {"length", "secondField"}}, nullptr,
          "action"}},
        {"extract-range",
         {"text.byteRange", {{"start", "firstField"}, {"length", "secondField"}},
          "secondOperation", "action"}},
        {"indent", {"spaces.indent", {{"spaces", "indentation"}}, nullptr, "adjust"}},
        {"numbered-lines", {"generate.numberedLines", kAffix, nullptr, "action"}},
        {"prefix", {"paragraphs.prefix", kAffix, nullptr, "action"}},
        {"line-break-count",
         {"lineBreaks.count", {{"from", "replacedCount"}, {"to", "insertedCount"}}, nullptr,
          "confirm"}},
        {"select-paragraphs",
         {"paragraphs.select", {{"numbers", "paragraphNumbers"}, {"mode=keep", "keepParagraphs"}},
          nullptr, "run"}},
        {"replace",
         {"replace.basic", {{"find", "searchText"}, {"with", "replacementText"}}, nullptr,
          "replace"}},
        {"regex-replace",
         {"replace.regex",
          {{"pattern", "firstField"}, {"with", "secondField"}, {"chars?", "matchCharacters"}},
          nullptr, "action"}},
        {"replace-line-break",
         {"replace.lineBreak",
          {{"find-before", "searchBefore"}, {"find-after", "searchAfter"},
           {"with-before", "replacementBefore"}, {"with-after", "replacementAfter"}},
          nullptr, "replace"}},
    };
    return kFaces;
}

class CommandRefusalTest : public RefusalWindowTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

// The regression commands, typed into their windows.
TEST_P(CommandRefusalTest, WindowRefusesAndKeepsTheDocument) {
    const RefusalCase& c = GetParam();
    const Face& face = Faces().at(c.args[0]);
    edit().ResetText(c.input);
    Trigger(face.command);
    QDialog* window = ToolWindow();
    ASSERT_NE(window, nullptr);
    if (face.choose) ASSERT_NO_FATAL_FAILURE(Click(window, face.choose));
    for (std::size_t i = 1; i < c.args.size(); ++i) {
        const std::string name = c.args[i].substr(2);  // past "--"
        // A key "name?" is the check box that a flag without a value ticks.
        if (const auto flag = face.fields.find(name + "?"); flag != face.fields.end()) {
            ASSERT_NO_FATAL_FAILURE(Click(window, flag->second));
            continue;
        }
        const std::string& value = c.args[++i];
        if (const auto choice = face.fields.find(name + "=" + value); choice != face.fields.end()) {
            ASSERT_NO_FATAL_FAILURE(Click(window, choice->second));
            continue;
        }
        const auto field = face.fields.find(name);
        ASSERT_NE(field, face.fields.end()) << name;
        ASSERT_NO_FATAL_FAILURE(TypeInto(Field(window, field->second), value));
    }
    ASSERT_NO_FATAL_FAILURE(Click(window, face.run));
    ExpectRefused(c.windowMessage, c.input);
    edit().Undo();
    EXPECT_EQ(edit().GetText(), c.input);  // nothing to undo: no edit was made
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandRefusalTest, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The generator windows have no command line: their fields, typed.
struct GeneratorCase {
    const char* name;
    const char* command;
    std::vector<const char*> clicksFirst;  // choices and switches
    std::vector<std::pair<const char*, std::string>> typed;
    std::vector<const char*> presses;  // the last one is refused
    const char* message;
};
void PrintTo(const GeneratorCase& c, std::ostream* os) { *os << c.name; }

class GeneratorRefusalTest : public RefusalWindowTest,
                             public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(GeneratorRefusalTest, WindowRefusesAndKeepsTheDocument) {
    const GeneratorCase& c = GetParam();
    const AnsiText before = "kept\r\n";
    edit().ResetText(before);
    Trigger(c.command);
    QDialog* window = ToolWindow();
    ASSERT_NE(window, nullptr);
    for (const char* name : c.clicksFirst) ASSERT_NO_FATAL_FAILURE(Click(window, name));
    for (const auto& [name, text] : c.typed) {
        ASSERT_NO_FATAL_FAILURE(TypeInto(Field(window, name), text));
    }
    for (const char* name : c.presses) ASSERT_NO_FATAL_FAILURE(Click(window, name));
    ExpectRefused(c.message, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorRefusalTest,
    ::testing::Values(
        GeneratorCase{"AccountLengthBeyondTheRange", "generate.accounts", {"accountFixed"},
                      {{"accountLength", "4294967297"}}, {"generate"},
                      "数值超出范围：4294967297"},
        GeneratorCase{"PasswordShortestBelowTheRange", "generate.accounts", {},
                      {{"passwordShortest", "-2147483649"}}, {"generate"},
                      "数值超出范围：-2147483649"},
        GeneratorCase{"AccountCountBeyondTheRange", "generate.accounts", {},
                      {{"count", "99999999999"}}, {"generate"}, "数值超出范围：99999999999"},
        GeneratorCase{"LargestAccountLength", "generate.accounts", {"accountFixed"},
                      {{"accountLength", "2147483647"}, {"count", "1"}}, {"generate"},
                      kResultTooLong},
        GeneratorCase{"ManyLongAccounts", "generate.accounts",
                      {"accountFixed", "accountLetterFirst"},
                      {{"accountLength", "100000"}, {"count", "20000"}}, {"generate"},
                      kResultTooLong},
        GeneratorCase{"RandomTextLengthBeyondTheRange", "generate.randomText", {},
                      {{"length", "4294967297"}}, {"generate"}, "数值超出范围：4294967297"},
        GeneratorCase{"LargestRandomText", "generate.randomText", {},
                      {{"length", "2147483647"}}, {"generate"}, kResultTooLong},
        GeneratorCase{"LargestNumberedLines", "generate.numberedLines", {},
                      {{"lineCount", "2147483647"}}, {"action"}, kResultTooLong},
        GeneratorCase{"TemplateStartBeyondTheRange", "generate.template", {},
                      {{"start", "4294967297"}}, {"add"}, "数值超出范围：4294967297"},
        GeneratorCase{"TemplateEndBeyondTheRange", "generate.template", {},
                      {{"end", "2147483648"}}, {"add"}, "数值超出范围：2147483648"},
        // The whole range of copies of the template's forty bytes.
        GeneratorCase{"TemplateWholeRange", "generate.template", {},
                      {{"start", "-2147483648"}, {"end", "2147483647"}}, {"add", "generate"},
                      kResultTooLong},
        GeneratorCase{"TemplatePaddedToTheLargestWidth", "generate.template", {"padding"},
                      {{"end", "1"}, {"pad", "2147483647"}}, {"add", "generate"},
                      kResultTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

// A fixed length of the smallest number with the letter first still gives
// the one letter, as a length of 0 does; it once asked for 2 GB and ended
// the editor.
TEST_F(RefusalWindowTest, SmallestAccountLengthWithLetterGivesOneLetter) {
    edit().ResetText("old");
    Trigger("generate.accounts");
    QDialog* window = ToolWindow();
    ASSERT_NE(window, nullptr);
    Click(window, "accountFixed");
    Click(window, "accountLetterFirst");
    TypeInto(Field(window, "accountLength"), "-2147483648");
    TypeInto(Field(window, "count"), "3");
    Click(window, "generate");
    EXPECT_TRUE(prompts.messages.empty());
    const AnsiText text = edit().GetText();
    const AnsiText dashes = "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA";  // ————
    ASSERT_EQ(text.size(), 3 * (1 + dashes.size() + 2)) << text;
    for (std::size_t at = 0; at < text.size(); at += 11) {
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[at]))) << text;
        EXPECT_EQ(text.substr(at + 1, 10), dashes + "\r\n");
    }
}

// A field left for another choice keeps its text but plays no part, so its
// number is not refused.
TEST_F(RefusalWindowTest, FieldOfAnotherChoiceIsNotRead) {
    edit().ResetText("old");
    Trigger("generate.accounts");
    QDialog* window = ToolWindow();
    ASSERT_NE(window, nullptr);
    Click(window, "passwordFixed");
    TypeInto(Field(window, "passwordLength"), "4294967297");
    Click(window, "passwordRange");
    TypeInto(Field(window, "count"), "2");
    Click(window, "generate");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(edit().GetText(), "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\r\n"
                                "\xA1\xAA\xA1\xAA\xA1\xAA\xA1\xAA\r\n");  // ———— twice
}

}  // namespace
}  // namespace scribbet
