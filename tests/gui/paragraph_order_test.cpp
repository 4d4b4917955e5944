// The windows "段排序/去重" and "字数统计", opened from their menu items in a
// whole editor offscreen, fed GBK files that iconv wrote, driven by clicks
// and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <stdexcept>

#include "editor_fixture.h"
#include "reshape/paragraph_order_dialog.h"
#include "reshape/text_count_dialog.h"

namespace scribbet {
namespace {

// Fixture for the two windows. Each helper throws std::runtime_error carrying the command or
// object name when a window or child is missing, so a test stops there with that name in its
// failure instead of using a null pointer.
class ParagraphOrderWindowTest : public EditorFixture {
protected:
    template <typename W>
    W& OpenFromMenu(const char* command) {
        Trigger(command);
        W* window = Open<W>();
        if (!window) throw std::runtime_error(command);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }
    template <typename T>
    static T& Child(const QWidget& window, const char* name) {
        // findChild searches recursively by objectName, so widgets inside group boxes or layouts
        // are found the same way.
        T* child = window.findChild<T*>(name);
        if (!child) throw std::runtime_error(name);
        return *child;
    }
    static void Click(QAbstractButton& button) {
        // The click lands 8 pixels in from the left edge at half height, not at the centre. A
        // checkbox or radio button that the layout stretched still has its indicator and text
        // there.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, button.height() / 2));
    }
    // The UTF-8 lines, with "|" for CR LF, as GBK written by iconv and opened
    // with Ctrl+O.
    void OpenGbk(const std::string& utf8) {
        std::string text;
        // Each '|' becomes CR LF. A final break is only written if the input ends in '|', so "a|b"
        // gives "a\r\nb" with no trailing break.
        for (char c : utf8) text += c == '|' ? std::string("\r\n") : std::string(1, c);
        Put("utf8.txt", QByteArray::fromStdString(text));
        QProcess iconv;
        // iconv reads utf8.txt and writes the GBK bytes to gbk.txt. The test stops unless iconv
        // finishes and exits with 0.
        iconv.start("iconv", {"-f", "UTF-8", "-t", "GBK", "-o", Path("gbk.txt"), Path("utf8.txt")});
        ASSERT_TRUE(iconv.waitForFinished());
        ASSERT_EQ(iconv.exitCode(), 0);
        // This queued path is the answer to the file chooser that Ctrl+O opens below.
        prompts.choices.push_back(Path("gbk.txt").toStdString());
        // A changed document first asks whether to save it: no.
        if (edit().IsModified()) prompts.answers.push_back(Answer::No);
        PressOnEditArea(Qt::Key_O);
        // The editor holds the file's raw bytes, so its text must equal gbk.txt byte for byte.
        ASSERT_EQ(edit().GetText(), Get("gbk.txt").toStdString());
    }
    void PressOnEditArea(Qt::Key key) {
        // Ctrl shortcuts reach the widget that has focus, and an open tool window can hold focus.
        // The main window is activated and the edit area focused before the key is sent, and both
        // steps are checked.
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        edit().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &edit());
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }
    // The document in UTF-8, "|" for CR LF.
    std::string Shown() {
        QProcess iconv;
        // The document's bytes go to now.txt, and iconv prints their UTF-8 form to standard
        // output.
        Put("now.txt", QByteArray::fromStdString(edit().GetText()));
        iconv.start("iconv", {"-f", "GBK", "-t", "UTF-8", Path("now.txt")});
        EXPECT_TRUE(iconv.waitForFinished());
        std::string out = iconv.readAllStandardOutput().toStdString();
        std::string shown;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Each CR LF pair becomes one '|', and ++i skips the LF. A lone CR or LF is copied as
            // it is, so "a\r\nb\n" shows as "a|b\n".
            if (out.compare(i, 2, "\r\n") == 0) {
                shown += '|';
                ++i;
            } else {
                shown += out[i];
            }
        }
        return shown;
    }
    // Reads the label named "status", where the dialog reports what its last action did.
    static QString Status(const QWidget& dialog) { return Child<QLabel>(dialog, "status").text(); }
};

