#pragma once
// The clocks of the main window and the operating time: the local and UTC
// clocks, the total operating time and the time on the current band, the
// Time On / Time Off button and its records in "nsonoff.txt".

#include "log/main_view.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QTimer;

namespace logbook {

// Seconds as the operating-time clocks show them, "hh:mm:ss"; each part in
// two digits, so that 100 hours show as "00". Parts of a second are dropped
// and a negative span shows as "00:00:00".
QString formatHms(double seconds);

// The local time of day in 12-hour form without the designator ("9:05:07"),
// and the designator alone ("AM" or "PM").
QString clockText12(const QTime& t);
QString amPmText(const QTime& t);

// A date in the system's short date form, the year always in four digits.
QString shortDateText(const QDate& d);
// A date read back from that form; invalid when the text is not in it.
QDate parseShortDate(const QString& text);

// One line of "nsonoff.txt": the flag (1 on, 0 off), the UTC date and time of
// the change and the operating time shown at that moment.
QByteArray formatOnOffRecord(int flag, const QDateTime& utc, const QString& opTimeText);

// One line of "nsonoff.txt" as it stands: the date in the short date form,
// the time "hh:mm:ss" and the operating-time text (empty when none).
struct OnOffRecord {
    int flag = 0; // 1 for a time on, 0 for a time off (any other number in the file)
    QString date;
    QString time;
    QString opTimeText;
};

// The records of "nsonoff.txt", oldest first. Nothing when a record is cut
// short or its flag is not a number: the file was not written by us whole.
std::optional<std::vector<OnOffRecord>> parseOnOffRecords(const QByteArray& bytes);

// Appends that line to "nsonoff.txt" in the working folder. A line that could
// not be written is reported with the shared report ("The time on could not
// be recorded ..."); the on/off state does not wait on the file, so the
// caller goes on either way. False when it was not written.
bool appendOnOffRecord(int flag, const QDateTime& utc, const QString& opTimeText);

class OperatingTime : public QObject {
    Q_OBJECT
public:
    explicit OperatingTime(MainView& view);

    // Timer1 recomputes the rates, Timer2 runs the clocks. Start-up starts
    // both; they keep running while the window lives.
    void connectTimers(QTimer* Timer1, QTimer* Timer2);
    void startTimers();
    void Timer2_Timer();
    // Logs the operator on or off. The button gives the focus back to the
    // entry row; logging a contact while logged off leaves the focus to the
    // logging step, which places it by the outcome of the attempt.
    void cmdLogOn_Click(bool focusEntryRow = true);

private:
    QDateTime appendRecord(int flag);

    MainView& v_;
    QPointer<QTimer> timer1_;
    QPointer<QTimer> timer2_;
};

} // namespace logbook
