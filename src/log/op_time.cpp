/*
 * Runs the main window's clocks and the operator's time on and off. Timer2 ticks refresh the local
 * and UTC clock labels and, while logged on, the operating-time total and the time on the band;
 * Timer1 ticks refresh the rate labels. The log-on button flips the shared TimeOn state and
 * carries the total between sessions through OpTimeSaved. Each change appends a line to
 * "nsonoff.txt", and logging off also saves the preferences, which hold OpTimeSaved. connectTimers
 * must come before startTimers, which starts only the timers it was given.
 */
#include "log/op_time.h"

#include "log/entry_row.h"
#include "log/logging.h"
#include "log/preferences_file.h"
#include "log/rates.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "start/folders.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace logbook {

namespace {
const char* const kOnOffFile = "nsonoff.txt";

// The operator may log on again half an hour after logging off.
constexpr qint64 kBreakSeconds = 1800;

// Pads one digit with a zero and keeps only the last two digits of larger numbers: 7 gives "07"
// and 123 gives "23".
QString twoDigits(qint64 n)
{
    return n < 10 ? u'0' + QString::number(n) : QString::number(n).right(2);
}
} // namespace

QString formatHms(double seconds)
{
    // Only whole seconds count, and a negative span counts as zero. For example, 3725.9 gives 1
    // hour, 62 − 60 = 2 minutes and 3725 − 3720 = 5 seconds, shown as "01:02:05".
    const qint64 s = seconds > 0 ? qint64(std::floor(seconds)) : 0;
    const qint64 hours = s / 3600;
    const qint64 minutes = s / 60 - hours * 60;
    const qint64 secs = s - (s / 60) * 60;
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
}

QString clockText12(const QTime& t)
{
    // Midnight and noon show as 12, and 13 o'clock shows as 1.
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h) + t.toString(QStringLiteral(":mm:ss"));
}

