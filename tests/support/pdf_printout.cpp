/*
 * Each printer made while a PdfPrinters lives writes a numbered PDF into its temporary folder and
 * adds the path to `files`. The text is read back by running pdftotext on the file.
 */
#include "support/pdf_printout.h"

#include <QPrinter>
#include <QProcess>

namespace testing {

std::unique_ptr<platform::Printer> makePdfPrinter(const QString& path)
{
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(path);
    return platform::makePrinterOn(std::move(device));
}

PdfPrinters::PdfPrinters()
{
    platform::setPrinterMaker([this] {
        // The number comes from the count before the append, so the first printer writes
        // printout-1.pdf and the second printout-2.pdf.
        files << dir_.filePath(QStringLiteral("printout-%1.pdf").arg(files.size() + 1));
        return makePdfPrinter(files.last());
    });
}

PdfPrinters::~PdfPrinters()
{
    platform::setPrinterMaker({});
}

QString PdfPrinters::text(qsizetype index) const
{
    if (files.isEmpty())
        return {};
    // A negative index picks the newest: with three files, -1 reads files.at(2).
    return pdfText(files.at(index < 0 ? files.size() - 1 : index));
}

QStringList pdfPages(const QString& text)
{
    return text.split('\f', Qt::SkipEmptyParts);
}

QStringList printedLines(const QString& page)
{
    QStringList lines;
    for (const QString& l : page.split('\n')) {
        if (!l.trimmed().isEmpty())
            lines << l.simplified();
    }
    return lines;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits up to 10 s. A timeout or a non-zero exit gives an empty string.
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testing
