// The editor as a desktop program: its window comes back where it was, tool
// windows open beside it, and the status bar tells where the caret is and
// how much text there is.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "core/about_window.h"
#include "editor_fixture.h"

namespace scribbet {
namespace {

class DesktopTest : public EditorFixture {
protected:
    void OpenFile(const QString& name) {
        prompts.choices.push_back(Path(name).toStdString());
        Trigger("file.open");
    }
    // Waits for the pause after which the status bar is brought up to date.
    static QString Settled(const QLabel& label, const QString& expected) {
        QElapsedTimer clock;
        clock.start();
        while (label.text() != expected && clock.elapsed() < 3000) QTest::qWait(20);
        return label.text();
    }
    QString Position(const QString& expected) { return Settled(window().PositionStatus(), expected); }
    QString Counts(const QString& expected) { return Settled(window().CountsStatus(), expected); }
    // A real key to whatever has the focus, as the keyboard sends it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Writes UTF-8 text to a file in an encoding, converted by iconv.
    void PutConverted(const QString& name, const QByteArray& utf8, const char* encoding) {
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), {"-f", "utf-8", "-t", encoding});
        ASSERT_TRUE(iconv.waitForStarted());
        iconv.write(utf8);
        iconv.closeWriteChannel();
        ASSERT_TRUE(iconv.waitForFinished());
        Put(name, iconv.readAllStandardOutput());
    }
};

// Counted by hand: line 1 has 10 汉字 and 2 punctuation marks, line 2
// "Spring: " (8) and 5 汉字, line 3 is empty, line 4 has 5 汉字.
const char kPoem[] = "春眠不觉晓，处处闻啼鸟。\r\nSpring: 夜来风雨声\r\n\r\n花落知多少";

TEST_F(DesktopTest, StatusBarFollowsTheCaretAndCountsInCharacters) {
    PutConverted("poem.txt", kPoem, "gbk");
    OpenFile("poem.txt");
    edit().setFocus();
    EXPECT_EQ(Position("第 1 行，第 1 列"), "第 1 行，第 1 列");
    EXPECT_EQ(Counts("汉字 20，其他字符 10，行 4"), "汉字 20，其他字符 10，行 4");

    Press(Qt::Key_Down);
    Press(Qt::Key_End);
    EXPECT_EQ(Position("第 2 行，第 14 列"), "第 2 行，第 14 列");
    // 8 ASCII characters and 5 汉字 of two GBK bytes each.
    Press(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Position("第 2 行，第 1 列    已选 13 字符，18 字节"),
              "第 2 行，第 1 列    已选 13 字符，18 字节");

    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Position("第 4 行，第 6 列"), "第 4 行，第 6 列");
    // Chinese comes from the input method, as a committed string.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    Press(Qt::Key_Return);
    EXPECT_EQ(Counts("汉字 21，其他字符 10，行 5"), "汉字 21，其他字符 10，行 5");
    EXPECT_EQ(Position("第 5 行，第 1 列"), "第 5 行，第 1 列");

    // All of it: 21 汉字, 10 others (，and 。 of two bytes each) and 4 CR LF:
    // 42 + 12 + 8 bytes.
    Press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Position("第 1 行，第 1 列    已选 39 字符，62 字节"),
              "第 1 行，第 1 列    已选 39 字符，62 字节");
    // Backspace at the end takes the last line end with it.
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Counts("汉字 21，其他字符 10，行 4"), "汉字 21，其他字符 10，行 4");
    EXPECT_EQ(Position("第 4 行，第 7 列"), "第 4 行，第 7 列");
}

TEST_F(DesktopTest, SelectionBytesAreThoseOfTheFilesEncoding) {
    PutConverted("poem8.txt", QByteArray("\xEF\xBB\xBF") + kPoem, "utf-8");
    OpenFile("poem8.txt");
    edit().setFocus();
    EXPECT_EQ(Counts("汉字 20，其他字符 10，行 4"), "汉字 20，其他字符 10，行 4");
    Press(Qt::Key_Down);
    Press(Qt::Key_End, Qt::ShiftModifier);
    // 8 ASCII bytes and 5 汉字 of three UTF-8 bytes each.
    EXPECT_EQ(Position("第 2 行，第 14 列    已选 13 字符，23 字节"),
              "第 2 行，第 14 列    已选 13 字符，23 字节");
}

TEST_F(DesktopTest, WindowPlaceSizeAndWordWrapSurviveARestart) {
    window().setGeometry(QRect(60, 50, 520, 380));
    Trigger("format.wordWrap");
    ASSERT_TRUE(edit().WordWrap());
    Restart();
    EXPECT_EQ(window().geometry(), QRect(60, 50, 520, 380));
    EXPECT_TRUE(edit().WordWrap());

    window().showMaximized();
    QTest::qWait(50);
    ASSERT_TRUE(window().isMaximized());
    Restart();
    EXPECT_TRUE(window().isMaximized());
    window().showNormal();
    QTest::qWait(50);
    EXPECT_EQ(window().geometry(), QRect(60, 50, 520, 380));
}

TEST_F(DesktopTest, StoredPlaceIsFittedToAScreenThatExists) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* stored;
        bool fits;  // a stored place that cannot be read gives the first-run size
    };
    const Case cases[] = {{"5000,4000,520,380", true},   // a screen unplugged since
                          {"-3000,-20,520,380", true},
                          {"0,0,9000,9000", true},        // larger than the screen
                          {"1,2,3", false},
                          {"a,b,c,d", false},
                          {"10,10,5,5", false}};
    for (const Case& c : cases) {
        editor.reset();  // it stores its own place when it ends
        settings.values["窗口位置"] = c.stored;
        Start();
        const QRect placed = window().geometry();
        EXPECT_TRUE(screen.contains(placed))
            << c.stored << " placed at " << placed.x() << "," << placed.y() << " " << placed.width()
            << "x" << placed.height();
        if (!c.fits) {
            EXPECT_EQ(placed.size(), QSize(636, 498)) << c.stored;
        }
    }
}

TEST_F(DesktopTest, ToolWindowsOpenBesideTheMainWindow) {
    window().setGeometry(QRect(10, 10, 300, 300));
    QTest::qWait(50);
    Trigger("help.about");
    QWidget* about = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<AboutWindow*>(widget)) about = widget;
    }
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->frameGeometry().intersects(window().frameGeometry()))
        << about->frameGeometry().x() << "," << about->frameGeometry().y();
}

}  // namespace
}  // namespace scribbet
