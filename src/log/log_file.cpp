#include "log/log_file.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QFile>
#include <cmath>

namespace logbook {

QByteArray formatLogRecord(const LogRecord& r)
{
    platform::SeqWriter w;
    w.text(r.LogNumSent)
        .text(r.LogNumRec)
        .text(r.LogPre)
        .text(r.LogCall)
        .text(r.LogCk)
        .text(r.LogSec)
        .text(r.LogDate)
        .text(r.LogTime)
        .text(r.LogBand)
        .text(r.LogFreq)
        .endLine();
    return w.bytes();
}

QString logFilePath()
{
    // One spelling for the one file: "Log.txt" and "log.txt" would be two
    // files on a case-sensitive file system.
    return start::workFile(QStringLiteral("log.txt"));
}

QString signedNumber(qint64 n)
{
    return n >= 0 ? ' ' + QString::number(n) : QString::number(n);
}

std::optional<qint64> serialValue(const QString& text)
{
    const auto v = platform::parseNumber(text);
    if (!v || std::fabs(*v) > 1e15)
        return std::nullopt;
    return qint64(std::nearbyint(*v));
}

qint64 nextSerial(const ContactLog& log)
{
    if (log.QSOCount == 0)
        return 1;
    const auto last = serialValue(log.row(log.QSOCount).LogNumSent);
    return last ? *last + 1 : log.QSOCount + 1;
}

LogReadResult readLogFile(const QString& path)
{
    LogReadResult out;
    QFile f(path);
    if (!f.exists())
        return out;
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = LogReadError::CannotOpen;
        return out;
    }
    platform::SeqReader in(f.readAll());
    while (!in.atEnd()) {
        if (out.rows.size() >= size_t(kMaxContacts)) {
            out.error = LogReadError::TooMany;
            return out;
        }
        LogRecord r;
        QString* fields[] = {&r.LogNumSent, &r.LogNumRec, &r.LogPre, &r.LogCall, &r.LogCk, &r.LogSec,
            &r.LogDate, &r.LogTime, &r.LogBand, &r.LogFreq};
        for (QString* field : fields) {
            auto item = in.readText();
            if (!item) {
                out.error = LogReadError::CutShort;
                return out;
            }
            *field = *item;
        }
        out.rows.push_back(std::move(r));
    }
    if (!out.rows.empty() && !serialValue(out.rows.back().LogNumSent))
        out.error = LogReadError::BadLastSerial;
    return out;
}

} // namespace logbook
