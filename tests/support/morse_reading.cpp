#include "support/morse_reading.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace testing {

namespace {

// International Morse code, then the prosigns AR "[", SK "]", KN ";",
// CL "\" and BT "=": each character followed by its dits and dahs.
const QString kCodes
    = QStringLiteral("A.- B-... C-.-. D-.. E. F..-. G--. H.... I.. J.--- K-.- L.-.. M-- N-. "
                     "O--- P.--. Q--.- R.-. S... T- U..- V...- W.-- X-..- Y-.-- Z--.. "
                     "0----- 1.---- 2..--- 3...-- 4....- 5..... 6-.... 7--... 8---.. 9----. "
                     "..-.-.- ,--..-- ?..--.. /-..-. [.-.-. ]...-.- ;-.--. \\-.-..-.. =-...-");

// The character of a stretch of units: dits ("1") and dahs ("111") one
// unit apart, then the three units between characters; "~" for any other
// stretch or a pattern the table lacks.
QChar characterOf(const QByteArray& units)
{
    static const QRegularExpression shape(QStringLiteral("^(1|111)(0(1|111))*000$"));
    if (!shape.match(QLatin1String(units)).hasMatch())
        return QLatin1Char('~');
    QString code;
    for (const QByteArray& element : units.chopped(3).split('0'))
        code += element.size() == 1 ? u'.' : u'-';
    for (const QString& entry : kCodes.split(u' ')) {
        if (entry.mid(1) == code)
            return entry.at(0);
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
