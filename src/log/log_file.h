#pragma once
// "log.txt": one contact per line, ten quoted fields, CR LF.

#include "log/records.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace logbook {

// One contact as a line of "log.txt", CR LF included.
QByteArray formatLogRecord(const LogRecord& r);

// The fields of one record.
constexpr int kLogFields = 10;

// BadRecord: a line that is not exactly ten texts in double quotes.
enum class LogReadError { None, CannotOpen, BadRecord, TooMany, BadLastSerial };

struct LogReadResult {
    // Oldest first from row 1; row 0 is unused, as in ContactLog, so that the
    // rows can take the log's place as they are.
    std::vector<LogRecord> rows = std::vector<LogRecord>(1);
    LogReadError error = LogReadError::None;
};

// Reads a whole log file. A file that does not exist is an empty log.
LogReadResult readLogFile(const QString& path);
// The rows of a log file's bytes. A byte-order mark before the first record,
// blank lines and line ends of a line feed alone are taken in their stride.
LogReadResult parseLog(const QByteArray& bytes);

// The full path of "log.txt" in the working folder.
QString logFilePath();

// A number in the form the captions use: a blank in the sign place for
// numbers from zero up, the minus sign otherwise (" 58", "-3").
QString signedNumber(qint64 n);

// The value of a serial number text; nothing when it is not a number.
std::optional<qint64> serialValue(const QString& text);

// The serial the next contact gets: always one more than the last row's, so
// that a deleted last contact's number is used again; 1 for an empty log. A
// last serial that is not a number (a hand-edited row) counts on from the
// number of contacts instead.
qint64 nextSerial(const ContactLog& log);

} // namespace logbook
