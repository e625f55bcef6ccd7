#pragma once
// What the rig tests share: a working folder with the log and recorded
// prompts, timers the test fires itself, and the real main window with its
// rig window polling a rig type on port 5 (a fake rig or a fake port stands
// behind it).

#include "support/fakes.h"
#include "support/log_fixture.h"

#include <QString>
#include <functional>
#include <memory>

namespace mainwin {
class Form1;
}
namespace rig {
class RigControlfrm;
class frmRigTune;
} // namespace rig

namespace testing {

// What the operator does in the rig window after choosing the type and the
// port, before Test: types other poll commands, for one.
using BeforeTest = std::function<void(rig::RigControlfrm&)>;

// A new main window in `form`, shown and active with the log of the working
// folder open, and its rig window loaded (not shown) polling `type` on port
// 5 at the rate of the option `pollOption`. Null when the window never got
// the keyboard or the list has no such type.
rig::RigControlfrm* startPolling(std::unique_ptr<mainwin::Form1>& form, const QString& type,
    const QString& pollOption = QStringLiteral("optPollMed"), const BeforeTest& beforeTest = {});
// The same on a main window that is up already.
rig::RigControlfrm* startPolling(mainwin::Form1& form, const QString& type,
    const QString& pollOption = QStringLiteral("optPollMed"), const BeforeTest& beforeTest = {});
// A BeforeTest that puts `freqCmd` and `modeCmd` in the poll command boxes.
BeforeTest pollCommands(const QString& freqCmd, const QString& modeCmd);
// Lets the windows run until no command to the rig is under way; false
// when one still is after `ms`, a bound only a fault reaches.
bool waitForRigCommand(rig::RigControlfrm& w, int ms = 15000);

// The same, with fake timers and a fresh folder that the fixture owns.
class RigFixture {
public:
    RigFixture();
    ~RigFixture();
    RigFixture(const RigFixture&) = delete;
    RigFixture& operator=(const RigFixture&) = delete;

    // startPolling() above, on the fixture's own window.
    rig::RigControlfrm* startPolling(const QString& type,
        const QString& pollOption = QStringLiteral("optPollMed"), const BeforeTest& beforeTest = {});
    // Ctrl+G on the main window; `drive` works the tuning window once it is
    // up and active, and the window is closed after it. False when the
    // window never came up.
    bool tune(const std::function<void(rig::frmRigTune&)>& drive);
    // The poll timer fires once; false when it is off.
    bool tick();
    // Logs a contact from the entry row with Enter in the section field, as
    // the operator does; the number of contacts in the log afterwards.
    int logContact(const QString& call);
    // The main window's message line.
    QString messageLine() const;

    std::unique_ptr<LogFixture> fx;
    std::unique_ptr<FakeTimers> timers;
    std::unique_ptr<mainwin::Form1> form;
};

} // namespace testing
