// Recipes as a user makes and uses them: recorded from the tool windows and
// menus, saved, run again over the document, over files on the batch page
// and through scribbet-tool run, all giving the same bytes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "batch/batch_files_window.h"
#include "cli/run_tool.h"
#include "core/code_page.h"
#include "editor_fixture.h"

namespace scribbet {
namespace {

// "  第1段，，12 \r\n\r\n\r\n 第二段  \r\n" as GBK: spaces, doubled commas,
// digits and runs of line breaks for the five steps to work on.
const AnsiText kInput = EncodeAnsi(
    "  \xE7\xAC\xAC" "1\xE6\xAE\xB5\xEF\xBC\x8C\xEF\xBC\x8C" "12 \r\n\r\n\r\n"
    " \xE7\xAC\xAC\xE4\xBA\x8C\xE6\xAE\xB5  \r\n");

class RecipeTest : public EditorFixture {
protected:
    // The visible top-level window that holds an input of this name.
    QWidget* WindowWith(const char* child) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget != &window() &&
                widget->findChild<QWidget*>(QString::fromUtf8(child))) {
                return widget;
            }
        }
        ADD_FAILURE() << "no window with " << child;
        return nullptr;
    }
    void Click(QWidget& window, const char* name) {
        auto* button = window.findChild<QAbstractButton*>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        // A check box or radio button takes clicks on its box and caption,
        // not on the empty width a layout may give it: aim at the box.
        const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          boxed ? QPoint(8, button->height() / 2) : QPoint());
    }
    void TypeInto(QWidget& window, const char* name, const QString& text) {
        auto* field = window.findChild<QLineEdit*>(QString::fromUtf8(name));
        ASSERT_NE(field, nullptr) << name;
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, c.toLatin1());
                continue;
            }
            // What an input method hands over: a key event carrying the character.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
        EXPECT_EQ(field->text(), text);
    }
    // The five steps through their windows and menu, as a user runs them.
    void RunFiveToolsByHand() {
        Trigger("replace.basic");
        QWidget* replace = WindowWith("searchText");
        ASSERT_NE(replace, nullptr);
        TypeInto(*replace, "searchText", QString::fromUtf8("\xEF\xBC\x8C\xEF\xBC\x8C"));
        TypeInto(*replace, "replacementText", QString::fromUtf8("\xEF\xBC\x8C"));
        Click(*replace, "replace");

        Trigger("replace.regex");
        QWidget* regex = WindowWith("firstField");
        ASSERT_NE(regex, nullptr);
        TypeInto(*regex, "firstField", "[0-9]+");
        TypeInto(*regex, "secondField", "N");
        Click(*regex, "action");

        Trigger("spaces.delete");
        QWidget* spaces = WindowWith("bothEnds");
        ASSERT_NE(spaces, nullptr);
        Click(*spaces, "bothEnds");
        Click(*spaces, "confirm");

        Trigger("lineBreaks.collapse");

        Trigger("paragraphs.prefix");
        QWidget* prefix = WindowWith("leftText");
        ASSERT_NE(prefix, nullptr);
        TypeInto(*prefix, "leftText", "> ");
        Click(*prefix, "numbered");  // no running number
        Click(*prefix, "action");
    }
    std::string Status() { return window().statusBar()->currentMessage().toStdString(); }
    std::string LastMessage() { return prompts.messages.empty() ? "" : prompts.messages.back().text; }
};

