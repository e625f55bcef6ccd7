#pragma once
// The rig window driven as the operator starts polling: the type chosen in
// the list, port 5 and a poll rate ticked, Test pressed.

#include <QString>
#include <memory>

namespace mainwin {
class Form1;
}
namespace rig {
class RigControlfrm;
}

namespace testing {

// A new main window in `form`, shown and active with the log of the working
// folder open, and its rig window loaded (not shown) polling `type` on port
// 5 at the rate of the option `pollOption`. Null when the window never got
// the keyboard or the list has no such type.
rig::RigControlfrm* startPolling(std::unique_ptr<mainwin::Form1>& form, const QString& type,
    const QString& pollOption = QStringLiteral("optPollMed"));

} // namespace testing
