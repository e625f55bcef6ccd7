/*
 * Reads and writes single string values under "Settings/" in the per-user QSettings store named
 * "Tesmar_Software"; saving calls sync at once, so the returned status shows whether the write
 * succeeded.
 */
#include "reports/summary_settings.h"

#include <QSettings>

namespace reports {

QString savedSummaryValue(const QString& key)
{
    return QSettings(QStringLiteral("Tesmar_Software"), QStringLiteral("Tesmar_Software"))
        .value(QStringLiteral("Settings/") + key)
        .toString();
}

bool saveSummaryValue(const QString& key, const QString& value)
{
    QSettings s(QStringLiteral("Tesmar_Software"), QStringLiteral("Tesmar_Software"));
    s.setValue(QStringLiteral("Settings/") + key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace reports