TEST_F(ParagraphOrderWindowTest, SortsByPinyinAsOneUndoStep) {
    OpenGbk("中国|从前|八月|阿姨|长江|北京");
    auto& dialog = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("段排序/去重"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "byPinyin").isChecked());
    Click(Child<QPushButton>(dialog, "sort"));
    // The result ends in '|' although the input had no final break, so after sorting every
    // paragraph carries its own CR LF.
    EXPECT_EQ(Shown(), "阿姨|八月|北京|从前|长江|中国|");
    EXPECT_EQ(Status(dialog), QString::fromUtf8("已排序 6 段"));
    EXPECT_TRUE(edit().IsModified());
    // One press, one step back.
    PressOnEditArea(Qt::Key_Z);
    EXPECT_EQ(Shown(), "中国|从前|八月|阿姨|长江|北京");
}

TEST_F(ParagraphOrderWindowTest, SortsByNumberDescendingAndStrokes) {
    OpenGbk("2 乙|10 癸|无号|１ 甲|3 丙");
    auto& dialog = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    Click(Child<QRadioButton>(dialog, "byNumber"));
    Click(Child<QCheckBox>(dialog, "descending"));
    Click(Child<QPushButton>(dialog, "sort"));
    // Numbers are compared as values, so 10 comes before 3, and the full-width １ is read as 1. The
    // paragraph with no number goes last even in descending order.
    EXPECT_EQ(Shown(), "10 癸|3 丙|2 乙|１ 甲|无号|");

    // The dialog stays open across a file open and acts on the new document.
    OpenGbk("阿|中|八|一");
    Click(Child<QRadioButton>(dialog, "byStrokes"));
    // The checkbox kept its tick from the earlier sort, so this second click clears it and the
    // stroke sort runs ascending.
    Click(Child<QCheckBox>(dialog, "descending"));
    Click(Child<QPushButton>(dialog, "sort"));
    EXPECT_EQ(Shown(), "一|八|中|阿|");
}

TEST_F(ParagraphOrderWindowTest, RemovesRepeatsAndSaysHowMany) {
    OpenGbk("甲　　|乙|甲|丙|乙　|甲");
    auto& dialog = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    Click(Child<QPushButton>(dialog, "unique"));
    // Without trim, the paragraphs with trailing full-width spaces differ from the bare ones. Only
    // the final 甲 repeats an earlier paragraph, so 1 is removed and 5 remain.
    EXPECT_EQ(Shown(), "甲　　|乙|甲|丙|乙　|");
    EXPECT_EQ(Status(dialog), QString::fromUtf8("删除重复段 1 个，剩余 5 段"));

    Click(Child<QCheckBox>(dialog, "trim"));
    Click(Child<QPushButton>(dialog, "unique"));
    EXPECT_EQ(Shown(), "甲　　|乙|丙|");
    EXPECT_EQ(Status(dialog), QString::fromUtf8("删除重复段 2 个，剩余 3 段"));
}

TEST_F(ParagraphOrderWindowTest, SortsAndRemovesRepeatsInOnePass) {
    OpenGbk("B|a|A|b|ａ");
    auto& dialog = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    Click(Child<QRadioButton>(dialog, "byCodePoint"));
    Click(Child<QCheckBox>(dialog, "sortUnique"));
    Click(Child<QCheckBox>(dialog, "ignoreCase"));
    Click(Child<QCheckBox>(dialog, "ignoreWidth"));
    Click(Child<QPushButton>(dialog, "sort"));
    // When case and width are ignored, a, A and ａ are equal, and so are B and b. The first of each
    // group in the input survives, a and B, sorted by the folded key. That gives 2 paragraphs with
    // 3 repeats removed.
    EXPECT_EQ(Shown(), "a|B|");
    EXPECT_EQ(Status(dialog), QString::fromUtf8("已排序 2 段，删除重复段 3 个"));
}

