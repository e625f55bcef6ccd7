#pragma once
// "LogExp.txt": the log in the column order of Dravik's import, one line of
// sixteen comma-separated fields per contact, no header.

#include "log/records.h"

#include <QByteArray>

namespace reports {

// One contact's line, CR LF included.
QByteArray LogExpRecord(const logbook::LogRecord& r, uint8_t contestMode);

QByteArray logExpFile(const logbook::ContactLog& log, uint8_t contestMode);

} // namespace reports
