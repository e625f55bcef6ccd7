/*
 * Counts each contest band's contacts in the log and turns them into whole percents of all rows,
 * then shows them in a fixed-size dialog laid out from a control table. bandStatisticsDesign lists
 * the controls in design units, and the constructor scales the client area with twipsToPixels
 * before building. The constructor then looks up the thirteen "lblcon" value labels by index and
 * lets Form_Load fill them from bandStatistics, which reads the shared contact log. An empty log
 * leaves the designed zeros in place.
 */
#include "reports/band_statistics.h"

#include "log/main_window.h"

#include <QLabel>
#include <QPushButton>

namespace reports {

namespace {

// The window's client area; it keeps this size on every screen.
constexpr double kBandStatisticsWidth = 3105, kBandStatisticsHeight = 4920;
constexpr double kHeadFont = 9.75;
constexpr double kValueFont = 9;

// These are the band texts as stored in the log, without padding; bandStatistics compares for
// exact equality, so "160" counts but " 160" counts toward no band.
const std::array<QString, kStatBands>& statBands()
{
    static const std::array<QString, kStatBands> bands = {QStringLiteral("160"), QStringLiteral("80"),
        QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("10")};
    return bands;
}

std::vector<platform::ControlSpec> bandStatisticsDesign()
{
    using namespace platform;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The leading blanks only change how the names show; they are never compared with stored
    // bands, which is what statBands() is for.
    const std::array<QString, kStatBands> names = {QStringLiteral("160"), QStringLiteral("  80"),
        QStringLiteral("  40"), QStringLiteral("  20"), QStringLiteral("  15"), QStringLiteral("  10")};
    std::vector<ControlSpec> t;
    // The headings and band names are set tight to their labels: they take
    // the narrow face so that "Contacts" and "160" show whole.
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("Total Contacts by Band"))
                    .at(120, 120, 2775, 255)
                    .font(12, true)
                    .condensed());
    t.push_back(labelAt(QStringLiteral("Label3"), 1, QStringLiteral("Total"))
                    .at(960, 600, 615, 255)
                    .font(kHeadFont, true)
                    .condensed());
    t.push_back(labelAt(QStringLiteral("Label3"), 0, QStringLiteral("Contacts"))
                    .at(840, 840, 855, 255)
                    .font(kHeadFont, true)
                    .condensed());
    t.push_back(labelAt(QStringLiteral("Label3"), 2, QStringLiteral(" %"))
                    .at(2280, 840, 255, 255)
                    .font(kHeadFont, true)
                    .condensed());
    t.push_back(line(QStringLiteral("Line1"), 840, 1200, 1680, 1200));
    t.push_back(line(QStringLiteral("Line2"), 2040, 1200, 2760, 1200));
    for (int i = 0; i < kStatBands; ++i)
        t.push_back(labelAt(QStringLiteral("Label2"), i, names[size_t(i)])
                        .at(360, 1440 + 360 * i, 375, 255)
                        .font(kHeadFont, true)
                        .condensed());
    // The counts use indices 0..5 at x 840 and the percents below use kStatBands + i (6..11) at x
    // 1920, so the constructor's lookup by "lblcon_<index>" lands each label in the right lblcon
    // slot.
    for (int i = 0; i < kStatBands; ++i)
        t.push_back(labelAt(QStringLiteral("lblcon"), i, QStringLiteral("0"))
                        .at(840, 1440 + 360 * i, 855, 255)
                        .font(kValueFont)
                        .align(right));
    for (int i = 0; i < kStatBands; ++i)
        t.push_back(labelAt(QStringLiteral("lblcon"), kStatBands + i, QStringLiteral("0"))
                        .at(1920, 1440 + 360 * i, 855, 255)
                        .font(kValueFont)
                        .align(right));
    t.push_back(line(QStringLiteral("Line3"), 840, 3600, 1680, 3600));
    t.push_back(labelAt(QStringLiteral("Label2"), kStatBands, QStringLiteral("Total"))
                    .at(240, 3720, 495, 255)
                    .font(kHeadFont, true)
                    .condensed());
    t.push_back(labelAt(QStringLiteral("lblcon"), 2 * kStatBands, QStringLiteral("0"))
                    .at(840, 3720, 855, 255)
                    .align(right));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Close")).at(1200, 4320, 855, 495).tab(0));
    return t;
}

} // namespace

BandStatistics bandStatistics(const logbook::ContactLog& log)
{
    BandStatistics s;
    // Returning here keeps the division below from ever dividing by a zero total.
    if (log.QSOCount < 1)
        return s;
    const auto& bands = statBands();
    for (int row = 1; row <= log.QSOCount; ++row) {
        const QString& band = log.row(row).LogBand;
        for (size_t b = 0; b < bands.size(); ++b) {
            if (band == bands[b]) {
                ++s.counts[b];
                break;
            }
        }
    }
    s.total = log.QSOCount;
    for (size_t b = 0; b < bands.size(); ++b)
        s.percents[b] = int(qint64(s.counts[b]) * 100 / s.total);
    return s;
}

frmbndstats::frmbndstats(logbook::MainWindow& main)
    : QDialog(main.widget())
{
    setFixedSize(
        platform::twipsToPixels(kBandStatisticsWidth), platform::twipsToPixels(kBandStatisticsHeight));
    platform::buildWindow(this, design_, QStringLiteral("frmbndstats"), QStringLiteral("   Band Statistics"),
        bandStatisticsDesign());
    for (size_t i = 0; i < lblcon.size(); ++i)
        lblcon[i] = design_.get<QLabel>(QStringLiteral("lblcon_%1").arg(i));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    // Close only hides the window; the main window, which showed it, then
    // unloads it.
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    // Form_Load runs only here, so the figures are those of the log when this window was built.
    Form_Load();
}

void frmbndstats::Form_Load()
{
    const logbook::ContactLog& log = logbook::contactLog();
    // An empty log keeps the designed "0" everywhere.
    if (log.QSOCount < 1)
        return;
    const BandStatistics s = bandStatistics(log);
    lblcon[2 * kStatBands]->setText(QString::number(s.total));
    for (int b = 0; b < kStatBands; ++b) {
        lblcon[size_t(b)]->setText(QString::number(s.counts[size_t(b)]));
        lblcon[size_t(kStatBands + b)]->setText(QString::number(s.percents[size_t(b)]));
    }
}

} // namespace reports
