// The main window driven through its real menu actions, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>

#include "core/about_window.h"
#include "editor_fixture.h"
#include "search/find_dialog.h"

namespace scribbet {
namespace {

// Walks the built menu bar: one line per item, submenus by their path.
void Walk(const QMenu& menu, const QString& path, QStringList& lines) {
    // Recurses into each submenu with its title and " > " added to the path, so every line carries
    // its full route from the menu bar and the lines come out in on-screen order, top to bottom.
    // Visibility is not checked, so hidden items are listed too.
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            Walk(*action->menu(), path + action->text() + " > ", lines);
        } else if (action->isSeparator()) {
            lines << path + "-";
        } else {
            QString line = path + action->text();
            // Only items with a shortcut get the bracketed suffix, in the portable text form of
            // the key sequence: an item with Ctrl+N gives "&N.新建 [Ctrl+N]".
            if (!action->shortcut().isEmpty()) line += " [" + action->shortcut().toString() + "]";
            lines << line;
        }
    }
}

// Adds two helpers to the editor fixture: one opens a file through the real Open command, the
// other counts live find windows.
class MainWindowTest : public EditorFixture {
protected:
    // The path is queued as the chooser's answer before the command runs, because the command asks
    // the fake prompts as soon as it is triggered.
    void OpenFile(const QString& name) {
        prompts.choices.push_back(Path(name).toStdString());
        Trigger("file.open");
    }
    // Scans every widget, hidden ones included, so a find window that was closed but not destroyed
    // still counts towards the total.
    std::vector<FindDialog*> FindDialogs() const {
        std::vector<FindDialog*> found;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* dialog = qobject_cast<FindDialog*>(widget)) found.push_back(dialog);
        }
        return found;
    }
};

TEST_F(MainWindowTest, MenuTreeIsTheDesignedOne) {
    QStringList lines;
    // Each top-level title starts the path, giving lines such as "&F.文件 > &N.新建 [Ctrl+N]".
    for (QAction* top : window().menuBar()->actions()) Walk(*top->menu(), top->text() + " > ", lines);
    // The three "&1. " to "&3. " lines are the recent-file slots. They appear here with no name
    // even though they start hidden, because Walk lists every action.
    const QStringList expected = {
        "&F.文件 > &N.新建 [Ctrl+N]",
        "&F.文件 > &O.打开 [Ctrl+O]",
        "&F.文件 > 取网址源码",
        "&F.文件 > &S.保存 [Ctrl+S]",
        "&F.文件 > &A.另存为",
        "&F.文件 > &P.打印 [Ctrl+P]",
        "&F.文件 > -",
        "&F.文件 > 多文件 > 合并/拆分",
        "&F.文件 > 多文件 > 增/删 文件头/尾",
        "&F.文件 > 多文件 > 编码转换",
        "&F.文件 > 多文件 > 批量处理",
        "&F.文件 > -",
        "&F.文件 > &1. ",
        "&F.文件 > &2. ",
        "&F.文件 > &3. ",
        "&F.文件 > -",
        "&F.文件 > &X.退出",
        "&E.编辑 > &U.撤消 [Ctrl+Z]",
        "&E.编辑 > -",
        "&E.编辑 > &X.剪切 [Ctrl+X]",
        "&E.编辑 > &C.复制 [Ctrl+C]",
        "&E.编辑 > &P.粘贴 [Ctrl+V]",
        "&E.编辑 > -",
        "&E.编辑 > &A.全选 [Ctrl+A]",
        "&O.格式 > &W.自动换行",
        "&O.格式 > &F.字体",
        "&S.搜寻 > &F.查找 [Ctrl+F]",
        "&S.搜寻 > &P.查找上一个 [Shift+F3]",
        "&S.搜寻 > &N.查找下一个 [F3]",
        "&A.修正 > 转换 > 到大写",
        "&A.修正 > 转换 > 到小写",
        "&A.修正 > 转换 > 到全角",
        "&A.修正 > 转换 > 到半角",
        "&A.修正 > -",
        "&A.修正 > &R.基本替换 [Ctrl+H]",
        "&A.修正 > 高级替换 > 换行符前后文本",
        "&A.修正 > 高级替换 > Tab前后文本",
        "&A.修正 > &Z.正则替换/提取",
        "&A.修正 > -",
        "&A.修正 > 换行符 > 多换行符变单换行符",
        "&A.修正 > 换行符 > 连续换行符数量变更",
        "&A.修正 > 合为一段",
        "&A.修正 > 分割文本",
        "&A.修正 > 空格 > 段前增减",
        "&A.修正 > 空格 > 删除",
        "&A.修正 > 保留指定位置",
        "&A.修正 > -",
        "&A.修正 > 段 > 插入文本 > 段前",
        "&A.修正 > 段 > 插入文本 > 段尾",
        "&A.修正 > 段 > 截取部分",
        "&A.修正 > 段 > 删除/保留指定段",
        "&A.修正 > 段 > 排序/去重",
        "&A.修正 > 字数统计",
        "&A.修正 > -",
        "&A.修正 > 时间 > &T.插入时间 [Ctrl+T]",
        "&A.修正 > 时间 > 时分秒到秒",
        "&A.修正 > 时间 > 秒到时分秒",
        "&A.修正 > -",
        "&A.修正 > 配方 > 开始录制",
        "&A.修正 > 配方 > 停止录制",
        "&A.修正 > 配方 > 运行配方…",
        "&A.修正 > 配方 > 编辑配方…",
        "生成 > 带序号文本",
        "生成 > 变量文本 [Ctrl+L]",
        "生成 > 账号密码",
        "生成 > 随机文本",
        "脚本 > 运行VBS [F8]",
        "脚本 > 运行BAT [F9]",
        "&H.帮助 > &A.关于...",
    };
    // The whole list is compared at once, so any added, removed or reordered item, or any changed
    // label or shortcut, fails this test.
    EXPECT_EQ(lines, expected);
    // The top-level menus must be plain menu titles: enabled, and never toggles.
    for (QAction* top : window().menuBar()->actions()) {
        EXPECT_TRUE(top->isEnabled());
        EXPECT_FALSE(top->isCheckable());
    }
}

