#pragma once
// The default printer, for the printed summary sheet, log and dupe sheet.
// Lines are built from values placed at columns counted in average
// character widths of the current font. Tests print to a PDF file.

#include "platform/maker.h"

#include <QList>
#include <QString>
#include <memory>

class QPrinter;

namespace platform {

// A value of a printed line. At column c (from 1), with p the column where
// the next character would go: p < c moves on to c, p = c does nothing, and
// p > c begins a new line at c. Column 0 follows the value before it.
struct PrintItem {
    int column = 0;
    QString text;
};

class Printer {
public:
    virtual ~Printer() = default;
    // The font size in points for what is printed next.
    virtual void setFontSize(double points) = 0;
    // Prints the values and ends the line; an empty list is an empty line.
    // A line that no longer fits on the page begins a new one.
    virtual void printLine(const QList<PrintItem>& items) = 0;
    virtual void newPage() = 0;
    // Ends the document, which sends it to the printer. False, with
    // errorString(), when there is no printer or it failed at any point.
    virtual bool endDoc() = 0;
    virtual QString errorString() const = 0;
};

// A printer on the default printer, unless a test installed another maker.
std::unique_ptr<Printer> makePrinter();
void setPrinterMaker(Maker<Printer> maker);
// A printer on `device` as the caller set it up (a file instead of paper,
// say): it is not refused for want of an installed printer.
std::unique_ptr<Printer> makePrinterOn(std::unique_ptr<QPrinter> device);

} // namespace platform
