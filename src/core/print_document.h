#pragma once
// "&P.打印": the whole text line by line, in one fixed font with fixed
// margins, through the platform's print dialog and printer.

#include "core/document.h"
#include "core/printing.h"

class QPrinter;
class QWidget;

namespace scribbet {

// Where the printer and its settings are chosen.
class PrintSetup {
public:
    virtual ~PrintSetup() = default;
    // Fills in `printer`; false when the user cancelled.
    virtual bool Choose(QPrinter& printer, QWidget* parent) = 0;
};

// Qt's print dialog: printer, copies, page range and order, printing to a
// file; no selection. Printing to a file without a file name asks for one.
class DialogPrintSetup final : public PrintSetup {
public:
    bool Choose(QPrinter& printer, QWidget* parent) override;
};

enum class PrintOutcome {
    Printed,
    Cancelled,   // the user cancelled the setup: nothing printed
    NothingInRange,  // no page of the text lies in the range chosen: nothing printed
    NotStarted,      // the job could not be started
    Aborted,         // the user cancelled the job in the progress window; a file printed to is removed
    Failed,          // the job could not be finished; a file printed to is removed
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    int pages = 0;  // sheets sent to the printer, copies made by the program included
};

// The fixed layout on this printer, in its device pixels.
[[nodiscard]] PrintMetrics MetricsOf(QPrinter& printer);

// Prints the pages the setup chose, each copy the printer does not make
// itself, in the order chosen.
PrintResult PrintDocument(const Document& document, PrintSetup& setup, QWidget* parent);

// The message for an outcome the user must hear of; empty for the others
// (printed, cancelled, aborted by the user).
[[nodiscard]] const char* PrintOutcomeMessage(PrintOutcome outcome);

}  // namespace scribbet
