#pragma once
// Writing a report or export file, and telling the operator when it could
// not be written.

#include <QByteArray>
#include <QString>

namespace reports {

// Writes `bytes` as the whole file at `path`, replacing the file only once
// the new one is complete, so that a failure leaves an earlier file intact.
// On failure: beeps, shows "Unable to write file." with the reason, and
// returns false.
[[nodiscard]] bool writeReportFile(const QString& path, const QByteArray& bytes);

} // namespace reports