TEST_F(MainWindowTest, StartsWithTheProductCaptionAndNoRecentFiles) {
    EXPECT_EQ(window().windowTitle(),
              QString("PendrelScribbet V2.6 BY Orvald ") + QString::fromUtf8(kAuthorContact));
    // With no file opened yet, the recent-file separator and all three slots are hidden.
    EXPECT_FALSE(window().Action("file.recentSeparator")->isVisible());
    for (const char* item : {"file.recent1", "file.recent2", "file.recent3"}) {
        EXPECT_FALSE(window().Action(item)->isVisible()) << item;
    }
    EXPECT_EQ(window().Picture().toolTip(), "定做软件、提交软件建议或意见，请点击这里！");
    // The contact picture has a fixed 21 by 21 size, whatever the window size.
    EXPECT_EQ(window().Picture().size(), QSize(21, 21));
    EXPECT_EQ(edit().GetText(), "");
    // Word wrap starts off.
    EXPECT_FALSE(edit().WordWrap());
}

TEST_F(MainWindowTest, LayoutKeepsTheEditAreaFivePixelsInside) {
    // Tries the start size, a larger one and a smaller one, so the layout is checked when the
    // window grows and when it shrinks.
    for (const QSize size : {QSize(636, 498), QSize(900, 700), QSize(400, 300)}) {
        window().resize(size);
        // Lets the resize reach the layout before any geometry is read.
        QApplication::processEvents();
        const QSize client = window().centralWidget()->size();
        // The edit area keeps a 5-pixel margin on every side of the client area: a 600 by 400
        // client gives a 590 by 390 edit area at (5, 5).
        EXPECT_EQ(edit().geometry(), QRect(5, 5, client.width() - 10, client.height() - 10));
        const QSize outer = window().frameGeometry().size();
        // The picture is placed from the outer frame size, not the client size: an outer size of
        // 700 by 600 puts it at (639, 496).
        EXPECT_EQ(window().Picture().pos(), QPoint(outer.width() - 61, outer.height() - 104));
    }
}

TEST_F(MainWindowTest, OpenShowsTheFileAndAddsItToTheRecentFiles) {
    // The 0x1A byte ends the shown text, so the bytes after it never reach the edit area.
    Put("a.txt", "\xD6\xD0\xCE\xC4\r\nline\x1A" "cut");  // 中文
    OpenFile("a.txt");
    EXPECT_EQ(edit().GetText(), "\xD6\xD0\xCE\xC4\r\nline");
    EXPECT_EQ(window().windowTitle(), "Scribbet - " + Path("a.txt"));
    EXPECT_TRUE(window().Action("file.recentSeparator")->isVisible());
    EXPECT_TRUE(window().Action("file.recent1")->isVisible());
    EXPECT_EQ(window().Action("file.recent1")->text(), "&1. " + Path("a.txt"));
    // Only one file has been opened, so only the first recent slot shows.
    EXPECT_FALSE(window().Action("file.recent2")->isVisible());
}

TEST_F(MainWindowTest, SaveWritesTheOpenFileAndSaveAsAnother) {
    Put("a.txt", "text");
    OpenFile("a.txt");
    // After opening, the caret is at the start, so the typed text goes before the file's text.
    Type("new ");
    Trigger("file.save");
    // Save writes to the open file without asking for a name; the one chooser seen is the one from
    // Open.
    EXPECT_TRUE(prompts.choosers.size() == 1u);  // only the Open chooser
    EXPECT_EQ(Get("a.txt"), "new text");
    EXPECT_FALSE(edit().IsModified());

    prompts.choices.push_back(Path("b.txt").toStdString());
    Trigger("file.saveAs");
    EXPECT_EQ(Get("b.txt"), "new text");
    EXPECT_EQ(window().windowTitle(), "Scribbet - " + Path("a.txt"));  // the caption stays
    // The Save As target goes into the second slot, after the file already listed, rather than
    // pushing it down.
    EXPECT_EQ(window().Action("file.recent2")->text(), "&2. " + Path("b.txt"));
}

