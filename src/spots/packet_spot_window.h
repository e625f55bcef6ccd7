#pragma once
// " DX Spotting Setup": the window that holds the spot link, its timer, the
// receive window in which the cluster traffic scrolls and the send box. It
// stays loaded once shown; Done hides it and the link keeps running.
//
// What the links share lives here: Timer1's tick (the polled links read, and
// the band map is redrawn when spots stop coming), the cutting of the TNC
// stream into lines, the hand-over of a spot to the main window, the size
// limit of the receive window, and the send box's keys. Each link plugs in
// as a SpotLink under its name.

#include "platform/done_dialog.h"
#include "platform/forms.h"
#include "spots/receive_text.h"
#include "spots/spot_reception.h"

#include <QString>
#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace logbook {
class MainWindow;
}
namespace platform {
class KeyPreview;
class Timer;
} // namespace platform

namespace spots {

class ReceiveView;
class SpotLink;
class Spots;

// The names of the links, as the link list shows them and "PackSpot.txt"
// stores them. Every comparison with them ignores case.
inline constexpr char kNoLink[] = "None";
inline constexpr char kTncLink[] = "TNC";
inline constexpr char kTelnetLink[] = "Telnet";
inline constexpr char kAgwLink[] = "AGW Packet Engine";

class PacketSpotfrm : public platform::DoneDialog {
    Q_OBJECT
public:
    // Timer1's interval; about two minutes of ticks without a spot redraw
    // the band map, so that its age colours move on.
    static constexpr int kTimer1Ms = 333;
    static constexpr int kIdleTicksBeforeRedraw = 360;

    // Spots go to the main window's spot concern.
    PacketSpotfrm(logbook::MainWindow& main, Spots& spots);
    ~PacketSpotfrm() override;

    platform::DesignedForm& design() { return design_; }
    logbook::MainWindow& mainWindow() { return main_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

    // The chosen link, one of the names above (or empty until one is
    // chosen); compared without regard to case.
    QString SpotTransport;
    bool transportIs(const char* name) const;
    // Ticks of Timer1 since a spot was last handed over.
    int SpotIdleTicks = 0;

    // The TNC's serial choices as last applied or restored: port number,
    // baud, parity letter, data bits, stop bits, the settings text built from
    // them, the power line ("N", "R" or "D") and the handshaking (1 none,
    // 2 XON/XOFF, 3 RTS/CTS, 4 both). Empty and 0 until then.
    quint8 TNCPort = 0;
    QString TNCBaud, TNCParity, TNCDataBits, TNCStopBits, TNCSettings, TNCPower;
    quint8 TNCHandshake = 0;

    // The link of a name; the window owns it. Null when none is set.
    void setLink(const QString& transport, std::unique_ptr<SpotLink> link);
    SpotLink* link(const QString& transport) const;

    // "Listening" (Label4) is shown while a link is open: it is the window's
    // link-open flag.
    bool isListening() const;
    void setListening(bool open);

    // Timer1's tick.
    void Timer1_Timer();

    // The receive window's text, and the TNC line cutting over it.
    ReceiveText& receiveText() { return received_; }
    SpotReception& reception() { return reception_; }
    void SplitSpotLines() { reception_.SplitSpotLines(); }
    // Appends received text or a notice to the receive window; the caller
    // trims it when the link's rule says so.
    void appendReceived(const QString& text) { received_.append(text); }
    void TrimReceiveWindow() { received_.trim(); }
    // Hands one spot line to the main window: its frequency and call fields
    // and the whole line. Restarts the idle count.
    void ForwardSpot(const QString& freq, const QString& call, const QString& line);

    // "Open Port": opens the chosen link.
    void Command1_Click();
    // "Close Port": closes every link while one is open.
    void Command2_Click();
    // "&Spot Last": a spot of the last logged contact into the send box.
    void Command3_Click();

    // The send box's keys (the character may be changed; 0 swallows it) and
    // its text change.
    void txtSent_KeyPress(int& KeyAscii);
    void txtSent_Change();
    // Keys seen before any control: Esc or Ctrl+C sends the TNC's
    // command-mode character.
    void Form_KeyDown(int& KeyCode, int Shift);

    platform::Timer* Timer1 = nullptr; // stopped until a link opens
    QPlainTextEdit* txtUnProcessed = nullptr;
    QLineEdit* txtSent = nullptr;
    QCheckBox* chkDX = nullptr;
    QLabel* Label4 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool noLinkChosen() const;
    SpotLink* chosenLink() const;

    logbook::MainWindow& main_;
    Spots& spots_;
    platform::DesignedForm design_;
    platform::KeyPreview* keys_ = nullptr;
    ReceiveText received_;
    SpotReception reception_;
    std::unique_ptr<ReceiveView> view_;
    std::map<QString, std::unique_ptr<SpotLink>> links_;
    bool sendingLongLine_ = false;
};

} // namespace spots
