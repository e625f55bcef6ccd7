/*
 * Sets up the per-test state for log tests and builds sample logs. The fixture clears the log
 * records, runs every reset registered through addStateReset, and points the program's folders,
 * HOME and XDG_CONFIG_HOME at its temporary folder; its destructor removes the end-program hook
 * and resets the folders. makeLog and makeTimedLog produce the bytes of a log file through the
 * log's own formatter.
 */
#include "support/log_fixture.h"

#include "log/log_file.h"
#include "log/records.h"
#include "platform/events.h"
#include "start/folders.h"

#include <QFile>

namespace testing {

namespace {

// The list is a function-local static, so it already exists when an addStateReset call runs during
// the initialisation of another file's globals.
QList<StateReset>& stateResets()
{
    static QList<StateReset> resets;
    return resets;
}

} // namespace

// It returns true only so that a call can initialise a global constant, as the keying reset's
// does.
bool addStateReset(StateReset reset)
{
    stateResets().append(reset);
    return true;
}

LogFixture::LogFixture()
{
    logbook::resetRecords();
    for (const StateReset reset : stateResets())
        reset();
    start::resetFolders();
    start::folders().ProgDir = dir.path();
    start::folders().ProgDrive = QStringLiteral("/");
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toLocal8Bit());
    // Ending the program only counts the call, so the test goes on and can check endProgramCalls.
    platform::setEndProgramHook([this](int) { ++endProgramCalls; });
}

LogFixture::~LogFixture()
{
    platform::setEndProgramHook({});
    start::resetFolders();
}

void LogFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(path(name));
    // When the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray LogFixture::readFile(const QString& name) const
{
    return readBytes(path(name));
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray makeLog(int n, const QStringList& sections, int firstSerial)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        logbook::LogRecord r;
        r.LogNumSent = QString::number(firstSerial + i);
        r.LogNumRec = QString::number(100 + i);
        r.LogPre = "A";
        r.LogCall = QString("W%1ZZ").arg(i);
        r.LogCk = "85";
        // Sections are used in turn: with {"CT", "NH"} the contacts alternate CT, NH, CT.
        r.LogSec = sections.at(i % sections.size());
        r.LogDate = "2012/11/04";
        r.LogTime = "01:30:15";
        r.LogBand = "40";
        out += logbook::formatLogRecord(r);
    }
    return out;
}

QDateTime contestStart()
{
    return QDateTime(QDate(2012, 11, 3), QTime(21, 0, 0), Qt::UTC);
}

// Contact i is stamped seconds[i] after contestStart() in UTC, and its date and time are stored as
// text.
logbook::ContactLog timedLog(const QList<qint64>& seconds, const QStringList& bands)
{
    logbook::ContactLog log;
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        const QDateTime t = contestStart().addSecs(seconds[i]);
        logbook::LogRecord r;
        r.LogNumSent = QString::number(i + 1);
        r.LogNumRec = QString::number(100 + i);
        r.LogPre = "A";
        r.LogCall = QString("W%1ZZ").arg(i);
        r.LogCk = "85";
        r.LogSec = "CT";
        r.LogDate = t.toString("yyyy/MM/dd");
        r.LogTime = t.toString("HH:mm:ss");
        r.LogBand = bands.at(i % bands.size());
        log.rows.push_back(r);
    }
    // QSOCount is set to match the rows, so that makeTimedLog can read row(1) through
    // row(QSOCount).
    log.QSOCount = int(seconds.size());
    return log;
}

QByteArray makeTimedLog(const QList<qint64>& seconds, const QStringList& bands)
{
    const logbook::ContactLog log = timedLog(seconds, bands);
    QByteArray out;
    // Rows are numbered from 1 here.
    for (int i = 1; i <= log.QSOCount; ++i)
        out += logbook::formatLogRecord(log.row(i));
    return out;
}

} // namespace testing