TEST_F(MainWindowTest, AToolEditIsAskedAboutBeforeNew) {
    Put("a.txt", "text");
    OpenFile("a.txt");
    // A change made by a tool, not by typing, still marks the document modified, so New has to
    // ask.
    edit().SetText("TEXT");
    prompts.answers.push_back(Answer::Cancel);
    Trigger("file.new");
    // Cancel stops New: the question was asked once and the text is kept.
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(edit().GetText(), "TEXT");
    prompts.answers.push_back(Answer::No);
    Trigger("file.new");
    EXPECT_EQ(edit().GetText(), "");
    // After New the caption drops the file name.
    EXPECT_EQ(window().windowTitle(), "Scribbet");
}

TEST_F(MainWindowTest, ExitWithAFailedSaveKeepsTheWindow) {
    Put("a.txt", "text");
    OpenFile("a.txt");
    Type("x");
    // The file is deleted, then its folder, so writing to the same path on exit has to fail.
    QFile::remove(Path("a.txt"));
    ASSERT_TRUE(dir.remove());  // the folder is gone: the save must fail
    prompts.answers.push_back(Answer::Yes);
    Trigger("file.exit");
    EXPECT_TRUE(window().isVisible());
    // A failed save cancels the exit: the window stays open and the edited text is kept.
    EXPECT_EQ(prompts.messages.back().text, "保存文件失败！");
    EXPECT_EQ(edit().GetText(), "xtext");
}

TEST_F(MainWindowTest, ExitAsksAndCloses) {
    Type("x");
    prompts.answers.push_back(Answer::No);
    Trigger("file.exit");
    // No means do not save, so the exit goes ahead and the window closes.
    EXPECT_FALSE(window().isVisible());
}

TEST_F(MainWindowTest, CloseCheck) {
    Type("x");
    prompts.answers.push_back(Answer::Cancel);
    // Cancel makes close() return false and the window stays.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(Questions(), 1);
    // All text deleted: the window closes without asking, modified or not.
    edit().SelectAll();
    // Replacing the whole selection with nothing leaves the document empty but modified, which is
    // the case this step checks.
    edit().ReplaceSelection("");
    ASSERT_TRUE(edit().IsModified());
    EXPECT_TRUE(window().close());
    // The question count is still one, so the empty document was closed without asking.
    EXPECT_EQ(Questions(), 1);
}

TEST_F(MainWindowTest, RecentFilesSurviveARestart) {
    Put("a.txt", "a");
    Put("b.txt", "b");
    OpenFile("a.txt");
    OpenFile("b.txt");
    // Restart rebuilds the window from the stored settings, so the recent slots below come from
    // what was saved.
    Restart();
    EXPECT_EQ(settings.values["1"], Path("a.txt").toStdString());
    EXPECT_EQ(settings.values["2"], Path("b.txt").toStdString());
    // An unused slot is stored as an empty string and its menu item stays hidden.
    EXPECT_EQ(settings.values["3"], "");
    EXPECT_TRUE(window().Action("file.recent2")->isVisible());
    EXPECT_FALSE(window().Action("file.recent3")->isVisible());
    Trigger("file.recent1");
    EXPECT_EQ(edit().GetText(), "a");
    EXPECT_EQ(window().windowTitle(), "Scribbet - " + Path("a.txt"));
}

TEST_F(MainWindowTest, ARecentFileThatIsGoneIsReportedAndKept) {
    Put("a.txt", "a");
    OpenFile("a.txt");
    QFile::remove(Path("a.txt"));
    Trigger("file.recent1");
    // Opening a vanished recent file reports an error, leaves the editor empty, and keeps the
    // entry in its slot.
    EXPECT_EQ(prompts.messages.back().text, "打开文件失败！");
    EXPECT_EQ(edit().GetText(), "");
    EXPECT_EQ(window().Action("file.recent1")->text(), "&1. " + Path("a.txt"));
}

TEST_F(MainWindowTest, WordWrapTwiceKeepsTextSelectionFlagAndUndo) {
    Type("one two");
    // Selection is start then length, so this selects "two".
    edit().SetSelection(4, 3);
    Trigger("format.wordWrap");
    EXPECT_TRUE(edit().WordWrap());
    Trigger("format.wordWrap");
    // The flag is toggled twice: the second trigger turns wrapping off again.
    EXPECT_FALSE(edit().WordWrap());
    EXPECT_EQ(edit().GetText(), "one two");
    EXPECT_EQ(edit().GetSelection(), (Selection{4, 3}));
    EXPECT_TRUE(edit().IsModified());
    // Changing the wrap mode is not an edit: the modified flag and the undo step from typing
    // survive it.
    EXPECT_TRUE(edit().CanUndo());
}