TEST_F(RecipeTest, RecordedStepsReplayToTheBytesOfTheToolsRunByHand) {
    edit().ResetText(kInput);
    auto& mark = ChildNamed<QWidget>(window(), "recordingMark");
    EXPECT_FALSE(mark.isVisible());
    Trigger("recipe.record");
    EXPECT_FALSE(window().Action("recipe.record")->isEnabled());
    EXPECT_TRUE(mark.isVisible());
    ASSERT_NO_FATAL_FAILURE(RunFiveToolsByHand());
    const AnsiText byHand = edit().GetText();
    ASSERT_NE(byHand, kInput);

    const std::string recipe = Path("tidy.recipe").toStdString();
    prompts.choices.push_back(recipe);
    Trigger("recipe.stop");
    ASSERT_FALSE(prompts.choosers.empty());
    EXPECT_EQ(prompts.choosers.back().kind, ChooserKind::Save);
    EXPECT_TRUE(window().Action("recipe.record")->isEnabled());
    EXPECT_FALSE(mark.isVisible());
    const QByteArray saved = Get("tidy.recipe");
    EXPECT_TRUE(saved.contains(
        "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'\n"
        "regex-replace --pattern '[0-9]+' --with N\n"
        "delete-spaces --at both\n"
        "collapse-line-breaks\n"
        "prefix --left '> ' --right '' --no-number\n"))
        << saved.toStdString();

    // Reloaded into a fresh editor and run over the same text: one edit.
    Restart();
    edit().ResetText(kInput);
    prompts.choices.push_back(recipe);
    Trigger("recipe.run");
    EXPECT_EQ(edit().GetText(), byHand);
    EXPECT_NE(Status().find("5 \xE6\xAD\xA5"), std::string::npos) << Status();  // "5 步"
    edit().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit().GetText(), kInput) << "one undo step takes back all five";

    // The same recipe from the shell gives the same bytes.
    Put("in.txt", QByteArray::fromStdString(kInput));
    const ToolRun run = RunTool({"run", recipe, Path("in.txt").toStdString()}, "",
                                dir.path().toStdString());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, byHand);
    const ToolRun inPlace = RunTool({"run", recipe, "--in-place", "--backup", Path("in.txt").toStdString()},
                                    "", dir.path().toStdString());
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    EXPECT_EQ(Get("in.txt").toStdString(), byHand);
    EXPECT_EQ(Get("in.txt.bak").toStdString(), kInput);
}

TEST_F(RecipeTest, AStepThatRefusesLeavesTheDocumentAndNamesTheStep) {
    Put("refuse.recipe", "upper\n# a million spaces before each paragraph\nindent --spaces 1000000\n");
    AnsiText many;
    for (int i = 0; i < 2000; ++i) many += "a\r\n";
    edit().ResetText(many);
    prompts.choices.push_back(Path("refuse.recipe").toStdString());
    Trigger("recipe.run");
    EXPECT_EQ(edit().GetText(), many);
    EXPECT_FALSE(edit().CanUndo());
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().kind, MessageKind::Error);
    // "配方的第 2 步（第 3 行）"
    EXPECT_NE(LastMessage().find("\xE7\xAC\xAC 2 \xE6\xAD\xA5\xEF\xBC\x88\xE7\xAC\xAC 3 \xE8\xA1\x8C"),
              std::string::npos)
        << LastMessage();
    EXPECT_NE(LastMessage().find("indent --spaces 1000000"), std::string::npos);

    // A recipe that does not parse changes nothing either.
    Put("bad.recipe", "upper\nfrobnicate\n");
    prompts.choices.push_back(Path("bad.recipe").toStdString());
    Trigger("recipe.run");
    EXPECT_EQ(edit().GetText(), many);
    EXPECT_NE(LastMessage().find("line 2: unknown tool 'frobnicate'"), std::string::npos);
}

TEST_F(RecipeTest, ARefusedWindowRunIsNotRecorded) {
    AnsiText many;
    for (int i = 0; i < 2000; ++i) many += "a\r\n";
    edit().ResetText(many);
    Trigger("recipe.record");
    Trigger("spaces.indent");
    QWidget* indent = WindowWith("indentation");
    ASSERT_NE(indent, nullptr);
    TypeInto(*indent, "indentation", "1000000");
    Click(*indent, "adjust");  // too long: refused with a message
    TypeInto(*indent, "indentation", "2");
    Click(*indent, "adjust");
    Trigger("convert.upper");
    prompts.choices.push_back(Path("r.recipe").toStdString());
    Trigger("recipe.stop");
    const QByteArray saved = Get("r.recipe");
    EXPECT_FALSE(saved.contains("1000000")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("indent --spaces 2\nupper\n")) << saved.toStdString();
}

