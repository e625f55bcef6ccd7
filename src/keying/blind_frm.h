#pragma once
// The voice navigation window.

#include "platform/done_dialog.h"

namespace logbook {
class MainWindow;
}

namespace keying {

// "Voice Navigation Settings".
class BlindFrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit BlindFrm(logbook::MainWindow& main);
};

} // namespace keying