TEST_F(MainWindowTest, UndoShortcutIsTheOneStepUndo) {
    edit().ResetText("ab");
    // The caret goes to the end, so "c" is appended.
    edit().SetSelection(2, 0);
    Type("c");
    edit().setFocus();
    QTest::keyClick(edit().viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit().GetText(), "ab");
    // There is only one undo step, so a second Ctrl+Z undoes the first undo and brings "c" back.
    QTest::keyClick(edit().viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit().GetText(), "abc");  // the second undo reverts the first
}

TEST_F(MainWindowTest, AltWithALetterOpensTheMenuAndTypesNothing) {
    edit().ResetText("text");
    edit().setFocus();
    // Alt+A is the mnemonic of the "&A.修正" menu and must not reach the text.
    QTest::keyClick(edit().viewport(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(edit().GetText(), "text");
    EXPECT_FALSE(edit().IsModified());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&A.修正");
    // The popup is closed so it does not grab the keys of later steps.
    menu->close();
}

TEST_F(MainWindowTest, FontChoiceAppliesFaceAndColour) {
    FontChoice black;
    black.family = edit().TextFont().family;
    black.pointSize = 14;
    black.color = 0x000000;
    // The queued choice is what the font chooser answers on the next trigger.
    prompts.fonts.push_back(black);
    Trigger("format.font");
    EXPECT_EQ(edit().TextFont().color, 0x000000u);
    EXPECT_EQ(edit().TextFont().pointSize, 14);
    // The chooser is preset with the last confirmed choice; cancel changes nothing.
    Trigger("format.font");
    // Each time the chooser opens it records its preset: nothing the first time, then the last
    // confirmed choice.
    ASSERT_EQ(prompts.fontPresets.size(), 2u);
    EXPECT_FALSE(prompts.fontPresets[0].has_value());
    EXPECT_EQ(prompts.fontPresets[1], black);
    // With no choice queued the second trigger has nothing to apply, so the 14-point size stays.
    EXPECT_EQ(edit().TextFont().pointSize, 14);
}

TEST_F(MainWindowTest, DroppedFileIsOpened) {
    Put("drop.txt", "dropped");
    // The events take a pointer to the mime data and do not own it; it is deleted only after both
    // events have been sent.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(Path("drop.txt"))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    // The drag must be accepted on entry, or a real drop would never be delivered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &drop);
    delete data;
    EXPECT_EQ(edit().GetText(), "dropped");
    EXPECT_EQ(window().windowTitle(), "Scribbet - " + Path("drop.txt"));
    // A dropped file is opened and named in the caption but not added to the recent files.
    EXPECT_FALSE(window().Action("file.recent1")->isVisible());
}

TEST_F(MainWindowTest, OneFindDialogHoweverOftenOpened) {
    Trigger("search.find");
    ASSERT_EQ(FindDialogs().size(), 1u);
    FindDialog* dialog = FindDialogs().front();
    EXPECT_EQ(dialog->windowTitle(), "搜寻");
    auto* box = dialog->findChild<QLineEdit*>("findText");
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, "ab");
    // A second Find brings back the same window, and the text typed into it is still there.
    Trigger("search.find");
    ASSERT_EQ(FindDialogs().size(), 1u);
    EXPECT_EQ(box->text(), "ab");
}

TEST_F(MainWindowTest, RepeatFindUsesTheStoredSettings) {
    edit().ResetText("aaaa");
    // With no search stored, Find Next neither moves nor reports anything.
    Trigger("search.next");  // nothing stored yet: nothing happens
    EXPECT_TRUE(prompts.messages.empty());
    // Stored by a search in the find window, which is then closed.
    Trigger("search.find");
    ASSERT_EQ(FindDialogs().size(), 1u);
    FindDialog* dialog = FindDialogs().front();
    Retype(dialog->findChild<QLineEdit*>("findText"), "aa");
    MouseClick(*dialog->findChild<QPushButton*>("findNext"));
    // "aa" in "aaaa" is first found at the start.
    EXPECT_EQ(edit().GetSelection(), (Selection{0, 2}));
    ASSERT_TRUE(dialog->close());
    ActivateMainWindow();
    edit().setFocus();
    // Ctrl+Home collapses the selection to the start, so the repeated search starts from position
    // 0.
    QTest::keyClick(edit().viewport(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(edit().GetSelection(), (Selection{0, 0}));
    Trigger("search.next");
    EXPECT_EQ(edit().GetSelection(), (Selection{0, 2}));
    Trigger("search.next");
    // The search restarts at the end of the last match, so matches do not overlap: the second is
    // at 2, not at 1.
    EXPECT_EQ(edit().GetSelection(), (Selection{2, 2}));
    Trigger("search.next");
    ASSERT_EQ(prompts.messages.size(), 1u);
    // A third Find Next from the end finds nothing and reports the stored text.
    EXPECT_EQ(prompts.messages[0].text, "未找到指定文本“aa”");
    Trigger("search.previous");
    // Find Previous looks before the selection at 2 and finds the match at 0.
    EXPECT_EQ(edit().GetSelection(), (Selection{0, 2}));
}

TEST_F(MainWindowTest, ContactPictureOpensTheContactPage) {
    QTest::mouseClick(&window().Picture(), Qt::LeftButton);
    // The click goes through the shell service, which records the address it was asked to open.
    EXPECT_EQ(shell.opened, std::vector<std::string>{kContactPage});
}

TEST_F(MainWindowTest, AboutWindowOpensOnce) {
    Trigger("help.about");
    // A second trigger must reuse the open About window, not add another.
    Trigger("help.about");
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<AboutWindow*>(widget)) {
            ++count;
            EXPECT_EQ(widget->windowTitle(), "关于");
            auto* label = widget->findChild<QLabel*>("aboutText");
            ASSERT_NE(label, nullptr);
            const QStringList lines = label->text().split('\n');
            // The label holds exactly 31 lines; a few of them are checked by index.
            ASSERT_EQ(lines.size(), 31);
            EXPECT_EQ(lines[2], "具体功能如下：");
            EXPECT_EQ(lines[4], "    文件合并/拆分");
            EXPECT_EQ(lines[29], "如需定做软件，或提交软件BUG，请联系作者！");
            EXPECT_TRUE(lines[30].startsWith("Orvald "));
        }
    }
    EXPECT_EQ(count, 1);
}

// Writes the file with python, as another program would.
void WriteWithPython(const QString& path, const char* bytesLiteral) {
    // The bytes go in as a Python bytes literal, so 0x00 and 0x1A bytes can be written that a C
    // string cannot hold; the path is single-quoted for the shell.
    const std::string command = std::string("python3 -c \"import sys; open(sys.argv[1], 'wb').write(") +
                                bytesLiteral + ")\" '" + path.toStdString() + "'";
    // A nonzero exit code fails at once and shows the command that was run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Drives commands by key press instead of through the menu, and filters the recorded prompts by
// kind.
class StopByteTest : public MainWindowTest {
protected:
    void PressKey(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The key goes to whatever holds the focus, as a real key press would, so the shortcut
        // takes its normal route.
        QTest::keyClick(focused, key, Qt::ControlModifier);
    }
    std::vector<FakePrompts::Message> Messages(MessageKind kind) const {
        std::vector<FakePrompts::Message> found;
        for (const auto& message : prompts.messages) {
            if (message.kind == kind) found.push_back(message);
        }
        return found;
    }
};

// A file with bytes after a 0x1A shows its text up to there and says what
// is not shown; saving over it asks first, No (the default) writes nothing.
TEST_F(StopByteTest, WhatIsNotShownIsToldAndSavingOverItAsksFirst) {
    // "中文" CR LF, a 0x1A, then 30 bytes more: 37 bytes in all.
    WriteWithPython(Path("cut.txt"), "b'\\xd6\\xd0\\xce\\xc4\\r\\n\\x1a' + b'tail' * 7 + b'\\0\\0'");
    const QByteArray original = Get("cut.txt");
    // 6 text bytes, the 0x1A, 28 bytes of "tail" and 2 zero bytes make 37.
    ASSERT_EQ(original.size(), 37);
    edit().setFocus();
    prompts.choices.push_back(Path("cut.txt").toStdString());
    PressKey(Qt::Key_O);
    EXPECT_EQ(edit().GetText(), "\xD6\xD0\xCE\xC4\r\n");
    const auto notices = Messages(MessageKind::Notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text,
              "文件在第 6 字节之后遇到 0x1A，编辑区只显示前 6 字节的内容，之后的 31 字节没有显示。");

    Type("new ");
    // With no answer queued, the question gets its default, No, so nothing is written.
    PressKey(Qt::Key_S);  // nobody answers: the default, No
    const char question[] = "文件在第 6 字节之后遇到 0x1A，之后的 31 字节将丢失，仍要保存吗？";
    auto asked = Messages(MessageKind::Confirm);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, question);
    EXPECT_EQ(Get("cut.txt"), original);
    EXPECT_TRUE(edit().IsModified());

    // Closing with the changes: Yes to saving, No to losing the bytes keeps
    // the window open and the file as it was.
    prompts.answers = {Answer::Yes, Answer::No};
    // Yes to saving and then No to losing the bytes cancels the close, and the file is left as it
    // was.
    EXPECT_FALSE(window().close());
    EXPECT_EQ(Messages(MessageKind::Confirm).size(), 2u);
    EXPECT_EQ(Get("cut.txt"), original);

    prompts.answers = {Answer::Yes};
    PressKey(Qt::Key_S);
    // With Yes the file is rewritten with only what the edit area shows; the 31 bytes are dropped.
    EXPECT_EQ(Get("cut.txt"), "new \xD6\xD0\xCE\xC4\r\n");
    EXPECT_FALSE(edit().IsModified());
    // The bytes are gone from the file now: the next save asks nothing.
    Type("x");
    PressKey(Qt::Key_S);
    // The count stays at three: once the bytes are gone, saving asks nothing more.
    EXPECT_EQ(Messages(MessageKind::Confirm).size(), 3u);
    // The caret was after "new ", so "x" lands there.
    EXPECT_EQ(Get("cut.txt"), "new x\xD6\xD0\xCE\xC4\r\n");
}

// Save As to another file loses nothing, so it asks nothing; the file read
// keeps its bytes.
TEST_F(StopByteTest, SaveAsAnotherFileAsksNothing) {
    // "abc", the 0x1A and 20 more bytes make the 24-byte file.
    WriteWithPython(Path("cut.txt"), "b'abc\\x1a' + b'\\xd6\\xd0' * 10");
    OpenFile("cut.txt");
    Type("new ");
    prompts.choices.push_back(Path("copy.txt").toStdString());
    Trigger("file.saveAs");
    EXPECT_TRUE(Messages(MessageKind::Confirm).empty());
    EXPECT_EQ(Get("copy.txt"), "new abc");
    // Saving to another file never touches the one read; all 24 bytes remain.
    EXPECT_EQ(Get("cut.txt").size(), 24);
}

// The rule ends the text only at a character start; a 0x1A that is the
// second byte of a character, and a file without either byte, load whole
// and without a word. A 0x00 after a lead byte takes the lead byte with it.
TEST_F(StopByteTest, OnlyAStopAtACharacterStartIsTold) {
    // 0x81 opens a two-byte character, so the 0x1A that follows is that character's second byte
    // and does not end the text.
    WriteWithPython(Path("trail.txt"), "b'\\x81\\x1a' + b'ok'");
    WriteWithPython(Path("zero.txt"), "b'ab\\xb0\\0cd'");
    OpenFile("trail.txt");
    EXPECT_EQ(edit().GetText(), "\x81\x1A" "ok");
    // Nothing is cut, so nothing is said.
    EXPECT_TRUE(prompts.messages.empty());
    OpenFile("zero.txt");
    // The 0x00 follows the lead byte 0xB0, so the text ends before that lead byte: only "ab"
    // shows.
    EXPECT_EQ(edit().GetText(), "ab");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "文件在第 2 字节之后遇到 0x00，编辑区只显示前 2 字节的内容，之后的 4 字节没有显示。");
}

}  // namespace
}  // namespace scribbet