TEST_F(RecipeTest, BatchPageProcessesEveryFileAndLeavesTheFailingOnesUntouched) {
    Put("tidy.recipe",
        "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'\n"
        "regex-replace --pattern '[0-9]+' --with N\n"
        "delete-spaces --at both\n"
        "collapse-line-breaks\n"
        "indent --spaces 1000000\n");
    // One GBK file, one UTF-8 file written by iconv's rules (Python), one
    // that makes the last step refuse, one missing.
    const QByteArray gbk = QByteArray::fromStdString(kInput);
    const QByteArray utf8 = QByteArray::fromStdString(DecodeAnsi(kInput));
    QByteArray many;
    for (int i = 0; i < 2000; ++i) many += "a\xA3\xAC\xA3\xAC\r\n";
    Put("a.txt", gbk);
    Put("b.txt", utf8);
    Put("c.txt", many);
    const std::vector<std::string> listed = {Path("a.txt").toStdString(), Path("b.txt").toStdString(),
                                             Path("c.txt").toStdString(),
                                             Path("missing.txt").toStdString()};

    Trigger("batch.recipe");
    auto& batch = OpenWindow<BatchFilesWindow>();
    ASSERT_TRUE(batch.isVisible());
    auto& pages = ChildNamed<QTabWidget>(batch, "pages");
    EXPECT_EQ(pages.tabText(pages.currentIndex()), QString::fromUtf8("\xE6\x89\xB9\xE9\x87\x8F\xE5\xA4\x84\xE7\x90\x86"));
    prompts.fileSelections.push_back(listed);
    Click(batch, "recipeListAdd");
    prompts.choices.push_back(Path("tidy.recipe").toStdString());
    Click(batch, "chooseRecipe");
    Click(batch, "recipeBackup");
    Click(batch, "startRecipe");

    // Without the refusing step the first two files end as the editor would
    // leave them; here the last step refuses only for c.txt, so a.txt and
    // b.txt have a million spaces before each paragraph.
    const std::string spaces(1000000, ' ');
    const std::string expected = spaces + EncodeAnsi("\xE7\xAC\xAC" "N\xE6\xAE\xB5\xEF\xBC\x8C" "N\r\n") +
                                 spaces + EncodeAnsi("\xE7\xAC\xAC\xE4\xBA\x8C\xE6\xAE\xB5\r\n");
    EXPECT_TRUE(Get("a.txt").toStdString() == expected);
    EXPECT_TRUE(Get("b.txt").toStdString() == DecodeAnsi(expected)) << "b.txt stays UTF-8";
    EXPECT_EQ(Get("a.txt.bak"), gbk);
    EXPECT_EQ(Get("b.txt.bak"), utf8);
    EXPECT_EQ(Get("c.txt"), many);
    EXPECT_EQ(Get("c.txt.bak"), QByteArray("<missing>"));
    ASSERT_FALSE(prompts.messages.empty());
    const std::string message = LastMessage();
    // "修改 2 个文件，0 个文件未变，2 个文件失败"
    EXPECT_NE(message.find("\xE4\xBF\xAE\xE6\x94\xB9 2 \xE4\xB8\xAA\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x8C"
                           "0 \xE4\xB8\xAA\xE6\x96\x87\xE4\xBB\xB6\xE6\x9C\xAA\xE5\x8F\x98\xEF\xBC\x8C"
                           "2 \xE4\xB8\xAA\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB1\xE8\xB4\xA5"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(listed[2]), std::string::npos);
    EXPECT_NE(message.find(listed[3]), std::string::npos);
    EXPECT_NE(message.find("indent --spaces 1000000"), std::string::npos);
}

}  // namespace
}  // namespace scribbet
