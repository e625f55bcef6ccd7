#pragma once
// The keyer windows as the main window reaches them: the WinKey set-up, a
// stand-in until the device is built that keeps only the state the main
// window reads. It is made with the main window's interface. The CW keyer's
// settings window is in keying/cw_window.h, the voice keyer in
// keying/phone_frm.h, voice navigation in keying/blind_frm.h.

#include "platform/done_dialog.h"

#include <QString>

class QTimer;

namespace logbook {
class MainWindow;
}

namespace keying {

// " WinKey Setup": the WinKey keyer device's settings.
class frmWinKey : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmWinKey(logbook::MainWindow& main);

    // Hands `CWBuffer` to the device. A stand-in until the device is built:
    // it only empties the buffer, as a device that cannot be opened does.
    void WKTransmit();
};

} // namespace keying
