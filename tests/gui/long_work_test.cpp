// Long commands through the real menu and windows of a whole editor: the
// interface keeps running while they compute, the progress window's "取消"
// leaves everything as it was, and a regular expression that does not
// compile or that the engine gives up on changes nothing and says why.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "batch/batch_files_window.h"
#include "platform/long_work.h"
#include "progress_window.h"
#include "reshape/indent_dialog.h"
#include "reshape/sequence_dialog.h"
#include "search/regex_dialog.h"

namespace scribbet {
namespace {

// Many short paragraphs: small to hold, long to indent. D6 D0 CE C4 中文.
std::string ShortParagraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i % 3 == 0) ? "\xD6\xD0\xCE\xC4\r\n" : "ab\r\n";
    return text;
}

class LongWorkTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The window shows at once, so a test need not wait for it.
        m_oldDelay = SetProgressWindowDelay(0);
    }
    void TearDown() override { SetProgressWindowDelay(m_oldDelay); }

    static QWidget* ProgressWindow() { return VisibleProgressWindow(); }

    // Presses "取消" with the mouse as soon as the progress window shows.
    void CancelWhenShown() { CancelProgressWhenShown(&window(), m_cancelled); }

    // What a cancel must leave exactly as it was.
    struct State {
        std::string text;
        Selection selection;
        bool modified = false;
        bool canUndo = false;
        friend bool operator==(const State& a, const State& b) {
            return a.text == b.text && a.selection == b.selection && a.modified == b.modified &&
                   a.canUndo == b.canUndo;
        }
    };
    State Now() {
        return {edit().GetText(), edit().GetSelection(), edit().IsModified(), edit().CanUndo()};
    }

    // A document with one edit of the user's to undo: `text`, then "x"
    // typed at its start, then a selection.
    void PrepareDocument(const std::string& text) {
        edit().ResetText(text);
        Type(QStringLiteral("x"));
        edit().SetSelection(3, 2);
    }

    // Runs `press` with a cancel as soon as the progress window shows, and
    // checks that the document, its selection, modified flag and undo
    // history are as before.
    void ExpectCancelLeavesAll(const std::string& text, const std::function<void()>& press) {
        PrepareDocument(text);
        const State before = Now();
        CancelWhenShown();
        press();
        EXPECT_TRUE(m_cancelled) << "the progress window never showed";
        EXPECT_EQ(ProgressWindow(), nullptr);
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(Now().text.size(), before.text.size());
        // The one undo step is still the user's typing.
        edit().Undo();
        EXPECT_EQ(edit().GetText(), text);
    }

    // Replaces what a field holds, as the user does: select all, type.
    static void Retype(QWidget& tool, const char* field, const QString& text) {
        auto& edit = ChildNamed<QLineEdit>(tool, field);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, text);
        EXPECT_EQ(edit.text(), text);
    }

    bool m_cancelled = false;

private:
    int m_oldDelay = 0;
};

TEST_F(LongWorkTest, CancelOfAToolLeavesTheDocumentAsItWas) {
    Trigger("spaces.indent");
    QWidget& tool = OpenWindow<IndentDialog>();
    Retype(tool, "indentation", "200");
    ExpectCancelLeavesAll(ShortParagraphs(300000), [&] {
        QTest::mouseClick(&ChildNamed<QPushButton>(tool, "adjust"), Qt::LeftButton);
    });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LongWorkTest, CancelOfACatastrophicRegexLeavesTheDocumentAsItWas) {
    Trigger("replace.regex");
    QWidget& tool = OpenWindow<RegexDialog>();
    Retype(tool, "firstField", "((a+)\\2)+b");
    QTest::mouseClick(&ChildNamed<QRadioButton>(tool, "secondOperation"), Qt::LeftButton,
                      {}, QPoint(8, 8));
    ExpectCancelLeavesAll(std::string(300000, 'a'), [&] {
        QTest::mouseClick(&ChildNamed<QPushButton>(tool, "action"), Qt::LeftButton);
    });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LongWorkTest, CancelOfAGeneratorLeavesTheDocumentAsItWas) {
    Trigger("generate.numberedLines");
    QWidget& tool = OpenWindow<SequenceDialog>();
    Retype(tool, "leftText", "line ");
    Retype(tool, "lineCount", "5000000");
    ExpectCancelLeavesAll("kept\r\n", [&] {
        QTest::mouseClick(&ChildNamed<QPushButton>(tool, "action"), Qt::LeftButton);
    });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LongWorkTest, CancelOfAWholeTextMenuCommandLeavesTheDocumentAsItWas) {
    ExpectCancelLeavesAll(ShortParagraphs(2000000), [&] { Trigger("paragraphs.merge"); });
}

TEST_F(LongWorkTest, CancelOfABatchMergeWritesNoFileAndLeavesTheDocument) {
    std::vector<std::string> sources;
    const QByteArray bytes(100000, 'b');
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("part%1.txt").arg(i);
        Put(name, bytes);
        sources.push_back(Path(name).toStdString());
    }
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    Trigger("batch.mergeSplit");
    QWidget& batch = OpenWindow<BatchFilesWindow>();
    prompts.fileSelections.push_back(sources);
    QTest::mouseClick(&ChildNamed<QPushButton>(batch, "mergeSplitListAdd"), Qt::LeftButton);
    prompts.folders.push_back(output.path().toStdString());
    QTest::mouseClick(&ChildNamed<QPushButton>(batch, "chooseFolder"), Qt::LeftButton);
    ExpectCancelLeavesAll("kept\r\n", [&] {
        QTest::mouseClick(&ChildNamed<QPushButton>(batch, "merge"), Qt::LeftButton);
    });
    // The command returns once the run has ended. Stopped before its last
    // file, it never commits the merged file and says nothing; a merge that
    // ended before the click was seen has written its file and says so.
    const QStringList written = QDir(output.path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        EXPECT_TRUE(prompts.messages.empty());
    } else {
        EXPECT_EQ(written.size(), 1);
        EXPECT_EQ(prompts.messages.size(), 1u);
    }
}

