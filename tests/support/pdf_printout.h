#pragma once
// Printouts as PDF files in a folder of their own, read back as text with
// pdftotext: the printer a test installs.

#include "platform/printer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testing {

// A printer that writes the PDF file `path` in place of paper.
std::unique_ptr<platform::Printer> makePdfPrinter(const QString& path);

// Every printer made while this lives writes "printout-<n>.pdf" here.
class PdfPrinters {
public:
    PdfPrinters();
    ~PdfPrinters();
    QStringList files;
    // The text of a printout (the newest by default) as pdftotext lays it
    // out: pages end with a form feed.
    QString text(qsizetype index = -1) const;

private:
    QTemporaryDir dir_;
};

// The pages of a printout's text.
QStringList pdfPages(const QString& text);
// The lines of a printed page that hold something, each with its runs of
// blanks made one.
QStringList printedLines(const QString& page);

// The text of a PDF file as pdftotext lays it out; empty when it cannot be
// read.
QString pdfText(const QString& path);

} // namespace testing
