#pragma once
// What every benchmark program shares: its main (the offscreen platform, one
// application object) and the full-size log it measures against.

#include "log/records.h"
#include "support/log_fixture.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace benchmark {
class State;
}
namespace mainwin {
class Form1;
}

namespace bench {

// Writes "log.txt" of `contacts` contacts, serials 1 up, in the sections
// given in turn, into the fixture's working folder; returns its bytes.
QByteArray writeLog(const testing::LogFixture& fx, int contacts = logbook::kMaxContacts,
    const QStringList& sections = {"CT", "EMA", "WCF", "GTA"});

// Times one key typed into the shown main window's call field: "A" after
// "K1", through the key preview, the call field's handler and its partial
// call update; `afterKey` runs within the timing after each key. The field
// is set back between the keys, outside the timing.
void timeCallFieldKeystroke(
    benchmark::State& state, mainwin::Form1& form, const std::function<void()>& afterKey = {});

} // namespace bench