namespace scribbet {
namespace {

// The visible top-level window with this title, or null.
QWidget* WindowTitled(const char* title) {
    // Returns the first visible match only, so a hidden window with the same title is passed over.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title)) return widget;
    }
    return nullptr;
}

// Makes the fixture's protected members public, so the free functions and lambdas of the case
// table, which take this type by reference, can use them.
class MenuShortcuts : public MainWindowTest {
public:
    using MainWindowTest::edit;
    using MainWindowTest::Get;
    using MainWindowTest::OpenFile;
    using MainWindowTest::Path;
    using MainWindowTest::Put;
    using MainWindowTest::prompts;
    using MainWindowTest::Questions;
    using MainWindowTest::shell;
    using MainWindowTest::Trigger;
    using MainWindowTest::Type;
    using MainWindowTest::window;
};

// One menu shortcut pressed in the focused edit area: what the test sets up
// and what the command must have done to the document.
struct ShortcutCase {
    // The command name is matched against the command field of the menu table.
    const char* command;
    // Runs after the restart and before the key press.
    std::function<void(MenuShortcuts&)> arrange;
    // Runs right after the key press and checks what the command did.
    std::function<void(MenuShortcuts&)> check;
};

// "abab" with "ab" stored as the search, as the user stores it: typed in
// the find window and found once; then the caret at `caret`.
void StoreSearchForAb(MenuShortcuts& t, Pos caret) {
    // The typed "abab" leaves the caret at 4 before the find window is used.
    t.Type("abab");
    t.Trigger("search.find");
    QWidget* find = WindowTitled("搜寻");
    ASSERT_NE(find, nullptr);
    QTest::keyClicks(find->findChild<QLineEdit*>("findText"), "ab");
    QTest::mouseClick(find->findChild<QPushButton*>("findNext"), Qt::LeftButton);
    find->close();
    // Only the caret moves; the stored search stays "ab".
    t.edit().SetSelection(caret, 0);
}

const std::vector<ShortcutCase>& ShortcutCases() {
    using T = MenuShortcuts;
    // Built once on first use. The lambdas capture nothing and get the fixture as an argument, so
    // the same rows work after every restart.
    static const std::vector<ShortcutCase> cases = {
        {"file.new",
         [](T& t) {
             t.Type("abc");
             // No to saving lets New clear the typed text.
             t.prompts.answers.push_back(Answer::No);
         },
         [](T& t) {
             auto& f = t;
             EXPECT_EQ(f.Questions(), 1);
             EXPECT_EQ(f.edit().GetText(), "");
         }},
        {"file.open",
         [](T& t) {
             auto& f = t;
             f.Put("o.txt", "opened");
             f.prompts.choices.push_back(f.Path("o.txt").toStdString());
         },
         [](T& t) { EXPECT_EQ(t.edit().GetText(), "opened"); }},
        {"file.save",
         [](T& t) {
             auto& f = t;
             f.Put("a.txt", "text");
             f.OpenFile("a.txt");
             f.Type("new ");
         },
         [](T& t) {
             auto& f = t;
             EXPECT_EQ(f.Get("a.txt"), "new text");
             EXPECT_FALSE(f.edit().IsModified());
         }},
        {"file.print",
         [](T& t) {
             t.Type("x");
             // The print dialog is modal: note it and close it with Escape.
             QTimer::singleShot(0, [] {
                 QWidget* dialog = QApplication::activeModalWidget();
                 ASSERT_NE(dialog, nullptr);
                 // The lambda cannot reach the test, so the dialog's class name is passed through
                 // a property on the application object.
                 qApp->setProperty("modalSeen", QString::fromLatin1(dialog->metaObject()->className()));
                 QTest::keyClick(dialog, Qt::Key_Escape);
             });
         },
         [](T& t) {
             EXPECT_EQ(qApp->property("modalSeen").toString(), "QPrintDialog");
             // The property is cleared so it cannot carry over into a later run.
             qApp->setProperty("modalSeen", QVariant());
             EXPECT_EQ(t.edit().GetText(), "x");
         }},
        {"edit.undo", [](T& t) { t.Type("ab"); },
         [](T& t) { EXPECT_EQ(t.edit().GetText(), ""); }},
        {"edit.cut",
         [](T& t) {
             auto& f = t;
             f.Type("abcd");
             // Start 1, length 2 selects "bc", which is cut.
             f.edit().SetSelection(1, 2);
         },
         [](T& t) {
             auto& f = t;
             EXPECT_EQ(f.edit().GetText(), "ad");
             EXPECT_EQ(QApplication::clipboard()->text(), "bc");
         }},
        {"edit.copy",
         [](T& t) {
             auto& f = t;
             f.Type("abcd");
             // Start 2, length 2 selects "cd", which is copied and stays in the text.
             f.edit().SetSelection(2, 2);
         },
         [](T& t) {
             auto& f = t;
             EXPECT_EQ(f.edit().GetText(), "abcd");
             EXPECT_EQ(QApplication::clipboard()->text(), "cd");
         }},
        {"edit.paste",
         [](T& t) {
             t.Type("ab");
             // The caret sits at the end after typing, so the pasted text is appended.
             QApplication::clipboard()->setText("XY");
         },
         [](T& t) { EXPECT_EQ(t.edit().GetText(), "abXY"); }},
        {"edit.selectAll", [](T& t) { t.Type("abc"); },
         [](T& t) {
             EXPECT_EQ(t.edit().GetSelection(), (Selection{0, 3}));
         }},
        {"search.find", [](T&) {}, [](T&) { EXPECT_NE(WindowTitled("搜寻"), nullptr); }},
        {"search.previous",
         [](T& t) { StoreSearchForAb(t, 4); },
         [](T& t) {
             EXPECT_EQ(t.edit().GetSelection(), (Selection{2, 2}));
         }},
        {"search.next",
         [](T& t) { StoreSearchForAb(t, 1); },
         [](T& t) {
             EXPECT_EQ(t.edit().GetSelection(), (Selection{2, 2}));
         }},
        {"replace.basic", [](T&) {}, [](T&) { EXPECT_NE(WindowTitled("替换"), nullptr); }},
        {"time.insert", [](T& t) { t.Type("at "); },
         [](T& t) {
             // "2017年10月16日13时4分35秒"
             EXPECT_EQ(t.edit().GetText(), "at 2017\xC4\xEA" "10\xD4\xC2" "16\xC8\xD5" "13\xCA\xB1"
                                           "4\xB7\xD6" "35\xC3\xEB");
         }},
        {"generate.template", [](T&) {}, [](T&) { EXPECT_NE(WindowTitled("变量文本："), nullptr); }},
        {"script.vbs", [](T& t) { t.Type("MsgBox 1"); },
         [](T& t) {
             auto& f = t;
             ASSERT_EQ(f.shell.opened.size(), 1u);
             // The typed text is run as a script; the shell is asked to open a file ending in
             // "ls.vbs".
             EXPECT_TRUE(QString::fromStdString(f.shell.opened[0]).endsWith("ls.vbs"));
         }},
        {"script.bat", [](T& t) { t.Type("echo 1"); },
         [](T& t) {
             auto& f = t;
             ASSERT_EQ(f.shell.opened.size(), 1u);
             EXPECT_TRUE(QString::fromStdString(f.shell.opened[0]).endsWith("ls.bat"));
         }},
    };
    return cases;
}

// Every key of the menu table, pressed while the edit area has the focus,
// reaches its command; none is taken by the edit area's own key bindings.
TEST_F(MenuShortcuts, EveryMenuShortcutWorksInTheEditArea) {
    int pressed = 0;
    // Entries whose shortcut string is empty are skipped; every other entry must have a row in the
    // case table.
    for (const MenuEntry& entry : MainMenu()) {
        if (!*entry.shortcut) continue;
        SCOPED_TRACE(std::string(entry.command) + " " + entry.shortcut);
        const auto c = std::find_if(ShortcutCases().begin(), ShortcutCases().end(),
                                    [&](const ShortcutCase& row) { return row.command == std::string(entry.command); });
        ASSERT_NE(c, ShortcutCases().end()) << "no row for this shortcut";
        // Each key starts from a fresh window, so no state carries over from the previous row.
        Restart();
        QApplication::clipboard()->clear();
        shell.opened.clear();
        c->arrange(*this);
        window().activateWindow();
        // Key events go to the focused widget of the active window, so the test waits until the
        // window is really active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        edit().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &edit());
        // The shortcut text is parsed the same way a menu item would parse it; only its first key
        // combination is pressed.
        const QKeyCombination key = QKeySequence(QString::fromLatin1(entry.shortcut))[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        c->check(*this);
        ++pressed;
    }
    // The count must match the table size, so a row whose command has no shortcut in the menu
    // fails the test.
    EXPECT_EQ(pressed, static_cast<int>(ShortcutCases().size()));
}

// Keys of Scintilla's and QScintilla's tables that a plain editor does not
// have: each leaves the text, the selection and the modified flag alone.
struct RemovedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
void PrintTo(const RemovedKey& k, std::ostream* os) { *os << k.name; }

class RemovedKeys : public EditorFixture, public ::testing::WithParamInterface<RemovedKey> {};

// Every key is pressed in the same state, and the check is that nothing changed: text, selection,
// modified flag, zoom and menus.
TEST_P(RemovedKeys, DoNothingInTheEditArea) {
    edit().ResetText("one two\r\nthree four\r\n\tfive");
    // "one two\r\n" is 9 characters, so position 13 is the last "e" of "three", and 3 characters
    // span "e f".
    edit().SetSelection(13, 3);  // "e f" of the second line
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    edit().setFocus();
    // The zoom is read before the key, because a zoom key changes nothing else these checks would
    // see.
    const double zoom = edit().SendScintilla(QsciScintillaBase::SCI_GETZOOM);
    QTest::keyClick(QApplication::focusWidget(), GetParam().key, GetParam().modifiers);
    EXPECT_EQ(edit().GetText(), "one two\r\nthree four\r\n\tfive");
    EXPECT_EQ(edit().GetSelection(), (Selection{13, 3}));
    EXPECT_FALSE(edit().IsModified());
    EXPECT_EQ(edit().SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom);
    // No popup may have opened, so a key that opens a menu also fails.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // No overtype mode either: typed text replaces the selection and no more.
    // (Shift+Tab may move the focus on, as in any window.)
    edit().setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "X");
    // "X" replaces exactly the three selected characters, giving "threXour"; overtype would have
    // eaten more.
    EXPECT_EQ(edit().GetText(), "one two\r\nthreXour\r\n\tfive");
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
// Combining the modifier flags gives the value needed for keys held with both Ctrl and Shift.
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAltShift = Qt::AltModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, RemovedKeys,
    ::testing::Values(RemovedKey{"CtrlD_duplicate", Qt::Key_D, kCtrl},
                      RemovedKey{"CtrlU_lowerCase", Qt::Key_U, kCtrl},
                      RemovedKey{"CtrlShiftU_upperCase", Qt::Key_U, kCtrlShift},
                      RemovedKey{"CtrlShiftT_lineCopy", Qt::Key_T, kCtrlShift},
                      RemovedKey{"CtrlShiftL_lineDelete", Qt::Key_L, kCtrlShift},
                      RemovedKey{"CtrlY_redo", Qt::Key_Y, kCtrl},
                      RemovedKey{"CtrlShiftZ_redo", Qt::Key_Z, kCtrlShift},
                      RemovedKey{"CtrlShiftBackspace_deleteLineLeft", Qt::Key_Backspace, kCtrlShift},
                      RemovedKey{"CtrlShiftDelete_deleteLineRight", Qt::Key_Delete, kCtrlShift},
                      RemovedKey{"CtrlBracket_paragraphUp", Qt::Key_BracketLeft, kCtrl},
                      RemovedKey{"CtrlSlash_wordPart", Qt::Key_Slash, kCtrl},
                      RemovedKey{"CtrlPlus_zoomIn", Qt::Key_Plus, kCtrl},
                      RemovedKey{"CtrlMinus_zoomOut", Qt::Key_Minus, kCtrl},
                      RemovedKey{"AltShiftDown_rectangle", Qt::Key_Down, kAltShift},
                      RemovedKey{"AltHome_displayHome", Qt::Key_Home, Qt::AltModifier},
                      RemovedKey{"ShiftTab_outdent", Qt::Key_Backtab, Qt::ShiftModifier},
                      RemovedKey{"Insert_overtype", Qt::Key_Insert, Qt::NoModifier},
                      RemovedKey{"CtrlK", Qt::Key_K, kCtrl},
                      RemovedKey{"CtrlE", Qt::Key_E, kCtrl}),
    [](const ::testing::TestParamInfo<RemovedKey>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scribbet
