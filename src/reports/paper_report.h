#pragma once
// A report laid out once for both of its forms: the text file and the
// printout. It is a list of lines of values at columns, with the printout's
// font sizes and page breaks among them; a file has no fonts or pages and
// passes over them.

#include "platform/printer.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace reports {

using platform::PrintItem;

// A value right after the one before it.
inline PrintItem after(const QString& text)
{
    return {0, text};
}
// A number as the reports write it, right after the value before it.
PrintItem numberAfter(qint64 n);

struct PaperStep {
    enum class Kind { Line, FontSize, NewPage };
    Kind kind = Kind::Line;
    QList<PrintItem> items; // Line: the values; none for an empty line
    double points = 0; // FontSize
};

class PaperReport {
public:
    // A line of values; column 0 follows the value before it.
    PaperReport& line(QList<PrintItem> items = {});
    // A line of one text from the first column.
    PaperReport& line(const QString& text);
    PaperReport& emptyLines(int count);
    PaperReport& fontSize(double points);
    PaperReport& newPage();

    const std::vector<PaperStep>& steps() const { return steps_; }

private:
    std::vector<PaperStep> steps_;
};

// The lines as a report file: values at their character columns (a value
// whose column the line has passed starts a new line), CR LF line ends,
// single-byte text.
QByteArray reportFileBytes(const PaperReport& report);

// Prints the report and ends the document. False at the first failure of
// the printer: what follows is not printed.
bool printReport(const PaperReport& report, platform::Printer& printer);

} // namespace reports