// A cancelled recipe run lets the files it has begun finish: every file is
// either wholly done or untouched, and the summary says which, as on disk.
TEST_F(LongWorkTest, CancelOfARecipeRunFinishesTheFilesBegunAndLeavesTheRest) {
    QByteArray paragraphs, indented;
    for (int i = 0; i < 20000; ++i) {
        paragraphs += "ab\r\n";
        indented += QByteArray(100, ' ') + "ab\r\n";
    }
    std::vector<std::string> listed;
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("file%1.txt").arg(i);
        Put(name, paragraphs);
        listed.push_back(Path(name).toStdString());
    }
    Put("indent.recipe", "indent --spaces 100\n");
    Trigger("batch.recipe");
    QWidget& batch = OpenWindow<BatchFilesWindow>();
    prompts.fileSelections.push_back(listed);
    QTest::mouseClick(&ChildNamed<QPushButton>(batch, "recipeListAdd"), Qt::LeftButton);
    prompts.choices.push_back(Path("indent.recipe").toStdString());
    QTest::mouseClick(&ChildNamed<QPushButton>(batch, "chooseRecipe"), Qt::LeftButton);
    ExpectCancelLeavesAll("kept\r\n", [&] {
        QTest::mouseClick(&ChildNamed<QPushButton>(batch, "startRecipe"), Qt::LeftButton);
    });
    int done = 0, untouched = 0;
    for (int i = 0; i < 200; ++i) {
        const QByteArray bytes = Get(QStringLiteral("file%1.txt").arg(i));
        if (bytes == indented) {
            ++done;
        } else {
            EXPECT_EQ(bytes, paragraphs) << "file" << i << " is half done";
            ++untouched;
        }
    }
    EXPECT_GT(untouched, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Notice);
    EXPECT_EQ(prompts.messages[0].text, "批量处理已取消：修改 " + std::to_string(done) +
                                            " 个文件，0 个文件未变，0 个文件失败，" +
                                            std::to_string(untouched) + " 个文件未处理。");
}

TEST_F(LongWorkTest, InterfaceKeepsHandlingEventsWhileAToolRuns) {
    edit().ResetText(ShortParagraphs(200000));
    int ticks = 0;
    int ticksWithWindow = 0;
    QTimer beside;
    beside.setInterval(10);
    QObject::connect(&beside, &QTimer::timeout, [&] {
        ++ticks;
        if (ProgressWindow()) ++ticksWithWindow;
    });
    beside.start();
    Trigger("spaces.indent");
    QWidget& tool = OpenWindow<IndentDialog>();
    Retype(tool, "indentation", "100");
    QTest::mouseClick(&ChildNamed<QPushButton>(tool, "adjust"), Qt::LeftButton);
    beside.stop();
    // The timer beside the tool went on firing while it ran, and the
    // result was then written as usual.
    EXPECT_GT(ticksWithWindow, 0);
    EXPECT_EQ(ProgressWindow(), nullptr);
    const std::string text = edit().GetText();
    EXPECT_EQ(text.size(), ShortParagraphs(200000).size() + 200000u * 100u);
    EXPECT_EQ(text.substr(0, 104), std::string(100, ' ') + "\xD6\xD0\xCE\xC4");
    edit().Undo();
    EXPECT_EQ(edit().GetText(), ShortParagraphs(200000));
}

// A regex run that does not complete refuses the whole command: the
// document, selection and undo stay, and the user is told why.
struct RefusalCase {
    const char* name;
    std::string text;
    const char* pattern;
    bool extract;
    const char* message;  // how the message starts
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RegexRefusalTest : public LongWorkTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RegexRefusalTest, ChangesNothingAndSaysWhy) {
    const RefusalCase& c = GetParam();
    SetProgressWindowDelay(300);
    PrepareDocument(c.text);
    const State before = Now();
    Trigger("replace.regex");
    QWidget& tool = OpenWindow<RegexDialog>();
    Retype(tool, "firstField", QString::fromUtf8(c.pattern));
    Retype(tool, "secondField", "Z");
    if (c.extract) {
        QTest::mouseClick(&ChildNamed<QRadioButton>(tool, "secondOperation"), Qt::LeftButton,
                          {}, QPoint(8, 8));
    }
    QTest::mouseClick(&ChildNamed<QPushButton>(tool, "action"), Qt::LeftButton);
    EXPECT_TRUE(Now() == before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text.rfind(c.message, 0), 0u) << prompts.messages[0].text;
}

const char kInvalid[] = "正则表达式有误：";
const char kTooComplex[] = "正则表达式过于复杂，已停止，文档未改动。";

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexRefusalTest,
    ::testing::Values(
        RefusalCase{"ExtractWithAnUnclosedGroup", "abc", "(", true, kInvalid},
        RefusalCase{"ReplaceWithAMissingGroup", "aa", "(a)\\2", false, kInvalid},
        RefusalCase{"ExtractWithAnEmptyPattern", "abc", "", true, kInvalid},
        RefusalCase{"ReplaceThatGivesUpAfterAFirstMatch",
                    "ab\r\n" + std::string(20, 'a') + "\r\nab", "(a*)*b", false, kTooComplex},
        RefusalCase{"ExtractThatGivesUpAfterAFirstMatch",
                    "ab\r\n" + std::string(20, 'a') + "\r\nab", "(a*)*b", true, kTooComplex}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
