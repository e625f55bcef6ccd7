#pragma once
// The keyer windows as the main window reaches them: the CW strings window
// and the WinKey set-up. Stand-ins until the keyers are built: they keep
// only the state the main window reads. Each is made with the main window's
// interface. The CW keyer's settings window is in keying/cw_window.h, the
// voice keyer in keying/phone_frm.h, voice navigation in keying/blind_frm.h.

#include "platform/done_dialog.h"

#include <QString>

class QTimer;

namespace logbook {
class MainWindow;
}

namespace keying {

// "CW Strings": the CW messages beside their function keys. It passes every
// key on to the main window's key handlers. Done minimises it; it stays
// loaded.
class frmCWStrings : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmCWStrings(logbook::MainWindow& main);

protected:
    void doneClicked() override;
};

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
