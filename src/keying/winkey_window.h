#pragma once
// " WinKey Setup": the WinKey keyer device's settings.

#include "platform/done_dialog.h"

namespace logbook {
class MainWindow;
}

namespace keying {

class frmWinKey : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmWinKey(logbook::MainWindow& main);
};

} // namespace keying
