// Fetching a page, running the text as a script and printing, driven through
// the real menu and windows, offscreen, against a server on this machine.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdlib>

#include "core/print_document.h"
#include "editor_fixture.h"
#include "fakes/local_http_server.h"
#include "platform/long_work.h"
#include "progress_window.h"
#include "web/url_source_dialog.h"

namespace scribbet {
namespace {

// With SCRIBBET_SHOTS set, windows are saved there as PNG files to look at.
void SaveShot(QWidget& widget, const char* name) {
    const QString folder = qEnvironmentVariable("SCRIBBET_SHOTS");
    if (!folder.isEmpty()) widget.grab().save(QDir(folder).filePath(QString(name) + ".png"));
}

// What the progress window showed before its "取消" was pressed.
struct SeenProgress {
    bool cancelled = false;
    QString what, status;
};

// Presses "取消" once the progress window shows a status line, keeping its
// lines and, with SCRIBBET_SHOTS set, a picture of it.
void CancelOnceItShowsStatus(QObject* owner, SeenProgress& seen, const char* shot) {
    CancelProgressWhenShown(
        owner, seen.cancelled,
        [&seen, shot](QWidget& progress) {
            seen.what = ProgressLine(progress, "what");
            seen.status = ProgressLine(progress, "status");
            SaveShot(progress, shot);
        },
        [](QWidget& progress) { return !ProgressLine(progress, "status").isEmpty(); });
}

const std::string kPageBody = "<p>\xC4\xE3\xBA\xC3</p>\r\n";  // 你好

class WebToolsTest : public EditorFixture {
protected:
    UrlSourceDialog* OpenUrlSource() {
        Trigger("file.urlSource");
        return Open<UrlSourceDialog>();
    }
    void Fetch(UrlSourceDialog& dialog, const std::string& address) {
        Retype(dialog.findChild<QLineEdit*>("url"), QString::fromStdString(address));
        QTest::mouseClick(dialog.findChild<QPushButton*>("open"), Qt::LeftButton);
    }
    void LoadDocument(const AnsiText& text) {
        edit().ResetText(text);
        ASSERT_FALSE(edit().IsModified());
    }

    LocalHttpServer server{[](const std::string& request) -> std::optional<std::string> {
        const std::string path = RequestPath(request);
        if (path == "/silent") return std::nullopt;
        if (path == "/page") return LocalHttpServer::Response("200 OK", kPageBody);
        return LocalHttpServer::Response("404 Not Found", "<h1>404 \xD5\xD2\xB2\xBB\xB5\xBD</h1>");  // 找不到
    }};
};

TEST_F(WebToolsTest, UrlSourceWindowOpensOnceWithItsFields) {
    UrlSourceDialog* dialog = OpenUrlSource();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "取网址源码");
    EXPECT_EQ(dialog->findChild<QGroupBox*>("urlGroup")->title(), "网址");
    EXPECT_EQ(dialog->findChild<QPushButton*>("open")->text(), "打开");
    EXPECT_TRUE(dialog->findChild<QLineEdit*>("url")->text().isEmpty());
    EXPECT_FALSE(dialog->isModal());
    Retype(dialog->findChild<QLineEdit*>("url"), QStringLiteral("http://例子.中国/首页"));
    SaveShot(*dialog, "url_source_dialog");
    Trigger("file.urlSource");
    EXPECT_EQ(CountOpen<UrlSourceDialog>(), 1);
    EXPECT_EQ(Open<UrlSourceDialog>()->findChild<QLineEdit*>("url")->text(), "http://例子.中国/首页");
}

TEST_F(WebToolsTest, FetchedPagesReplaceTheTextOneAfterAnother) {
    LoadDocument("old text");
    UrlSourceDialog* dialog = OpenUrlSource();
    Fetch(*dialog, server.Host() + "/page");
    EXPECT_EQ(edit().GetText(), kPageBody);
    EXPECT_TRUE(edit().IsModified());
    EXPECT_TRUE(prompts.messages.empty());
    // The window stays for the next address; an error page is a page too.
    Fetch(*dialog, "http://" + server.Host() + "/gone");
    EXPECT_EQ(edit().GetText(), "<h1>404 \xD5\xD2\xB2\xBB\xB5\xBD</h1>");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(server.Requests().size(), 2u);
}

struct FailedFetch {
    const char* name;
    std::function<std::string(const LocalHttpServer&)> address;
    bool cancel;
    std::string message;
};

class WebToolsFailedFetch : public WebToolsTest, public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(WebToolsFailedFetch, KeepsTheDocumentAndSaysWhatFailed) {
    const FailedFetch& c = GetParam();
    LoadDocument("keep me");
    UrlSourceDialog* dialog = OpenUrlSource();
    const std::string address = c.address(server);
    bool cancelled = false;
    if (c.cancel) CancelProgressWhenShown(&window(), cancelled);
    Fetch(*dialog, address);
    EXPECT_EQ(cancelled, c.cancel);
    EXPECT_EQ(VisibleProgressWindow(), nullptr);
    EXPECT_EQ(edit().GetText(), "keep me");
    EXPECT_FALSE(edit().IsModified());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.messages[0].text, "无法取得“http://" + address + "”的源码：" + c.message);
    EXPECT_TRUE(dialog->findChild<QPushButton*>("open")->isEnabled());
}

