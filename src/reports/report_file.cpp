/*
 * Writes a report file through platform::writeFileAtomically; on failure it beeps and shows the
 * path in native separators, a blank line and the reason.
 */
#include "reports/report_file.h"

#include "platform/prompts.h"
#include "platform/seqfile.h"

#include <QDir>

namespace reports {

bool writeReportFile(const QString& path, const QByteArray& bytes)
{
    QString why;
    if (platform::writeFileAtomically(path, bytes, &why))
        return true;
    platform::prompts().beep();
    platform::reportUnwritten(QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + why);
    return false;
}

} // namespace reports
