// The printer, printing to a PDF file that pdftotext reads back: pages,
// values at columns, and font sizes.

#include "platform/printer.h"
#include "support/pdf_printout.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using platform::PrintItem;

namespace {

// One word from pdftotext's box output: its page counted from 1, its left edge x, its top y and
// its height, all in points.
struct Word {
    int page = 0;
    double x = 0, y = 0, height = 0;
    QString text;
};

// The words of a PDF with their boxes, in points.
QList<Word> pdfWords(const QString& path)
{
    // With -bbox, pdftotext writes an HTML page that lists each word with its box; "-" sends it to
    // standard output, which is read in one piece after the wait.
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    p.waitForFinished(10000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    // Two alternatives: a bare "<page " match only moves the page count on, and a word match
    // captures xMin, yMin, yMax and the text; xMax is not captured, as only left edges are
    // compared.
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const double y = m.captured(2).toDouble();
        // The height is yMax minus yMin, so yMin 100.5 and yMax 112.5 give 12, which grows with
        // the font size.
        words.append({page, m.captured(1).toDouble(), y, m.captured(3).toDouble() - y, m.captured(4)});
    }
    return words;
}

// Returns the first word with exactly this text, or null; a later word with the same text is never
// returned.
const Word* find(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

} // namespace

class TestPrinter : public QObject {
    Q_OBJECT
private slots:
    void twoPagePrintoutReadsBack();
    void valuesStandAtTheirColumns();
    void fullPageGoesOnToTheNext();
    void noPrinterIsAnError();
};

void TestPrinter::twoPagePrintoutReadsBack()
{
    testing::PdfPrinters printers;
    auto printer = platform::makePrinter();
    printer->setFontSize(16);
    // An empty line before the title.
    printer->printLine({});
    printer->printLine({{1, "Deruvivu Vuvirizuziv Sweepstakes"}});
    printer->setFontSize(11);
    // The regular expression below expects W1AW right after "Call: ", so an item at column 0 goes
    // on where the line's last item ended.
    printer->printLine({{1, "Call: "}, {0, "W1AW"}, {32, " 58 "}, {43, "CT"}});
    printer->newPage();
    printer->printLine({{1, "Sections worked:"}});
    QVERIFY2(printer->endDoc(), qPrintable(printer->errorString()));

    QCOMPARE(printers.files.size(), 1);
    const QString text = printers.text();
    // pdftotext separates pages with form feeds; skipping empty parts drops the empty part after
    // the last page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains("Deruvivu Vuvirizuziv Sweepstakes"));
    QVERIFY(pages[0].contains(QRegularExpression("Call: W1AW +58 +CT")));
    QVERIFY(pages[1].contains("Sections worked:"));
    QVERIFY(!pages[1].contains("W1AW"));

    // The title is in 16 points, the rest in 11.
    const QList<Word> words = pdfWords(printers.files.last());
    const Word* title = find(words, "Deruvivu");
    const Word* call = find(words, "W1AW");
    QVERIFY(title && call);
    // The heights are compared as a ratio, so the check holds at whatever scale the PDF draws:
    // 16/11 is about 1.45, allowed to be off by 0.1.
    QVERIFY2(qAbs(title->height / call->height - 16.0 / 11.0) < 0.1,
        qPrintable(QString("%1 / %2").arg(title->height).arg(call->height)));
}

void TestPrinter::valuesStandAtTheirColumns()
{
    testing::PdfPrinters printers;
    auto printer = platform::makePrinter();
    printer->setFontSize(11);
    printer->printLine({{1, " 1 "}, {8, "123"}, {20, "K1ABC"}, {39, "X"}});
    // Past its column: the rest of the line begins a new one, at the column.
    printer->printLine({{1, "A value far too long for its column"}, {8, "CT"}, {14, "tail"}});
    QVERIFY(printer->endDoc());

    const QList<Word> words = pdfWords(printers.files.last());
    const Word* one = find(words, "1");
    const Word* serial = find(words, "123");
    const Word* call = find(words, "K1ABC");
    const Word* x = find(words, "X");
    QVERIFY(one && serial && call && x);
    // Columns are evenly spaced: 12 columns from 8 to 20 and 19 from 20 to 39.
    const double width = (call->x - serial->x) / 12;
    QVERIFY(width > 3 && width < 10);
    QVERIFY(qAbs((x->x - call->x) - 19 * width) < 1);
    QCOMPARE(serial->y, call->y);

    const Word* value = find(words, "value");
    const Word* ct = find(words, "CT");
    const Word* tail = find(words, "tail");
    QVERIFY(value && ct && tail);
    // A larger y is lower on the page: CT went on a new line below the long value.
    QVERIFY(ct->y > value->y);
    // CT still stands at its column 8, seven widths right of column 1; the tolerance of one width
    // also covers the blank before "1".
    QVERIFY(qAbs((ct->x - one->x) - (8 - 1) * width) < width);
    QCOMPARE(tail->y, ct->y);
}

void TestPrinter::fullPageGoesOnToTheNext()
{
    testing::PdfPrinters printers;
    auto printer = platform::makePrinter();
    // 200 lines take more than one page, so the printout must break at least once.
    for (int i = 1; i <= 200; ++i)
        printer->printLine({{1, QString::number(i)}, {8, "K1ABC"}});
    QVERIFY(printer->endDoc());
    const QStringList pages = printers.text().split('\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    // Every line once, none lost at a page end, and no blank page at the end.
    const QString all = pages.join('\n');
    QCOMPARE(all.count("K1ABC"), 200);
    // "200" on the last page shows the lines reached the end in order, and a trailing blank page
    // would fail the check after it.
    QVERIFY(pages.last().contains("200"));
    QVERIFY(!pages.last().trimmed().isEmpty());
}

void TestPrinter::noPrinterIsAnError()
{
    // A PDF that cannot be written stands for a printer that fails.
    auto printer = testing::makePdfPrinter("/nonexistent/folder/out.pdf");
    printer->printLine({{1, "lost"}});
    printer->newPage();
    // The failure shows only at endDoc: printLine and newPage return nothing, and endDoc must
    // return false with an error text.
    QVERIFY(!printer->endDoc());
    QVERIFY(!printer->errorString().isEmpty());
}

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
