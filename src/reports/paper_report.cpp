/*
 * Builds a report as a flat list of steps, then plays that one list out in two ways.
 * reportFileBytes keeps only the Line steps and hands their values to ColumnText. printReport
 * sends every step to the printer in order and stops at the first failure. The builder methods
 * return the report itself, so calls can be chained.
 */
#include "reports/paper_report.h"

#include "reports/report_text.h"

namespace reports {

PrintItem numberAfter(qint64 n)
{
    return {0, numberText(n)};
}

PaperReport& PaperReport::line(QList<PrintItem> items)
{
    steps_.push_back({PaperStep::Kind::Line, std::move(items), 0});
    return *this;
}

PaperReport& PaperReport::line(const QString& text)
{
    // Column 1 puts the text at the start of the line; column 0 would instead append it after the
    // value before it.
    return line(QList<PrintItem> {{1, text}});
}

PaperReport& PaperReport::emptyLines(int count)
{
    // Each empty line is a Line step with no items, so the file and the printout both advance one
    // line; a count of zero or below adds nothing.
    for (int i = 0; i < count; ++i)
        line();
    return *this;
}

PaperReport& PaperReport::fontSize(double points)
{
    steps_.push_back({PaperStep::Kind::FontSize, {}, points});
    return *this;
}

PaperReport& PaperReport::newPage()
{
    steps_.push_back({PaperStep::Kind::NewPage, {}, 0});
    return *this;
}

QByteArray reportFileBytes(const PaperReport& report)
{
    ColumnText out;
    for (const PaperStep& s : report.steps()) {
        if (s.kind != PaperStep::Kind::Line)
            continue;
        for (const PrintItem& item : s.items) {
            // A positive column places the value at that character column, and column 0 from
            // after() or numberAfter() appends it to what the line already holds.
            if (item.column > 0)
                out.at(item.column, item.text);
            else
                out.text(item.text);
        }
        out.endLine();
    }
    return out.bytes();
}

bool printReport(const PaperReport& report, platform::Printer& printer)
{
    for (const PaperStep& s : report.steps()) {
        switch (s.kind) {
        case PaperStep::Kind::Line:
            printer.printLine(s.items);
            break;
        case PaperStep::Kind::FontSize:
            printer.setFontSize(s.points);
            break;
        case PaperStep::Kind::NewPage:
            printer.newPage();
            break;
        }
        // The printer keeps its first failure; nothing after it would come
        // out, so stop here.
        if (!printer.errorString().isEmpty())
            return false;
    }
    // This is reached only when no step failed, so the result of ending the document decides the
    // return.
    return printer.endDoc();
}

} // namespace reports
