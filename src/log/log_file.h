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

// BadRecord: a line that is not exactly ten texts in double quotes, or a
// text holding a control character. CutLastLine: the last line is the start
// of a record whose writing stopped short (a power failure during an append)
// and everything before it reads well; the rows hold the complete contacts.
enum class LogReadError { None, CannotOpen, BadRecord, TooMany, BadLastSerial, CutLastLine };

struct LogReadResult {
    // Oldest first from row 1; row 0 is unused, as in ContactLog, so that the
    // rows can take the log's place as they are.
    std::vector<LogRecord> rows = std::vector<LogRecord>(1);
    LogReadError error = LogReadError::None;
    // On an error: the line it lies on, counted from 1 (0 when it lies in no
    // line), and what is wrong there, in words for the operator.
    int line = 0;
    QString why;
    // CutLastLine: the bytes of the complete records before the cut line,
    // and the cut line itself.
    qsizetype completeSize = 0;
    QByteArray cutLine;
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
