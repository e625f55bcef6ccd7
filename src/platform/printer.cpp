/*
 * Paints printed lines onto a QPrinter through one QPainter, which begins on the first line or new
 * page and ends at endDoc. The position (x_, y_) is kept in device pixels from the page's top
 * left, and a line is moved to a new page only as it begins. Failure sticks: the first reason is
 * kept, later prints do nothing, and endDoc returns false. makePrinter goes through the installed
 * maker; makePrinterOn builds directly on a caller's device.
 */
#include "platform/printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace platform {

namespace {

class QtPrinter final : public Printer {
public:
    // The default printer.
    QtPrinter()
        : QtPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
    {
        // With no printer the failure is set before anything is printed, so begin() refuses every
        // line and endDoc() reports it.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            failed_ = true;
            error_ = QStringLiteral("No printer is installed.");
        }
    }

    explicit QtPrinter(std::unique_ptr<QPrinter> device)
        : device_(std::move(device))
        , printer_(*device_)
    {
        font_.setPointSizeF(10);
    }

    void setFontSize(double points) override
    {
        // A size of zero or less is ignored, keeping the font as it was.
        if (points <= 0)
            return;
        font_.setPointSizeF(points);
        if (painter_.isActive())
            painter_.setFont(font_);
    }

    void printLine(const QList<PrintItem>& items) override
    {
        if (!begin())
            return;
        const QFontMetricsF m(font_, &printer_);
        const double width = m.averageCharWidth();
        ensureRoom(m);
        for (const PrintItem& item : items) {
            if (item.column > 0) {
                const double target = (item.column - 1) * width;
                // The column the pen is in, counted from 1. With a width of 10 and x_ = 25, p =
                // floor(2.5) + 1 = 3: column 3 stays put, column 5 moves to 40, column 2 starts a
                // new line at 10. The 1e-9 keeps an x_ worked out as 29.9999… in column 4.
                const int p = int(std::floor(x_ / width + 1e-9)) + 1;
                if (p > item.column) {
                    nextLine(m);
                    ensureRoom(m);
                }
                // After a new line x_ is 0, so p is no longer the item's column and the move to
                // target still happens.
                if (p != item.column)
                    x_ = target;
            }
            painter_.drawText(QPointF(x_, y_ + m.ascent()), item.text);
            x_ += m.horizontalAdvance(item.text);
        }
        nextLine(m);
    }

    void newPage() override
    {
        if (!begin())
            return;
        if (!printer_.newPage())
            fail(QStringLiteral("The printer could not begin a new page."));
        x_ = y_ = 0;
    }

    bool endDoc() override
    {
        // A document where nothing was printed has no painter to end; the result is then just
        // whether anything failed.
        if (painter_.isActive() && !painter_.end())
            fail(QStringLiteral("The printer could not finish the document."));
        x_ = y_ = 0;
        return !failed_;
    }

    QString errorString() const override { return error_; }

private:
    bool begin()
    {
        if (failed_)
            return false;
        if (painter_.isActive())
            return true;
        if (!painter_.begin(&printer_)) {
            fail(QStringLiteral("The printer could not be started."));
            return false;
        }
        painter_.setFont(font_);
        return true;
    }

    void nextLine(const QFontMetricsF& m)
    {
        x_ = 0;
        y_ += m.lineSpacing();
    }

    // Checked as a line begins, not as one ends, so that a full last page
    // followed by the end of the document or a new page leaves no blank page.
    void ensureRoom(const QFontMetricsF& m)
    {
        // y_ > 0 keeps a fresh page from turning again, even for a line taller than the page.
        if (y_ > 0 && y_ + m.height() > printer_.height())
            newPage();
    }

    void fail(const QString& why)
    {
        // Only the first reason is kept, since later failures tend to follow from it.
        if (!failed_)
            error_ = why;
        failed_ = true;
    }

    std::unique_ptr<QPrinter> device_;
    QPrinter& printer_;
    QPainter painter_;
    QFont font_ {QStringLiteral("DejaVu Sans")};
    double x_ = 0, y_ = 0;
    bool failed_ = false;
    QString error_;
};

} // namespace

std::unique_ptr<Printer> makePrinter()
{
    return makeService<Printer, QtPrinter>();
}

void setPrinterMaker(Maker<Printer> maker)
{
    installedMaker<Printer>() = std::move(maker);
}

std::unique_ptr<Printer> makePrinterOn(std::unique_ptr<QPrinter> device)
{
    return std::make_unique<QtPrinter>(std::move(device));
}

} // namespace platform
