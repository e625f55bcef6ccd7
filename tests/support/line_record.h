#pragma once
// The record the line-recording shim (tests/support/shim) writes of a
// program's keying lines: one change a line, "<ns> <kind> <bits>".

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testing {

// One change the shim wrote down: when it was asked for (ns of the
// monotonic clock) and the lines' bits after it.
struct RecordedChange {
    qint64 ns = 0;
    int bits = 0;
};

// The changes in the shim's record `record` of one kind: 'm' the serial
// port's modem lines, 'p' the parallel port's control register. Empty while
// the record is not there.
inline QList<RecordedChange> recordedChanges(const QString& record, char kind)
{
    QList<RecordedChange> out;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> parts = l.split(' ');
        if (parts.size() == 3 && parts[1].size() == 1 && parts[1][0] == kind)
            out << RecordedChange {parts[0].toLongLong(), parts[2].toInt()};
    }
    return out;
}

} // namespace testing
