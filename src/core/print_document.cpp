#include "core/print_document.h"

#include <QFile>
#include <QFileDialog>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <string>

#include "core/code_page.h"
#include "platform/long_work.h"

namespace scribbet {

namespace {

constexpr char kPrint[] = "打印";
constexpr double kMarginMillimetres = 20.0;
constexpr int kPointSize = 12;
constexpr int kLineGapPixels = 2;

// "正在打印第 3 页（共 12 页）"
std::string PageText(int page, int pages) {
    return "正在打印第 " + std::to_string(page) + " 页（共 " + std::to_string(pages) + " 页）";
}

QFont PrintFont() {
    QFont font;
    // SimSun where Windows has it; elsewhere the nearest face with the hanzi.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(kPointSize);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

int Margin(const QPrinter& printer) {
    return static_cast<int>(kMarginMillimetres / 25.4 * printer.resolution() + 0.5);
}

// What the dialog left in the printer, in the terms of the page layout.
PrintChoice ChoiceOf(const QPrinter& printer) {
    PrintChoice choice;
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList()) {
            choice.ranges.emplace_back(range.from, range.to);
        }
        // A range the dialog left empty still means some pages, never all.
        if (choice.ranges.empty()) choice.ranges.emplace_back(printer.fromPage(), printer.toPage());
    }
    // A printer that makes copies itself gets one; a file gets them all.
    choice.copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    choice.collate = printer.collateCopies();
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    return choice;
}

}  // namespace

bool DialogPrintSetup::Choose(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // Qt's dialog shows the page range and the page order whatever its
    // options say, so both are offered and honoured rather than ignored.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("打印到文件"), QString(),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty()) return false;
        printer.setOutputFileName(file);
    }
    return true;
}

PrintMetrics MetricsOf(QPrinter& printer) {
    const QFontMetrics font(PrintFont(), &printer);
    PrintMetrics metrics;
    metrics.pageHeight = printer.height() - 2 * Margin(printer);
    metrics.lineHeight = font.height();
    metrics.emptyLineHeight = font.size(Qt::TextSingleLine, QStringLiteral("W")).height();
    metrics.gap = kLineGapPixels;
    return metrics;
}

const char* PrintOutcomeMessage(PrintOutcome outcome) {
    switch (outcome) {
        case PrintOutcome::NothingInRange: return "所选的页码范围内没有可打印的页。";
        case PrintOutcome::NotStarted: return "无法开始打印。";
        case PrintOutcome::Failed: return "打印未能完成。";
        case PrintOutcome::Printed:
        case PrintOutcome::Cancelled:
        case PrintOutcome::Aborted: break;
    }
    return "";
}

PrintResult PrintDocument(const Document& document, PrintSetup& setup, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Scribbet"));
    if (!setup.Choose(printer, parent)) return {PrintOutcome::Cancelled, 0};

    const AnsiText text = document.GetText();
    const std::vector<PrintPage> pages = PaginateText(text, MetricsOf(printer));
    const std::vector<int> sequence = PrintSequence(static_cast<int>(pages.size()), ChoiceOf(printer));
    // Checked before the job starts, so that no empty file or sheet comes out.
    if (sequence.empty()) return {PrintOutcome::NothingInRange, 0};

    QPainter painter;
    if (!painter.begin(&printer)) return {PrintOutcome::NotStarted, 0};
    const QFont font(PrintFont(), &printer);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int margin = Margin(printer);
    const int ascent = QFontMetrics(font, &printer).ascent();

    // A page a step, through the progress window; the painting stays on
    // this thread, where Qt's fonts are safe on every platform. A cancel
    // lets the page begun be finished, then aborts the job.
    PrintResult result{PrintOutcome::Printed, 0};
    std::size_t i = 0;
    const bool finished = RunLongSteps(parent, kPrint, [&](Progress& progress) {
        const int total = static_cast<int>(sequence.size());
        progress.Report(static_cast<double>(i) / total);
        progress.ReportStatus(PageText(static_cast<int>(i) + 1, total));
        if (i > 0 && !printer.newPage()) {
            result.outcome = PrintOutcome::Failed;
            return false;
        }
        for (const PlacedLine& placed : pages[static_cast<std::size_t>(sequence[i])]) {
            if (placed.line.length == 0) continue;
            const std::string_view bytes(text.data() + placed.line.start,
                                         static_cast<std::size_t>(placed.line.length));
            painter.drawText(QPoint(margin, margin + placed.top + ascent),
                             QString::fromStdString(DecodeAnsi(bytes)));
        }
        ++result.pages;
        return ++i < sequence.size();
    });
    if (!finished || result.outcome == PrintOutcome::Failed) printer.abort();
    if (!finished) result.outcome = PrintOutcome::Aborted;
    const bool ended = painter.end();
    if (result.outcome == PrintOutcome::Printed && !ended) result.outcome = PrintOutcome::Failed;
    // A file cut short by an abort or a failed write looks like a whole
    // printout to whoever opens it later, so it does not stay.
    if (result.outcome != PrintOutcome::Printed && printer.outputFormat() == QPrinter::PdfFormat &&
        !printer.outputFileName().isEmpty()) {
        QFile::remove(printer.outputFileName());
    }
    return result;
}

}  // namespace scribbet
