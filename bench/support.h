#pragma once
// What every benchmark program shares: its main (the offscreen platform, one
// application object) and the full-size log it measures against.

#include "log/records.h"
#include "support/log_fixture.h"

#include <QByteArray>
#include <QStringList>

namespace bench {

// Writes "log.txt" of `contacts` contacts, serials 1 up, in the sections
// given in turn, into the fixture's working folder; returns its bytes.
QByteArray writeLog(const testing::LogFixture& fx, int contacts = logbook::kMaxContacts,
    const QStringList& sections = {"CT", "EMA", "WCF", "GTA"});

} // namespace bench
