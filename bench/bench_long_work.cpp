// Long work and the interface thread, timed in one run against the edit
// area's own work as the reference:
//
//   bench_long_work [MEGABYTES] [LINE_MEGABYTES]     (default 100 and 10)
//
// (a) the longest gap of a 10 ms timer while "到大写" runs on MEGABYTES of
//     GBK text through the runner (copy out, compute away, one SetText),
//     against the edit area's own SetText of the same result;
// (b) cancel: from the click on "取消" to the command's return, and from
//     the stop request to the regex engine's return, on a pattern that
//     backtracks for minutes;
// (c) typing at the end of one line of LINE_MEGABYTES: seconds per
//     keystroke (key press to painted) for the edit area as it is set up
//     and for a few settings of Scintilla's layout, against the same
//     keystroke on a line of 100 bytes.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "bench_text.h"
#include "core/code_page.h"
#include "platform/edit_area.h"
#include "platform/long_work.h"
#include "reshape/case_width.h"
#include "search/regex.h"

using namespace scribbet;

namespace {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The longest time between two ticks of a 10 ms timer while `work` runs.
double LongestGap(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    last = clock.elapsed();
    work();
    longest = std::max(longest, clock.elapsed() - last);  // the gap up to the end
    return static_cast<double>(longest) / 1000.0;
}

void Paint(QWidget& widget) {
    widget.repaint();
    QApplication::processEvents();
}

// Seconds per keystroke typed at the end of the last line, painted.
double Keystroke(QsciScintilla& edit, int keys = 5) {
    edit.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    Paint(edit);
    double total = 0;
    for (int i = 0; i < keys; ++i) {
        total += Seconds([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&edit, &press);
            Paint(edit);
        });
    }
    return total / keys;
}

std::string OneLine(std::size_t bytes) {
    std::string line = bench::MakeGbkText(bytes, 200, 400);
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }),
               line.end());
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::size_t lineMegabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10;

    EditArea edit;
    edit.resize(900, 700);
    edit.show();
    QApplication::processEvents();

    // (a) the interface thread while a tool runs on a large text.
    {
        edit.ResetText(bench::MakeGbkText(megabytes * 1000000));
        Paint(edit);
        const std::string upper = ConvertCaseWidth(edit.GetText(), CaseWidth::Upper);
        edit.ResetText(bench::MakeGbkText(megabytes * 1000000));
        Paint(edit);
        double getText = 0;
        double setText = 0;
        const double gap = LongestGap([&] {
            std::string text;
            getText = Seconds([&] { text = edit.GetText(); });
            auto result = RunLong(&edit, "到大写", [text = std::move(text)](Progress&) {
                return ConvertCaseWidth(text, CaseWidth::Upper);
            });
            setText = Seconds([&] { edit.SetText(*result); });
        });
        const double referenceSetText = Seconds([&] { edit.SetText(upper + "x"); });
        std::printf("tool on %zu MB: longest gap %.3f s (GetText %.3f s, SetText %.3f s); "
                    "reference SetText alone %.3f s; ratio %.2f\n",
                    megabytes, gap, getText, setText, referenceSetText, gap / referenceSetText);
        std::fflush(stdout);
        edit.ResetText("");
    }

    // (b) cancel latency.
    {
        const int oldDelay = SetProgressWindowDelay(0);
        const std::string text(300000, 'a');
        QElapsedTimer clock;
        qint64 clicked = 0;
        QTimer::singleShot(500, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->objectName() == QStringLiteral("longWorkWindow")) {
                    clicked = clock.elapsed();
                    widget->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
                }
            }
        });
        clock.start();
        const auto result = RunLong(&edit, "正则替换", [text](Progress& progress) {
            return RegexReplace(text, "((a+)\\2)+b", "Z", true, progress);
        });
        const qint64 returned = clock.elapsed();
        SetProgressWindowDelay(oldDelay);
        StopFlagProgress stop;
        double engine = 0;
        std::thread asker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            engine = Seconds([&] {
                stop.RequestStop();
                while (!stop.Fraction()) std::this_thread::yield();
            });
        });
        (void)RegexReplace(text, "((a+)\\2)+b", "Z", true, stop);
        stop.Report(1);
        asker.join();
        std::printf("cancel: %s; click to return %.3f s; stop request to engine return %.3f s "
                    "(limit 0.2 s)\n",
                    result ? "NOT cancelled" : "cancelled",
                    static_cast<double>(returned - clicked) / 1000.0, engine);
        std::fflush(stdout);
    }

    // (c) a keystroke at the end of a long line.
    {
        const std::string line = OneLine(lineMegabytes * 1000000);
        edit.ResetText(std::string(100, 'a'));
        const double shortLine = Keystroke(edit);
        std::printf("keystroke at the end of a 100-byte line: %.4f s\n", shortLine);
        std::fflush(stdout);
        struct Setting {
            const char* name;
            std::function<void(QsciScintilla&)> apply;
        };
        const Setting settings[] = {
            {"as set up", [](QsciScintilla&) {}},
            {"layout cache caret",
             [](QsciScintilla& e) { e.SendScintilla(QsciScintilla::SCI_SETLAYOUTCACHE, 1); }},
            {"layout cache document",
             [](QsciScintilla& e) { e.SendScintilla(QsciScintilla::SCI_SETLAYOUTCACHE, 3); }},
            {"scroll width tracking off",
             [](QsciScintilla& e) { e.SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 0L); }},
            {"position cache 4096",
             [](QsciScintilla& e) { e.SendScintilla(QsciScintilla::SCI_SETPOSITIONCACHE, 4096); }},
            {"word wrap", [](QsciScintilla& e) { e.setWrapMode(QsciScintilla::WrapCharacter); }},
        };
        for (const Setting& setting : settings) {
            EditArea probe;
            probe.resize(900, 700);
            probe.show();
            setting.apply(probe);
            probe.ResetText(line);
            Paint(probe);
            const double seconds = Keystroke(probe, 3);
            std::printf("keystroke at the end of a %zu MB line, %s: %.3f s (%.0f x the short line)\n",
                        lineMegabytes, setting.name, seconds, seconds / shortLine);
            std::fflush(stdout);
        }
        QsciScintilla plain;
        plain.setUtf8(true);
        plain.resize(900, 700);
        plain.show();
        plain.setText(QString::fromStdString(DecodeAnsi(line)));
        Paint(plain);
        std::printf("keystroke at the end of a %zu MB line, QScintilla alone: %.3f s\n", lineMegabytes,
                    Keystroke(plain, 3));
    }
    return 0;
}
