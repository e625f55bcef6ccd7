#pragma once
// The record the line-recording shim (tests/support/shim) writes of a
// program's keying lines: one change a line, "<ns> <kind> <bits> <device>".

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testing {

// One change the shim wrote down: when it was asked for (ns of the
// monotonic clock), the lines' bits after it, and the device whose lines
// they are.
struct RecordedChange {
    qint64 ns = 0;
    int bits = 0;
    QString device;
};

// The changes in the shim's record `record` of one kind: 'm' the serial
// port's modem lines, 'p' the parallel port's control register; those of
// `device` alone when it is given (the path the program opened, links
// followed). Empty while the record is not there.
inline QList<RecordedChange> recordedChanges(const QString& record, char kind, const QString& device = {})
{
    QList<RecordedChange> out;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& l : f.readAll().split('\n')) {
        // The device's path may hold blanks: it is the rest of the line.
        // A record without it (the shim's older form) names no device.
        const QList<QByteArray> parts = l.split(' ');
        if (parts.size() < 3 || parts[1].size() != 1 || parts[1][0] != kind)
            continue;
        const QString path
            = QString::fromLocal8Bit(l.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3));
        if (device.isEmpty() || path == device)
            out << RecordedChange {parts[0].toLongLong(), parts[2].toInt(), path};
    }
    return out;
}

} // namespace testing
