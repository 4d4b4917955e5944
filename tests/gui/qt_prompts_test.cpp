// The real Qt message boxes and file choosers of QtPrompts, answered with
// keys as a user answers them: the mapping of their buttons, Escape, the
// filters, the default suffix and the question before a file is created.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

#include "platform/qt_prompts.h"

namespace scribbet {
namespace {

// Answers the modal dialogs that show one after the other, one step for
// each: a step waits until the dialog it answered is no longer in front.
class DialogScript {
public:
    explicit DialogScript(std::vector<std::function<void(QWidget&)>> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    [[nodiscard]] std::size_t Done() const { return m_next; }

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_next >= m_steps.size()) return;
        if (modal == m_answered) return;  // still closing
        m_answered = modal;
        m_steps[m_next++](*modal);
        // The same dialog may come back (a chooser after a No).
        QTimer::singleShot(0, [this] {
            if (QApplication::activeModalWidget() != m_answered) m_answered = nullptr;
        });
    }
    std::vector<std::function<void(QWidget&)>> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

void Press(QWidget& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &dialog ? target : &dialog, key, modifiers);
}

struct QuestionCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Answer expected;
};
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class SaveChangesQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(SaveChangesQuestion, KeysGiveTheirAnswer) {
    QtPrompts prompts;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    DialogScript script({[&](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        Press(dialog, GetParam().key, GetParam().modifiers);
    }});
    EXPECT_EQ(prompts.ShowMessage(MessageKind::Question, "文件已经被修改，是否保存？"), GetParam().expected);
    EXPECT_EQ(title, QString::fromUtf8("询问"));
    EXPECT_EQ(text, QString::fromUtf8("文件已经被修改，是否保存？"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveChangesQuestion,
    ::testing::Values(QuestionCase{"AltY", Qt::Key_Y, Qt::AltModifier, Answer::Yes},
                      QuestionCase{"AltN", Qt::Key_N, Qt::AltModifier, Answer::No},
                      QuestionCase{"Escape", Qt::Key_Escape, Qt::NoModifier, Answer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtPromptsTest, AnErrorIsAnsweredWithEnter) {
    QtPrompts prompts;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    DialogScript script({[&](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        Press(dialog, Qt::Key_Return);
    }});
    EXPECT_EQ(prompts.ShowMessage(MessageKind::Error, "保存文件失败！"), Answer::Ok);
    EXPECT_EQ(title, QString::fromUtf8("错误"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// Types a path into the chooser's name field and presses Enter.
void TypePath(QWidget& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus(Qt::MouseFocusReason);
    name->selectAll();
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}

TEST(QtPromptsTest, OpenChooserTakesATypedPathAndEscapeCancels) {
    QTemporaryDir dir;
    QFile file(dir.filePath("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QtPrompts prompts;
    QStringList filters;
    QString title, selectedFilter;
    DialogScript script({[&](QWidget& dialog) {
                             auto* chooser = qobject_cast<QFileDialog*>(&dialog);
                             ASSERT_NE(chooser, nullptr);
                             title = chooser->windowTitle();
                             filters = chooser->nameFilters();
                             selectedFilter = chooser->selectedNameFilter();
                             TypePath(dialog, dir.filePath("a.txt"));
                         },
                         [](QWidget& dialog) { Press(dialog, Qt::Key_Escape); }});
    EXPECT_EQ(prompts.ChooseFile(ChooserKind::Open, "请输入欲打开的文本文件名："),
              std::optional<std::string>(dir.filePath("a.txt").toStdString()));
    EXPECT_EQ(title, QString::fromUtf8("请输入欲打开的文本文件名："));
    EXPECT_EQ(filters, (QStringList{"文本文件(*.txt)", "配置文件(*.ini)", "BAT文件(*.bat)", "VBS文件(*.vbs)",
                                    "网页(*.htm)", "网页(*.html)", "所有文件(*.*)"}));
    EXPECT_EQ(selectedFilter, "文本文件(*.txt)");

    EXPECT_EQ(prompts.ChooseFile(ChooserKind::Open, "请输入欲打开的文本文件名："), std::nullopt);
}

// A new name is asked about before it is created; No returns to the chooser.
// A name without extension gets ".txt".
TEST(QtPromptsTest, SaveChooserAsksBeforeCreatingAndAddsTheSuffix) {
    QTemporaryDir dir;
    QtPrompts prompts;
    QString question;
    DialogScript script({[&](QWidget& chooser) { TypePath(chooser, dir.filePath("new")); },
                         [&](QWidget& box) {
                             auto* message = qobject_cast<QMessageBox*>(&box);
                             ASSERT_NE(message, nullptr);
                             question = message->text();
                             Press(box, Qt::Key_N, Qt::AltModifier);
                         },
                         [&](QWidget& chooser) { TypePath(chooser, dir.filePath("new")); },
                         [&](QWidget& box) { Press(box, Qt::Key_Y, Qt::AltModifier); }});
    const auto chosen = prompts.ChooseFile(ChooserKind::Save, "请输入欲保存到的文本文件名：");
    EXPECT_EQ(chosen, std::optional<std::string>(dir.filePath("new.txt").toStdString()));
    EXPECT_EQ(script.Done(), 4u);
    EXPECT_TRUE(question.startsWith(dir.filePath("new.txt"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromUtf8("要创建该文件吗？")));
}

}  // namespace
}  // namespace scribbet
