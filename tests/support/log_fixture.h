#pragma once
// A working folder of its own, fake clock and prompts, and a recorded end of
// the program: what every test of the log needs.

#include "log/records.h"
#include "support/fakes.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

namespace testing {

class LogFixture {
public:
    LogFixture();
    ~LogFixture();

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;

    QTemporaryDir dir;
    FakePrompts prompts;
    FakeClock clock;
    // Prompts and voice messages are recorded, never heard.
    FakeWavePlayers players;
    int endProgramCalls = 0;
};

// Each new fixture also puts back the state of a fresh start in the
// libraries above the log that the test links (the keying state, the spot
// table): the support of such a library adds its reset here.
using StateReset = void (*)();
bool addStateReset(StateReset reset);

// The whole file at `path`; empty when it cannot be read.
QByteArray readBytes(const QString& path);

// "n" contacts, serials 1..n, in the sections given in turn.
QByteArray makeLog(int n, const QStringList& sections = {"CT"}, int firstSerial = 1);

// The start of the contest the timed logs below begin from, in UTC.
QDateTime contestStart();
// A log whose contacts are the given seconds after contestStart(), in the
// order given, on the bands given in turn; serials 1 up, sections "CT".
logbook::ContactLog timedLog(const QList<qint64>& seconds, const QStringList& bands = {"40"});
// The same contacts as "log.txt" holds them.
QByteArray makeTimedLog(const QList<qint64>& seconds, const QStringList& bands = {"40"});

} // namespace testing
