// Files in other encodings through the real main window and batch window.
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

#include "batch/batch_files_window.h"
#include "gui/editor_fixture.h"

namespace scribbet {
namespace {

// Label the encoding status shows for the ANSI code page: for new documents and for files not
// taken as UTF-8.
const char kAnsi[] = "ANSI (GBK/GB18030)";
// Label shown when the file starts with a UTF-8 byte order mark, whether it was saved that way or
// reopened as UTF-8.
const char kUtf8Bom[] = "UTF-8 (带BOM)";

// 中文 in UTF-8 and in GBK.
const QByteArray kChineseUtf8("\xE4\xB8\xAD\xE6\x96\x87");
// GetText reports the document in the ANSI code page, so the Chinese of a UTF-8 file also comes
// back as these bytes.
const QByteArray kChineseGbk("\xD6\xD0\xCE\xC4");

class EncodingTest : public EditorFixture {
protected:
    // Queues the full path as the fake prompt's answer, then runs file.open so its file prompt
    // receives it.
    void OpenFile(const QString& name) {
        prompts.choices.push_back(Path(name).toStdString());
        Trigger("file.open");
    }
    QString EncodingShown() { return window().EncodingStatus().text(); }
    QString LineEndsShown() { return window().LineEndsStatus().text(); }
    // Clicks the encoding in the status bar and the item of its menu.
    void Choose(const char* name) {
        QToolButton& status = window().EncodingStatus();
        // Menu items are looked up by objectName, so `name` is an id such as encoding.saveUtf8Bom,
        // not the text shown.
        QAction* action = status.menu()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        // The script is set up before the click so that it is ready when the popup menu appears;
        // afterwards exactly one popup must have been answered.
        WindowScript script(WindowScript::Popup, {[&](QWidget& menu) { ClickMenuItem(menu, action); }});
        MouseClick(status);
        EXPECT_EQ(script.Answered(), 1u) << name;
        EXPECT_FALSE(script.Stuck()) << name;
    }
};

TEST_F(EncodingTest, AUtf8FileShowsItsEncodingAndIsSavedBackInIt) {
    // CR LF endings and a UTF-8 Chinese pair; the save must write both back, with only the ASCII
    // letters changed.
    Put("u.txt", "abc " + kChineseUtf8 + "\r\nline\r\n");
    OpenFile("u.txt");
    EXPECT_EQ(EncodingShown(), "UTF-8");
    EXPECT_EQ(LineEndsShown(), "CR LF");
    EXPECT_EQ(edit().GetText(), "abc \xD6\xD0\xCE\xC4\r\nline\r\n");
    // Upper-casing changes only the ASCII letters; the Chinese bytes in the expected file are the
    // same.
    Trigger("convert.upper");
    Trigger("file.save");
    EXPECT_EQ(Get("u.txt"), "ABC " + kChineseUtf8 + "\r\nLINE\r\n");
    // Saving keeps the detected encoding instead of falling back to ANSI.
    EXPECT_EQ(EncodingShown(), "UTF-8");
}

TEST_F(EncodingTest, NewDocumentsAndGbkFilesAreAnsi) {
    EXPECT_EQ(EncodingShown(), kAnsi);
    Put("u.txt", kChineseUtf8);
    OpenFile("u.txt");
    Put("g.txt", kChineseGbk + "\n");
    OpenFile("g.txt");
    // Opening the GBK file after the UTF-8 one switches the status back to ANSI, and its single
    // line feed shows as LF.
    EXPECT_EQ(EncodingShown(), kAnsi);
    EXPECT_EQ(LineEndsShown(), "LF");
    OpenFile("u.txt");
    // A new document after a UTF-8 file shows ANSI again instead of keeping the last file's
    // encoding.
    Trigger("file.new");
    EXPECT_EQ(EncodingShown(), kAnsi);
}

// A file written by iconv: the text converted from UTF-8 to `encoding`.
QByteArray Iconv(const QString& utf8, const char* encoding) {
    // Sends the text to iconv's standard input; a non-zero exit returns a marker that no expected
    // byte string equals.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                 QString::fromLatin1(encoding)});
    iconv.write(utf8.toUtf8());
    // Closing the write channel ends iconv's input; without it iconv keeps waiting and
    // waitForFinished runs into its timeout.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.exitCode() == 0 ? iconv.readAllStandardOutput() : QByteArray("<no iconv>");
}

// "小学同学" in GBK is valid UTF-8 ("Сѧͬѧ"); it once opened as that, and a
// character typed and saved then went into the file as UTF-8.
TEST_F(EncodingTest, AShortGbkFileThatIsValidUtf8OpensAsGbkByEveryRoute) {
    const QByteArray gbk = Iconv(QStringLiteral("小学同学"), "GBK");
    // Pins iconv's output, so a missing or different iconv stops the test here instead of failing
    // the later checks.
    ASSERT_EQ(gbk, QByteArray("\xD0\xA1\xD1\xA7\xCD\xAC\xD1\xA7"));
    Put("g.txt", gbk);
    auto shown = [&] { return edit().text(); };  // what the user sees

    OpenFile("g.txt");
    EXPECT_EQ(shown(), QStringLiteral("小学同学"));
    EXPECT_EQ(EncodingShown(), kAnsi);

    Trigger("file.new");
    // Second route: the first recent-file entry, which is g.txt after the open above.
    Trigger("file.recent1");
    EXPECT_EQ(shown(), QStringLiteral("小学同学"));
    EXPECT_EQ(EncodingShown(), kAnsi);

    Trigger("file.new");
    // Third route: a file dropped on the main window. The test owns the mime data and deletes it
    // only after both events have been sent.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(Path("g.txt"))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &drop);
    delete data;
    EXPECT_EQ(shown(), QStringLiteral("小学同学"));
    EXPECT_EQ(EncodingShown(), kAnsi);

    // Typed at the end and saved: the file stays one encoding.
    edit().SetSelection(edit().GetText().size(), 0);
    Type(QStringLiteral("ok"));
    Trigger("file.save");
    // ASCII has the same bytes in GBK, so the file is the old bytes followed by ok, with nothing
    // re-encoded.
    EXPECT_EQ(Get("g.txt"), gbk + "ok");
    // The user can still say otherwise.
    Choose("encoding.reopenUtf8");
    // Read as UTF-8, the same bytes decode to other characters, and the status shows UTF-8 without
    // a BOM.
    EXPECT_EQ(shown(), QString::fromUtf8(gbk + "ok"));
    EXPECT_EQ(EncodingShown(), "UTF-8");
}

TEST_F(EncodingTest, TheStatusMenuSavesAndReopensInAnotherEncoding) {
    Put("g.txt", kChineseGbk);
    OpenFile("g.txt");
    Choose("encoding.saveUtf8Bom");
    // The file is rewritten as the mark followed by the UTF-8 bytes, and the status follows.
    EXPECT_EQ(Get("g.txt"), "\xEF\xBB\xBF" + kChineseUtf8);
    EXPECT_EQ(EncodingShown(), kUtf8Bom);
    Choose("encoding.reopenAnsi");
    // Reopened as ANSI, the mark and the UTF-8 bytes are taken as code-page bytes and come back
    // unchanged.
    EXPECT_EQ(edit().GetText(), "\xEF\xBB\xBF" + kChineseUtf8.toStdString());
    EXPECT_EQ(EncodingShown(), kAnsi);
    Choose("encoding.reopenUtf8");
    // Reopened as UTF-8, the characters return (reported as code-page bytes), and the mark still
    // in the file gives the BOM label.
    EXPECT_EQ(edit().GetText(), kChineseGbk.toStdString());
    EXPECT_EQ(EncodingShown(), kUtf8Bom);
}

TEST_F(EncodingTest, LineEndsFollowTheEditsOnceTypingPauses) {
    edit().SetText("a\nb\r\nc");
    // The label changes only after a pause, so the test polls for up to two seconds; LF and CR LF
    // together give the mixed label.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LineEndsShown() == "混合"; }, 2000));
    edit().SetText("one line");
    EXPECT_TRUE(QTest::qWaitFor([&] { return LineEndsShown() == "无换行"; }, 2000));
}

TEST_F(EncodingTest, TheStatusBarSitsBelowTheEditArea) {
    const QRect client = window().centralWidget()->geometry();
    // The edit area fills the central widget with a 5-pixel margin on every side.
    EXPECT_EQ(edit().geometry(), QRect(5, 5, client.width() - 10, client.height() - 10));
    // The status bar starts at or below the bottom of the central widget, so it does not cover the
    // edit area.
    EXPECT_GE(window().statusBar()->geometry().top(), client.bottom());
    EXPECT_TRUE(window().EncodingStatus().isVisible());
}

class ConversionPageTest : public EncodingTest {
protected:
    // Looks the batch window up on each call; a test that has not opened it gets a failure.
    BatchFilesWindow& batch() { return OpenWindow<BatchFilesWindow>(); }
    template <typename W>
    W& Find(const char* name) { return ChildNamed<W>(batch(), name); }
    // Queues the full paths as a single multi-file selection for the fake prompts, then clicks the
    // add button, which asks for it.
    void AddFiles(const std::vector<QString>& names) {
        std::vector<std::string> selection;
        for (const QString& name : names) selection.push_back(Path(name).toStdString());
        prompts.fileSelections.push_back(selection);
        MouseClick(Find<QPushButton>("conversionListAdd"));
    }
};

TEST_F(ConversionPageTest, ConvertsTheListedFilesAndSumsUp) {
    Trigger("batch.encoding");
    EXPECT_TRUE(Find<QRadioButton>("toAnsi").isChecked());
    EXPECT_FALSE(Find<QCheckBox>("conversionBackup").isChecked());
    Put("a.txt", kChineseGbk);
    Put("b.txt", kChineseUtf8);
    AddFiles({"a.txt", "b.txt"});
    SetBox(Find<QRadioButton>("toUtf8"), true);
    SetBox(Find<QCheckBox>("conversionBackup"), true);
    MouseClick(Find<QPushButton>("convert"));
    EXPECT_EQ(Get("a.txt"), kChineseUtf8);
    // Only a file that was converted gets a .bak copy, which holds its old bytes.
    EXPECT_EQ(Get("a.txt.bak"), kChineseGbk);
    EXPECT_EQ(Get("b.txt"), kChineseUtf8);
    // b.txt was already UTF-8, so it is left alone and gets no backup; Get returns its marker for
    // a file that does not exist.
    EXPECT_EQ(Get("b.txt.bak"), "<missing>");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Notice);
    EXPECT_EQ(prompts.messages[0].text, "编码转换完成：转换 1 个文件，1 个文件已是目标编码。");
}

TEST_F(ConversionPageTest, ConvertsShortGbkThatIsValidUtf8) {
    // GBK bytes that also read as valid UTF-8; the page must still convert them as GBK.
    const QByteArray gbk = Iconv(QStringLiteral("未知状态"), "GBK");
    Put("g.txt", gbk);
    Trigger("batch.encoding");
    AddFiles({"g.txt"});
    SetBox(Find<QRadioButton>("toUtf8"), true);
    MouseClick(Find<QPushButton>("convert"));
    EXPECT_EQ(Get("g.txt"), QStringLiteral("未知状态").toUtf8());
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Counted as converted, not as already in UTF-8.
    EXPECT_EQ(prompts.messages[0].text, "编码转换完成：转换 1 个文件，0 个文件已是目标编码。");
}

TEST_F(ConversionPageTest, NamesTheFilesItCouldNotConvert) {
    Trigger("batch.encoding");
    Put("bad.txt", QByteArray("\xD6\xD0\x80\x30"));
    Put("good.txt", kChineseGbk);
    AddFiles({"bad.txt", "good.txt"});
    SetBox(Find<QRadioButton>("toUtf8Bom"), true);
    MouseClick(Find<QPushButton>("convert"));
    // The refused file keeps its bytes, while the rest of the list still converts.
    EXPECT_EQ(Get("bad.txt"), QByteArray("\xD6\xD0\x80\x30"));
    EXPECT_EQ(Get("good.txt"), "\xEF\xBB\xBF" + kChineseUtf8);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Any failure turns the summary into an error, with a line for each failed file giving the
    // reason and the full path.
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text,
              "编码转换完成：转换 1 个文件，0 个文件已是目标编码。\n以下文件未能转换：\n"
              "含无法无损转换的字节：" + Path("bad.txt").toStdString());
}

TEST_F(ConversionPageTest, AnEmptyListIsToldAndNothingRuns) {
    Trigger("batch.encoding");
    MouseClick(Find<QPushButton>("convert"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Notice);
    // Convert with an empty list gives only this notice.
    EXPECT_EQ(prompts.messages[0].text, "未添加需要转换编码的文件！");
}

}  // namespace
}  // namespace scribbet
