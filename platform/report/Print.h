#pragma once

// Printing pages, with the printer and its dialog behind a seam so tests print to PDF.

#include "platform/report/Pages.h"

#include <functional>
#include <memory>

class QPrinter;

namespace report {

struct PrintSeams {
    // The printer to print on; empty: the system's default printer.
    std::function<std::unique_ptr<QPrinter>()> printer;
    // The printer dialog; empty: Qt's. True when accepted.
    std::function<bool(QPrinter& printer)> printDialog;
};
PrintSeams& printSeams();
void ResetPrintSeams();

std::unique_ptr<QPrinter> MakePrinter();
bool PrintDialog(QPrinter& printer);

// Prints every page on the printer, copies times over unless the printer makes the copies.
// Raises 482 (the runtime's printer error) when the printer cannot be opened.
void PrintPages(const PageCollection& pages, QPrinter& printer, int copies);

}  // namespace report
