/*
 * Reads the band-plan sequential file into rows and picks a rig mode from them. parseBandPlan
 * reads the date, then five-item rows until the input ends or a row comes up short, and
 * readBandPlan feeds it a file's bytes. sidebandRows keeps up to 200 class "E" rows, and only from
 * a complete file. SidebandForFrequency scans those rows in order for the first one that holds a
 * frequency strictly between its edges.
 */
#include "log/band_plan.h"

#include "platform/seqfile.h"

#include <QFile>

namespace logbook {

BandPlanFile parseBandPlan(const QByteArray& bytes)
{
    BandPlanFile file;
    platform::SeqReader in(bytes);
    file.effectiveDate = in.readText();
    if (!file.effectiveDate)
        return file;
    while (!in.atEnd()) {
        BandPlanRow row;
        const std::optional<QString> band = in.readText();
        // Each item is read only when the one before it was read, so the first fault stops the
        // reads for the rest of the row.
        const std::optional<QString> licenceClass = band ? in.readText() : std::nullopt;
        const std::optional<QString> mode = licenceClass ? in.readText() : std::nullopt;
        const std::optional<double> low = mode ? in.readNumber() : std::nullopt;
        const std::optional<double> high = low ? in.readNumber() : std::nullopt;
        // A short row ends the parse with complete left false; the rows pushed so far stay.
        if (!high)
            return file;
        row.band = *band;
        row.licenceClass = *licenceClass;
        row.mode = *mode;
        row.low = float(*low);
        row.high = float(*high);
        file.rows.push_back(std::move(row));
    }
    file.complete = true;
    return file;
}

BandPlanFile readBandPlan(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseBandPlan(f.readAll());
}

std::vector<BandPlanRow> sidebandRows(const BandPlanFile& file)
{
    std::vector<BandPlanRow> rows;
    if (!file.complete)
        return rows;
    for (const BandPlanRow& row : file.rows) {
        if (rows.size() == size_t(kMaxBandPlanRows))
            break;
        if (row.licenceClass == QLatin1String("E"))
            rows.push_back(row);
    }
    return rows;
}

QString SidebandForFrequency(const std::vector<BandPlanRow>& rows, float frequency)
{
    for (const BandPlanRow& row : rows) {
        // The edges are strict: a frequency of 14.0 does not match a row whose low edge is 14.0.
        if (!(row.low < frequency && row.high > frequency))
            continue;
        // On 160 m the rig keeps whatever mode the operator has set.
        if (row.band == QLatin1String("160"))
            return {};
        if (row.mode == QLatin1String("PH")) {
            const bool lowerBand = row.band == QLatin1String("80") || row.band == QLatin1String("60")
                || row.band == QLatin1String("40");
            return lowerBand ? QStringLiteral("LSB") : QStringLiteral("USB");
        }
        return row.mode;
    }
    return {};
}

} // namespace logbook
