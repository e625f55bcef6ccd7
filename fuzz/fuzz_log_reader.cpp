// The log reader over any bytes: log.txt is the one file whose loss costs a
// contest. Whatever it reads, it reads within the file, and every contact it
// loads is written back as the bytes that load it again. A contact appended
// after any log that loads, on a line of its own, loads as the last one with
// everything before it as it was.

#include "log/log_file.h"
#include "platform/seqfile.h"

#include <cstddef>
#include <cstdint>

namespace {

bool same(const logbook::LogRecord& a, const logbook::LogRecord& b)
{
    return a.LogNumSent == b.LogNumSent && a.LogNumRec == b.LogNumRec && a.LogPre == b.LogPre
        && a.LogCall == b.LogCall && a.LogCk == b.LogCk && a.LogSec == b.LogSec && a.LogDate == b.LogDate
        && a.LogTime == b.LogTime && a.LogBand == b.LogBand && a.LogFreq == b.LogFreq;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const logbook::LogReadResult read = logbook::parseLog(bytes);
    if (read.rows.empty())
        __builtin_trap();
    const size_t contacts = read.rows.size() - 1;
    const int lines = int(bytes.count('\n')) + 1;
    if (read.line < 0 || read.line > lines)
        __builtin_trap();
    if (read.error == logbook::LogReadError::None && (read.line != 0 || !read.why.isEmpty()))
        __builtin_trap();
    if (read.error != logbook::LogReadError::None && read.why.isEmpty())
        __builtin_trap();

    // A cut last line is what follows the complete records, and they alone
    // load as they did.
    if (read.error == logbook::LogReadError::CutLastLine) {
        if (read.completeSize < 0 || read.completeSize + read.cutLine.size() != bytes.size()
            || bytes.mid(read.completeSize) != read.cutLine)
            __builtin_trap();
        const logbook::LogReadResult complete = logbook::parseLog(bytes.left(read.completeSize));
        if (complete.error == logbook::LogReadError::CutLastLine || complete.rows.size() != read.rows.size())
            __builtin_trap();
    }

    // Every contact loaded is written as the bytes that load it again.
    QByteArray rewritten;
    for (size_t row = 1; row <= contacts; ++row)
        rewritten += logbook::formatLogRecord(read.rows[row]);
    const logbook::LogReadResult again = logbook::parseLog(rewritten);
    if (again.rows.size() != read.rows.size())
        __builtin_trap();
    for (size_t row = 1; row <= contacts; ++row) {
        if (!same(again.rows[row], read.rows[row]))
            __builtin_trap();
    }

    // A log that loads takes one more contact on a line of its own.
    if (read.error == logbook::LogReadError::None && contacts < size_t(logbook::kMaxContacts)) {
        logbook::LogRecord next;
        next.LogNumSent = QStringLiteral("%1").arg(contacts + 1);
        next.LogNumRec = QStringLiteral("5");
        next.LogPre = QStringLiteral("A");
        next.LogCall = QStringLiteral("K1ABC");
        next.LogCk = QStringLiteral("85");
        next.LogSec = QStringLiteral("CT");
        next.LogDate = QStringLiteral("2012/11/04");
        next.LogTime = QStringLiteral("01:30:15");
        next.LogBand = QStringLiteral("40");
        const std::optional<char> last = bytes.isEmpty() ? std::nullopt : std::optional<char>(bytes.back());
        const QByteArray appended = bytes + platform::lineEndBefore(last) + logbook::formatLogRecord(next);
        const logbook::LogReadResult longer = logbook::parseLog(appended);
        if (longer.error != logbook::LogReadError::None || longer.rows.size() != read.rows.size() + 1
            || !same(longer.rows.back(), next))
            __builtin_trap();
        for (size_t row = 1; row <= contacts; ++row) {
            if (!same(longer.rows[row], read.rows[row]))
                __builtin_trap();
        }
    }
    return 0;
}