const FailedFetch kFailedFetches[] = {
    {"EmptyAddress", [](const LocalHttpServer&) { return std::string(); }, false, "网址无效。"},
    {"RefusedConnection",
     [](const LocalHttpServer&) { return "127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()); },
     false, "无法连接到服务器。"},
    {"CancelledWhileTheServerIsSilent", [](const LocalHttpServer& s) { return s.Host() + "/silent"; },
     true, "下载已取消。"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebToolsFailedFetch, ::testing::ValuesIn(kFailedFetches),
                         [](const auto& info) { return std::string(info.param.name); });

// The download shows in the one progress window, with the bytes received
// so far; its "取消" returns at once and leaves the document as it was.
TEST_F(WebToolsTest, DownloadShowsItsBytesInTheProgressWindowAndCancelKeepsTheDocument) {
    LoadDocument("keep me");
    edit().SetSelection(2, 3);
    UrlSourceDialog* dialog = OpenUrlSource();
    SeenProgress seen;
    CancelOnceItShowsStatus(&window(), seen, "download_progress");
    QElapsedTimer clock;
    clock.start();
    Fetch(*dialog, server.Host() + "/silent");
    EXPECT_TRUE(seen.cancelled);
    EXPECT_EQ(seen.what, "正在处理：取网址源码…");
    EXPECT_EQ(seen.status, "正在下载，已收到 0 字节");
    // The silent server would hold the download for a minute.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(edit().GetText(), "keep me");
    EXPECT_EQ(edit().GetSelection().start, 2);
    EXPECT_EQ(edit().GetSelection().length, 3);
    EXPECT_FALSE(edit().IsModified());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "无法取得“http://" + server.Host() + "/silent”的源码：下载已取消。");
    // The next download runs while the cancelled one may still be ending.
    Fetch(*dialog, server.Host() + "/page");
    EXPECT_EQ(edit().GetText(), kPageBody);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

struct ScriptCommand {
    const char* name;
    const char* command;
    const char* fileName;
};

class WebToolsScript : public WebToolsTest, public ::testing::WithParamInterface<ScriptCommand> {
protected:
    void SetUp() override {
        WebToolsTest::SetUp();
        const char* old = std::getenv("TMPDIR");
        if (old) m_oldTmpdir = old;
        // The test's own folder (mode 0700): the script goes straight into it.
        setenv("TMPDIR", dir.path().toUtf8().constData(), 1);
    }
    void TearDown() override {
        if (m_oldTmpdir) {
            setenv("TMPDIR", m_oldTmpdir->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        WebToolsTest::TearDown();
    }

private:
    std::optional<std::string> m_oldTmpdir;
};

TEST_P(WebToolsScript, WritesTheTextAndOpensItTwice) {
    const ScriptCommand& c = GetParam();
    LoadDocument("echo \xC4\xE3\xBA\xC3\r\n");  // 你好
    Trigger(c.command);
    const std::string path = Path(c.fileName).toStdString();
    EXPECT_EQ(shell.opened, std::vector<std::string>{path});
    EXPECT_EQ(Get(c.fileName), QByteArray("echo \xC4\xE3\xBA\xC3\r\n"));
    LoadDocument("x");
    Trigger(c.command);
    EXPECT_EQ(Get(c.fileName), QByteArray("x"));
    EXPECT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(edit().GetText(), "x");
    EXPECT_FALSE(edit().IsModified());
    EXPECT_TRUE(prompts.messages.empty());
}

const ScriptCommand kScriptCommands[] = {
    {"Vbs", "script.vbs", "ls.vbs"},
    {"Bat", "script.bat", "ls.bat"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebToolsScript, ::testing::ValuesIn(kScriptCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// Prints to a PDF file without asking anybody, with what the print dialog
// would leave in the printer.
class PdfPrintSetup final : public PrintSetup {
public:
    QString file;
    bool answer = true;
    int asked = 0;
    QPageRanges ranges;  // empty: every page
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;
    PrintMetrics metrics;
    bool Choose(QPrinter& printer, QWidget*) override {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        if (!ranges.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(ranges);
        }
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        if (lastPageFirst) printer.setPageOrder(QPrinter::LastPageFirst);
        metrics = MetricsOf(printer);
        return answer;
    }
};

// The pages of a PDF file: its page objects, not the page tree.
int PdfPages(const QByteArray& pdf) {
    int pages = 0;
    for (int at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        pages += pdf.mid(at + 11, 1) != "s";
    }
    return pages;
}

// The text a reader gets out of a PDF file, by poppler's pdftotext: per page
// its lines that hold more than white space, as UTF-8. Spaces are left out:
// pdftotext guesses them from the gaps between glyphs.
using PrintedPages = std::vector<std::vector<std::string>>;

PrintedPages PdfText(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    PrintedPages pages;
    // Each page ends with a form feed.
    const QList<QByteArray> texts = process.readAllStandardOutput().split('\f');
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
        std::vector<std::string> lines;
        for (const QByteArray& line : texts[i].split('\n')) {
            QByteArray glyphs = line;
            glyphs.replace(' ', "");
            if (!glyphs.trimmed().isEmpty()) lines.push_back(glyphs.toStdString());
        }
        pages.push_back(lines);
    }
    return pages;
}

// The lines that fit on one page with these metrics.
int LinesPerPage(const PrintMetrics& m) { return (m.pageHeight - m.lineHeight) / (m.lineHeight + m.gap) + 1; }

// "行 first" to "行 last", one a line, as the pages show them (spaces left out).
std::vector<std::string> Numbered(int first, int last) {
    std::vector<std::string> lines;
    for (int i = first; i <= last; ++i) lines.push_back("行" + std::to_string(i));
    return lines;
}

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += "\r\n";
        text += "\xD0\xD0 " + std::to_string(i);  // 行
    }
    return text;
}

struct PrintCase {
    const char* name;
    std::function<std::string(int linesPerPage)> text;
    // The lines each page shows, from the number of lines a page holds.
    std::function<PrintedPages(int linesPerPage)> printed;
};

class WebToolsPrint : public WebToolsTest, public ::testing::WithParamInterface<PrintCase> {
protected:
    PrintResult Print(const AnsiText& text) {
        LoadDocument(text);
        return PrintDocument(edit(), setup, &window());
    }
    PdfPrintSetup setup;
};

TEST_P(WebToolsPrint, PrintsTheTextOnThePagesTheLayoutGives) {
    setup.file = Path("out.pdf");
    // The first job only measures the page.
    ASSERT_EQ(Print("x").outcome, PrintOutcome::Printed);
    const int perPage = LinesPerPage(setup.metrics);
    ASSERT_GT(perPage, 10);

    const PrintResult result = Print(GetParam().text(perPage));
    const PrintedPages expected = GetParam().printed(perPage);
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.pages, static_cast<int>(expected.size()));
    EXPECT_EQ(PdfPages(Get("out.pdf")), static_cast<int>(expected.size()));
    EXPECT_EQ(PdfText(Path("out.pdf")), expected);
    EXPECT_FALSE(edit().IsModified());
}

const PrintCase kPrints[] = {
    {"EmptyDocumentIsOneBlankPage", [](int) { return std::string(); }, [](int) { return PrintedPages{{}}; }},
    {"OneLine", [](int) { return Lines(1); }, [](int) { return PrintedPages{Numbered(1, 1)}; }},
    {"FullPage", [](int n) { return Lines(n); }, [](int n) { return PrintedPages{Numbered(1, n)}; }},
    {"OneLineMore", [](int n) { return Lines(n + 1); },
     [](int n) { return PrintedPages{Numbered(1, n), Numbered(n + 1, n + 1)}; }},
    {"FinalBreakAfterAFullPageAddsABlankPage", [](int n) { return Lines(n) + "\r\n"; },
     [](int n) { return PrintedPages{Numbered(1, n), {}}; }},
    {"ThreeFullPages", [](int n) { return Lines(3 * n); },
     [](int n) { return PrintedPages{Numbered(1, n), Numbered(n + 1, 2 * n), Numbered(2 * n + 1, 3 * n)}; }},
    {"LoneCrsCountAsBreaks", [](int n) { return std::string(static_cast<std::size_t>(n), '\r'); },
     [](int) { return PrintedPages{{}, {}}; }},
    // 中文 D6D0 CEC4, a lone CR and a lone LF end lines, CR CR leaves an empty one.
    {"ChineseAndEveryBreak", [](int) { return std::string("\xD6\xD0\xCE\xC4\rab\r\rcd\nef"); },
     [](int) { return PrintedPages{{"中文", "ab", "cd", "ef"}}; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebToolsPrint, ::testing::ValuesIn(kPrints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebToolsTest, WideLineIsCutOffNotWrapped) {
    PdfPrintSetup setup;
    setup.file = Path("wide.pdf");
    LoadDocument(std::string(3000, 'W') + "\r\nnext");
    ASSERT_EQ(PrintDocument(edit(), setup, &window()).outcome, PrintOutcome::Printed);
    const PrintedPages pages = PdfText(Path("wide.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 2u);
    // What the page cuts off is not carried over to a line of its own.
    EXPECT_EQ(pages[0][0].find_first_not_of('W'), std::string::npos);
    EXPECT_EQ(pages[0][1], "next");
}

// The pages and copies a user picks in the print dialog.
struct ChoiceCase {
    const char* name;
    std::function<void(PdfPrintSetup&)> choose;
    std::vector<int> pages;  // the page of the text each printed sheet shows
};

class WebToolsPrintChoice : public WebToolsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(WebToolsPrintChoice, PrintsExactlyThePagesAndCopiesChosen) {
    PdfPrintSetup measure;
    measure.file = Path("measure.pdf");
    LoadDocument("x");
    ASSERT_EQ(PrintDocument(edit(), measure, &window()).outcome, PrintOutcome::Printed);
    const int perPage = LinesPerPage(measure.metrics);

    PdfPrintSetup setup;
    setup.file = Path("chosen.pdf");
    GetParam().choose(setup);
    LoadDocument(Lines(13 * perPage));
    const PrintResult result = PrintDocument(edit(), setup, &window());
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    PrintedPages expected;
    for (const int page : GetParam().pages) expected.push_back(Numbered((page - 1) * perPage + 1, page * perPage));
    EXPECT_EQ(result.pages, static_cast<int>(expected.size()));
    EXPECT_EQ(PdfText(Path("chosen.pdf")), expected);
}

const ChoiceCase kChoices[] = {
    {"FromTwoToThree", [](PdfPrintSetup& s) { s.ranges.addRange(2, 3); }, {2, 3}},
    {"LastPageOnly", [](PdfPrintSetup& s) { s.ranges.addPage(13); }, {13}},
    {"RangePastTheEndIsCut", [](PdfPrintSetup& s) { s.ranges.addRange(12, 40); }, {12, 13}},
    {"TwoCopiesCollated",
     [](PdfPrintSetup& s) {
         s.ranges.addRange(1, 2);
         s.copies = 2;
     },
     {1, 2, 1, 2}},
    {"TwoCopiesUncollated",
     [](PdfPrintSetup& s) {
         s.ranges.addRange(1, 2);
         s.copies = 2;
         s.collate = false;
     },
     {1, 1, 2, 2}},
    {"LastPageFirst",
     [](PdfPrintSetup& s) {
         s.ranges.addRange(4, 6);
         s.lastPageFirst = true;
     },
     {6, 5, 4}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WebToolsPrintChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebToolsTest, RangeBeyondTheTextPrintsNothingAndSaysSo) {
    PdfPrintSetup setup;
    setup.file = Path("beyond.pdf");
    setup.ranges.addRange(5, 9);
    LoadDocument(Lines(3));
    const PrintResult result = PrintDocument(edit(), setup, &window());
    EXPECT_EQ(result.outcome, PrintOutcome::NothingInRange);
    EXPECT_EQ(result.pages, 0);
    EXPECT_FALSE(QFile::exists(Path("beyond.pdf")));
    EXPECT_STREQ(PrintOutcomeMessage(result.outcome), "所选的页码范围内没有可打印的页。");
}

TEST_F(WebToolsTest, CancelledSetupPrintsNothing) {
    PdfPrintSetup setup;
    setup.file = Path("none.pdf");
    setup.answer = false;
    LoadDocument("text");
    const PrintResult result = PrintDocument(edit(), setup, &window());
    EXPECT_EQ(setup.asked, 1);
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(result.pages, 0);
    EXPECT_FALSE(QFile::exists(Path("none.pdf")));
}

// The job shows its page in the one progress window; "取消" there ends it
// after the page begun, leaves no partial file and the document as it was.
TEST_F(WebToolsTest, CancelFromTheProgressWindowEndsTheJobAndLeavesNoPartialFile) {
    PdfPrintSetup setup;
    setup.file = Path("aborted.pdf");
    LoadDocument(Lines(20000));
    const int oldDelay = SetProgressWindowDelay(0);
    SeenProgress seen;
    CancelOnceItShowsStatus(&window(), seen, "print_progress");
    const PrintResult result = PrintDocument(edit(), setup, &window());
    SetProgressWindowDelay(oldDelay);
    // The setup measured the page when the job began.
    const int pages = (20000 + LinesPerPage(setup.metrics) - 1) / LinesPerPage(setup.metrics);
    EXPECT_TRUE(seen.cancelled);
    EXPECT_EQ(seen.what, "正在处理：打印…");
    EXPECT_EQ(seen.status.left(6), "正在打印第 ");
    EXPECT_TRUE(seen.status.endsWith(QStringLiteral(" 页（共 %1 页）").arg(pages))) << seen.status.toStdString();
    EXPECT_EQ(result.outcome, PrintOutcome::Aborted);
    EXPECT_GT(result.pages, 0);
    EXPECT_LT(result.pages, pages);
    EXPECT_FALSE(QFile::exists(Path("aborted.pdf")));
    EXPECT_STREQ(PrintOutcomeMessage(result.outcome), "");
    EXPECT_EQ(edit().GetText(), Lines(20000));
    EXPECT_FALSE(edit().IsModified());
    EXPECT_EQ(VisibleProgressWindow(), nullptr);
}

TEST_F(WebToolsTest, PrintToAFileThatCannotBeWrittenSaysSo) {
    PdfPrintSetup setup;
    setup.file = Path("no such folder/out.pdf");
    LoadDocument("text");
    const PrintResult result = PrintDocument(edit(), setup, &window());
    EXPECT_EQ(result.outcome, PrintOutcome::NotStarted);
    EXPECT_STREQ(PrintOutcomeMessage(result.outcome), "无法开始打印。");
}

TEST_F(WebToolsTest, PrintCommandAsksThroughThePrintDialog) {
    LoadDocument("text");
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    Trigger("file.print");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(edit().GetText(), "text");
}

// Selects what a field holds and types `text` over it, as a user does.
void TypeOver(QWidget& field, const QString& text) {
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
}

// Ctrl+P, then in Qt's own print dialog: printing to a PDF file, pages 2 to 3
// of 13. Only those two pages come out.
TEST_F(WebToolsTest, PageRangeTypedInThePrintDialogIsPrinted) {
    PdfPrintSetup measure;
    measure.file = Path("measure.pdf");
    LoadDocument("x");
    ASSERT_EQ(PrintDocument(edit(), measure, &window()).outcome, PrintOutcome::Printed);
    const int perPage = LinesPerPage(measure.metrics);
    LoadDocument(Lines(13 * perPage));

    const QString file = Path("dialog.pdf");
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* printers = dialog->findChild<QComboBox*>("printers");
        // The PDF writer is the last entry whatever printers the machine has.
        if (printers) printers->setCurrentIndex(printers->count() - 1);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::ActionRole) {
                QTest::mouseClick(button, Qt::LeftButton);  // "选项(O) >>"
            }
        }
        auto* range = dialog->findChild<QRadioButton*>("printRange");
        auto* from = dialog->findChild<QSpinBox*>("from");
        auto* to = dialog->findChild<QSpinBox*>("to");
        auto* name = dialog->findChild<QLineEdit*>("filename");
        if (!range || !from || !to || !name) return;
        QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(4, range->height() / 2));
        TypeOver(*to, "3");
        TypeOver(*from, "2");
        TypeOver(*name, file);
        answered = range->isChecked() && from->value() == 2 && to->value() == 3;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    edit().setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(PdfText(file), (PrintedPages{Numbered(perPage + 1, 2 * perPage), Numbered(2 * perPage + 1, 3 * perPage)}));
}

}  // namespace
}  // namespace scribbet