QString amPmText(const QTime& t)
{
    return t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

namespace {
QString shortDatePattern()
{
    // The pattern comes from the current locale at each call, so text is read back in the form in
    // force when it is read.
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year would leave the century of a record in doubt.
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern;
}
} // namespace

QString shortDateText(const QDate& d)
{
    return QLocale().toString(d, shortDatePattern());
}

QDate parseShortDate(const QString& text)
{
    return QLocale().toDate(text.trimmed(), shortDatePattern());
}

QByteArray formatOnOffRecord(int flag, const QDateTime& utc, const QString& opTimeText)
{
    return platform::SeqWriter()
        .integer(flag)
        .text(shortDateText(utc.date()))
        .text(utc.toString(QStringLiteral("HH:mm:ss")))
        .text(opTimeText)
        .endLine()
        .bytes();
}

OperatingTime::OperatingTime(MainView& view)
    : v_(view)
{
    // The button may be absent from the view; then no click handler is connected.
    if (v_.cmdLogOn)
        connect(v_.cmdLogOn, &QPushButton::clicked, this, [this] { cmdLogOn_Click(); });
}

void OperatingTime::connectTimers(QTimer* Timer1, QTimer* Timer2)
{
    // The timers are kept as guarded pointers, so startTimers skips a timer that has been deleted
    // since.
    timer1_ = Timer1;
    timer2_ = Timer2;
    if (Timer1)
        connect(Timer1, &QTimer::timeout, this, [this] { TimeStats(v_); });
    if (Timer2)
        connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

void OperatingTime::startTimers()
{
    for (QTimer* t : {timer1_.data(), timer2_.data()}) {
        if (t)
            t->start();
    }
}

void OperatingTime::Timer2_Timer()
{
    const QDateTime local = platform::clock().localNow();
    const QTime t = local.time();
    v_.lblCurTime->setText(clockText12(t));
    v_.Label16->setText(amPmText(t));
    // UTC is derived from the local time and the stored UTCOffset.
    v_.lblutctime->setText(utcFromLocal(local, stationInfo().UTCOffset).toString(QStringLiteral("HH:mm:ss")));

    OpTimeState& o = opTimeState();
    // The clock labels update on every tick, but the operating-time labels update only while
    // logged on.
    if (o.TimeOn != 1)
        return;
    // The total is this session's seconds plus what earlier sessions saved: 600 saved and 30
    // seconds on gives 630, shown as "00:10:30".
    o.OpTimeTotal = float(std::fabs(double(o.TimeOnStart.secsTo(local)) + double(o.OpTimeSaved)));
    v_.lblttrack->setText(formatHms(o.OpTimeTotal));
    v_.lbltimeon->setText(formatHms(double(bandState().BandTimeStart.secsTo(local))));
}

std::optional<std::vector<OnOffRecord>> parseOnOffRecords(const QByteArray& bytes)
{
    platform::SeqReader in(bytes);
    std::vector<OnOffRecord> records;
    while (!in.atEnd()) {
        OnOffRecord r;
        const std::optional<qint64> flag = in.readInteger();
        std::optional<QString> date = in.readText();
        std::optional<QString> time = in.readText();
        std::optional<QString> opTime = in.readText();
        // A record whose flag or operating-time text cannot be read rejects the whole file.
        if (!flag || !opTime)
            return std::nullopt;
        // Any flag other than 1 is stored as 0.
        r.flag = *flag == 1 ? 1 : 0;
        r.date = *date;
        r.time = *time;
        r.opTimeText = *opTime;
        records.push_back(std::move(r));
    }
    return records;
}

bool appendOnOffRecord(int flag, const QDateTime& utc, const QString& opTimeText)
{
    if (platform::appendLineAndSync(
            start::workFile(QString::fromLatin1(kOnOffFile)), formatOnOffRecord(flag, utc, opTimeText)))
        return true;
    // The failure is reported here, so callers may ignore the result.
    platform::reportUnwritten(flag == 1
            ? QStringLiteral("The time on could not be recorded in \"nsonoff.txt\".")
            : QStringLiteral("The time off could not be recorded in \"nsonoff.txt\"."));
    return false;
}

QDateTime OperatingTime::appendRecord(int flag)
{
    // The same UTC moment goes into the file and back to the caller, so the log-off message
    // matches the record. The operating time written is the label's text as the last tick left it.
    const QDateTime utc = utcFromLocal(platform::clock().localNow(), stationInfo().UTCOffset);
    (void)appendOnOffRecord(flag, utc, v_.lblttrack->text());
    return utc;
}

void OperatingTime::cmdLogOn_Click(bool focusEntryRow)
{
    OpTimeState& o = opTimeState();
    if (o.TimeOn == 0) {
        const QDateTime now = platform::clock().localNow();
        // Session time and band time start from the same moment.
        o.TimeOnStart = now;
        bandState().BandTimeStart = now;
        o.TimeOn = 1;
        // Until the first clock tick the total is what was saved before, so
        // logging off or closing at once loses nothing.
        o.OpTimeTotal = o.OpTimeSaved;
        v_.cmdLogOn->setText(QStringLiteral("&Log \"Time Off\""));
        v_.lblDialog->setText(QStringLiteral(" "));
        appendRecord(1);
    } else {
        o.TimeOn = 0;
        v_.cmdLogOn->setText(QStringLiteral("&Log \"Time On\""));
        // The next log-on continues from this total, and SavePref below stores it for later runs.
        o.OpTimeSaved = o.OpTimeTotal;
        const QDateTime utc = appendRecord(0);
        const QString time = utc.toString(QStringLiteral("HH:mm:ss"));
        // For example, logging off at 14:10:00 UTC gives "Log On after 14:40:00", kBreakSeconds
        // later.
        v_.lblDialog->setText(QStringLiteral("Logged Off at ") + shortDateText(utc.date()) + u' ' + time
            + QStringLiteral(" Log On after ")
            + utc.addSecs(kBreakSeconds).toString(QStringLiteral("HH:mm:ss")));
        if (!SavePref())
            reportPrefUnsaved(QStringLiteral("operating time"));
    }
    if (focusEntryRow)
        focusBeginField(v_);
}

} // namespace logbook
