// The real Qt message boxes and file choosers of QtPrompts, in the whole
// editor and on their own, answered with keys as a user answers them: the
// mapping of their buttons, Escape, Enter, the filters, the default suffix
// and the question before a file is created. Qt's own texts are Chinese, as
// in the program.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTranslator>

#include <csignal>

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/qt_prompts.h"

namespace scribbet {
namespace {

const char kAskSaveText[] = "文件已经被修改，是否保存？";
const char kOpenTitle[] = "请输入欲打开的文本文件名：";
const char kSaveTitle[] = "请输入欲保存到的文本文件名：";
const char kSaveAsTitle[] = "请输入欲另存到的文本文件名：";
const char kSaveFailedText[] = "保存文件失败！";
const char kCreateQuestion[] = "该文件不存在。\n要创建该文件吗？";

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Qt's own texts in Chinese, as the program loads them, for the tests of
// this program only.
class QtChinese : public ::testing::Environment {
public:
    void SetUp() override {
        if (m_texts.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QApplication::installTranslator(&m_texts);
        }
    }
    void TearDown() override { QApplication::removeTranslator(&m_texts); }

private:
    QTranslator m_texts;
};
const auto* const kQtChinese = ::testing::AddGlobalTestEnvironment(new QtChinese);

// A key pressed where the dialog has its focus.
void Press(QWidget& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &dialog ? focus : &dialog, key, modifiers);
}

using Step = WindowScript::Step;

// A message box of this kind and text, answered with a key.
Step AnswerBox(const char* title, QMessageBox::Icon icon, const QString& text, Qt::Key key,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [=](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        ASSERT_NE(box, nullptr) << window.metaObject()->className();
        EXPECT_EQ(box->windowTitle(), U(title));
        EXPECT_EQ(box->icon(), icon);
        EXPECT_EQ(box->text(), text);
        // Qt's own captions in Chinese, with the letters the keys use.
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) EXPECT_EQ(yes->text(), U("是(&Y)"));
        if (QAbstractButton* no = box->button(QMessageBox::No)) EXPECT_EQ(no->text(), U("否(&N)"));
        Press(window, key, modifiers);
    };
}

