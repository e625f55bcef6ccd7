#include "support/morse_reading.h"

#include "keying/morse_code.h"

#include <cmath>

namespace testing {

namespace {

QChar characterOf(const QByteArray& pattern)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/[];\\=");
    for (const QChar c : alphabet) {
        if (keying::morsePattern(c) == pattern)
            return c;
    }
    return QLatin1Char('~');
}

} // namespace

QString readMorse(const QList<LineCall>& calls, qint64 endUs, double unitMs)
{
    QByteArray units;
    for (const auto& [on, ms] : lineStretches(calls, endUs))
        units.append(qsizetype(std::lround(ms / unitMs)), on ? '1' : '0');

    QString text;
    qsizetype p = units.indexOf('1');
    while (p >= 0 && p < units.size()) {
        if (units.at(p) == '1') {
            const qsizetype gap = units.indexOf("000", p);
            const qsizetype end = gap < 0 ? units.size() : gap + 3;
            text += characterOf(units.mid(p, end - p));
            p = end;
            continue;
        }
        qsizetype q = p;
        while (q < units.size() && units.at(q) == '0')
            ++q;
        text += QString((q - p) / 8, QLatin1Char(' '));
        p = q;
    }
    return text;
}

QList<double> changeTimes(const QList<LineCall>& calls)
{
    QList<double> out;
    bool down = false;
    for (const LineCall& c : calls) {
        if (out.isEmpty() ? c.on : c.on != down)
            out << double(c.us) / 1000.0;
        down = c.on;
    }
    return out;
}

} // namespace testing