TEST_F(ParagraphOrderWindowTest, RemovesEmptyReversesAndShuffles) {
    OpenGbk("甲||　|乙|丙");
    auto& dialog = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    Click(Child<QPushButton>(dialog, "removeEmpty"));
    // Without "blank", only the truly empty paragraph goes, and the one holding a full-width space
    // stays.
    EXPECT_EQ(Shown(), "甲|　|乙|丙|");
    Click(Child<QCheckBox>(dialog, "blank"));
    Click(Child<QPushButton>(dialog, "removeEmpty"));
    EXPECT_EQ(Shown(), "甲|乙|丙|");
    // The status counts only this second press: the one blank paragraph.
    EXPECT_EQ(Status(dialog), QString::fromUtf8("删除空段 1 个，剩余 3 段"));
    Click(Child<QPushButton>(dialog, "reverse"));
    EXPECT_EQ(Shown(), "丙|乙|甲|");

    OpenGbk("1|2|3|4|5|6|7|8|9|10");
    Click(Child<QPushButton>(dialog, "shuffle"));
    std::string shuffled = Shown();
    EXPECT_NE(shuffled, "1|2|3|4|5|6|7|8|9|10|");
    std::vector<std::string> lines;
    // Every paragraph ends in '|', so the loop collects each one and leaves nothing after the last
    // '|'. The lines are then sorted as strings, which is why "10" follows "1".
    for (std::size_t b = 0, e; (e = shuffled.find('|', b)) != std::string::npos; b = e + 1) {
        lines.push_back(shuffled.substr(b, e - b));
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(Status(dialog), QString::fromUtf8("已打乱 10 段"));
}

TEST_F(ParagraphOrderWindowTest, OpensOnceAndKeepsItsFields) {
    auto& first = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    Click(Child<QCheckBox>(first, "descending"));
    // A second trigger of the menu command returns the window that is already open, with its
    // checkbox state kept.
    auto& second = OpenFromMenu<ParagraphOrderDialog>("paragraphs.order");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(CountOpen<ParagraphOrderDialog>(), 1);
    EXPECT_TRUE(Child<QCheckBox>(second, "descending").isChecked());
}

// Figures counted by hand: 第 章 你 好 four 汉字, ， 。 two marks, Ab two
// letters, 1 ２ two digits, the full-width space one space; three paragraphs,
// two of them non-empty; 2+1+2+2+1+2+1+2 + 2 + 2 + 6 = 23 bytes.
TEST_F(ParagraphOrderWindowTest, CountsTheWholeTextAndTheSelection) {
    OpenGbk("第1章　A，b２||你好。");
    auto& dialog = OpenFromMenu<TextCountDialog>("text.count");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("字数统计"));
    // Reads the labels named figure0 to figure7 in order and joins their texts with spaces, so one
    // string comparison checks all eight figures.
    const auto figures = [&] {
        QStringList values;
        for (int i = 0; i < 8; ++i) {
            values << Child<QLabel>(dialog, QString("figure%1").arg(i).toUtf8().constData()).text();
        }
        return values.join(' ');
    };
    EXPECT_EQ(figures(), "4 2 2 2 1 3 2 23");

    // The last paragraph selected with the keyboard: Ctrl+End, then Shift+Home.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    edit().setFocus();
    // Ctrl+End puts the caret after 。, since the text has no final break. Shift+Home then extends
    // the selection back to the start of that line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    Click(Child<QRadioButton>(dialog, "selection"));
    Click(Child<QPushButton>(dialog, "count"));
    // The selection 你好。 has two 汉字, one mark, one paragraph that is non-empty, and 3 GBK
    // characters of 2 bytes each, which makes 6 bytes.
    EXPECT_EQ(figures(), "2 1 0 0 0 1 1 6");
}

}  // namespace
}  // namespace scribbet