// The chooser with this title: the path typed into its name field, then Enter.
Step TypePath(const char* title, const QString& path) {
    return [=](QWidget& window) {
        auto* chooser = qobject_cast<QFileDialog*>(&window);
        ASSERT_NE(chooser, nullptr) << window.metaObject()->className();
        EXPECT_EQ(chooser->windowTitle(), U(title));
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        Retype(*name, path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// The question before a new file is created, answered with Alt and a letter.
Step AnswerCreate(const QString& path, Qt::Key letter) {
    return [=](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        ASSERT_NE(box, nullptr) << window.metaObject()->className();
        EXPECT_EQ(box->text(), path + QLatin1Char('\n') + U(kCreateQuestion));
        Press(window, letter, Qt::AltModifier);
    };
}

class QtPromptsTest : public EditorFixture {
protected:
    Prompts& PromptsInUse() override { return qtPrompts; }
    // Runs the command with the dialogs answered by `steps`, in order; each
    // step must have had its dialog.
    void RunAnswering(const char* command, std::vector<Step> steps) {
        const std::size_t count = steps.size();
        WindowScript script(WindowScript::Modal, std::move(steps));
        Trigger(command);
        EXPECT_EQ(script.Answered(), count) << command;
        EXPECT_FALSE(script.Stuck()) << command << ": a dialog was left open";
    }

    QtPrompts qtPrompts;
};

struct SaveChangesCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool saved;      // the text went into the typed file
    bool newShown;   // the new document replaced the text
};

class SaveChangesTest : public QtPromptsTest, public ::testing::WithParamInterface<SaveChangesCase> {};

// A changed document and Ctrl+N: Yes saves through the chooser and the
// question before creating the file, No drops the text, Escape keeps it.
TEST_P(SaveChangesTest, TheAnswerDecidesWhatHappensToTheText) {
    const SaveChangesCase& c = GetParam();
    Type("abc");
    const QString typed = Path("kept");
    std::vector<Step> steps{
        AnswerBox("询问", QMessageBox::Question, U(kAskSaveText), c.key, c.modifiers)};
    if (c.saved) {
        steps.push_back(TypePath(kSaveTitle, typed));
        steps.push_back(AnswerCreate(typed + ".txt", Qt::Key_Y));
    }
    RunAnswering("file.new", std::move(steps));
    EXPECT_EQ(Get("kept.txt"), c.saved ? QByteArray("abc") : QByteArray("<missing>"));
    EXPECT_EQ(edit().GetText(), c.newShown ? "" : "abc");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), c.saved ? QStringList{"kept.txt"} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveChangesTest,
    ::testing::Values(SaveChangesCase{"AltY", Qt::Key_Y, Qt::AltModifier, true, true},
                      SaveChangesCase{"AltN", Qt::Key_N, Qt::AltModifier, false, true},
                      SaveChangesCase{"Escape", Qt::Key_Escape, Qt::NoModifier, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file written by another program, chosen by its typed path; Escape in
// the chooser changes nothing.
TEST_F(QtPromptsTest, TheOpenChooserTakesATypedPathAndEscapeCancels) {
    QProcess printf;
    printf.start(QStringLiteral("printf"), {QStringLiteral("\\326\\320\\316\\304\\r\\nok")});
    ASSERT_TRUE(printf.waitForFinished());
    Put("中文.txt", printf.readAllStandardOutput());
    QStringList filters;
    QString selectedFilter;
    Step choose = TypePath(kOpenTitle, Path("中文.txt"));
    RunAnswering("file.open", {[&](QWidget& window) {
                     auto* chooser = qobject_cast<QFileDialog*>(&window);
                     ASSERT_NE(chooser, nullptr);
                     filters = chooser->nameFilters();
                     selectedFilter = chooser->selectedNameFilter();
                     choose(window);
                 }});
    EXPECT_EQ(edit().GetText(), "\xD6\xD0\xCE\xC4\r\nok");
    EXPECT_EQ(filters, (QStringList{U("文本文件(*.txt)"), U("配置文件(*.ini)"), U("BAT文件(*.bat)"),
                                    U("VBS文件(*.vbs)"), U("网页(*.htm)"), U("网页(*.html)"),
                                    U("所有文件(*.*)")}));
    EXPECT_EQ(selectedFilter, U("文本文件(*.txt)"));

    RunAnswering("file.open", {[](QWidget& window) {
                     ASSERT_NE(qobject_cast<QFileDialog*>(&window), nullptr);
                     Press(window, Qt::Key_Escape);
                 }});
    EXPECT_EQ(edit().GetText(), "\xD6\xD0\xCE\xC4\r\nok");
}

// A new name is asked about before it is created: No goes back to the
// chooser, Yes creates it; a name without extension gets ".txt".
TEST_F(QtPromptsTest, TheSaveChooserAsksBeforeCreatingAndAddsTheSuffix) {
    Type("text");
    RunAnswering("file.saveAs", {TypePath(kSaveAsTitle, Path("first")),
                                 AnswerCreate(Path("first.txt"), Qt::Key_N),
                                 TypePath(kSaveAsTitle, Path("second")),
                                 AnswerCreate(Path("second.txt"), Qt::Key_Y)});
    EXPECT_EQ(Get("second.txt"), "text");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"second.txt"});
    // Saved: a new document follows without a question.
    RunAnswering("file.new", {});
    EXPECT_EQ(edit().GetText(), "");
}

// While it lives no file may grow past 4 KB: a longer write fails as on a
// full disk, and root is held to it too.
class FileSizeLimit {
public:
    static constexpr rlim_t kLimitBytes = 4096;
    FileSizeLimit() : m_previous(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = kLimitBytes;
        m_applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool Applied() const { return m_applied; }

private:
    void (*m_previous)(int);
    rlimit m_saved{};
    bool m_applied = false;
};

// A save the disk refuses: the error is shown with its title and icon,
// Enter closes it, no file is left and the text stays unsaved.
TEST_F(QtPromptsTest, AFailedSaveShowsTheErrorAndKeepsTheTextUnsaved) {
    const QString text(FileSizeLimit::kLimitBytes + 100, QLatin1Char('x'));
    QApplication::clipboard()->setText(text);
    Trigger("edit.paste");
    ASSERT_EQ(edit().GetText(), text.toStdString());
    {
        FileSizeLimit limit;
        ASSERT_TRUE(limit.Applied());
        RunAnswering("file.saveAs", {TypePath(kSaveAsTitle, Path("big")),
                                     AnswerCreate(Path("big.txt"), Qt::Key_Y),
                                     [](QWidget& window) {
                                         auto* box = qobject_cast<QMessageBox*>(&window);
                                         ASSERT_NE(box, nullptr);
                                         EXPECT_EQ(box->windowTitle(), U("错误"));
                                         EXPECT_EQ(box->icon(), QMessageBox::Critical);
                                         EXPECT_TRUE(box->text().startsWith(U(kSaveFailedText)))
                                             << box->text().toStdString();
                                         Press(window, Qt::Key_Return);
                                     }});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(edit().GetText(), text.toStdString());
    // Still unsaved: a new document asks first.
    RunAnswering("file.new", {AnswerBox("询问", QMessageBox::Question, U(kAskSaveText), Qt::Key_Escape)});
    EXPECT_EQ(edit().GetText(), text.toStdString());
}

// Every kind of message on its own, with each key a user may press.
struct AnswerCase {
    const char* name;
    MessageKind kind;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Answer expected;
};

class MessageKeysTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageKeysTest, TheKeyGivesItsAnswer) {
    const AnswerCase& c = GetParam();
    QtPrompts prompts;
    WindowScript script(WindowScript::Modal, {[&c](QWidget& window) {
                            ASSERT_NE(qobject_cast<QMessageBox*>(&window), nullptr);
                            Press(window, c.key, c.modifiers);
                        }});
    EXPECT_EQ(prompts.ShowMessage(c.kind, "中文"), c.expected);
    EXPECT_EQ(script.Answered(), 1u);
    EXPECT_FALSE(script.Stuck());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageKeysTest,
    ::testing::Values(
        AnswerCase{"QuestionAltY", MessageKind::Question, Qt::Key_Y, Qt::AltModifier, Answer::Yes},
        AnswerCase{"QuestionAltN", MessageKind::Question, Qt::Key_N, Qt::AltModifier, Answer::No},
        AnswerCase{"QuestionEscape", MessageKind::Question, Qt::Key_Escape, {}, Answer::Cancel},
        // Yes of a confirmation loses data: Enter and Escape say No.
        AnswerCase{"ConfirmEnter", MessageKind::Confirm, Qt::Key_Return, {}, Answer::No},
        AnswerCase{"ConfirmEscape", MessageKind::Confirm, Qt::Key_Escape, {}, Answer::No},
        AnswerCase{"ConfirmAltY", MessageKind::Confirm, Qt::Key_Y, Qt::AltModifier, Answer::Yes},
        AnswerCase{"ErrorEnter", MessageKind::Error, Qt::Key_Return, {}, Answer::Ok},
        AnswerCase{"NoticeEscape", MessageKind::Notice, Qt::Key_Escape, {}, Answer::Ok}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
