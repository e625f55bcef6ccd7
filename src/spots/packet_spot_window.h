#pragma once
// " DX Spotting Setup": the window in which the operator chooses the link
// that brings DX-cluster spots in (none, a TNC, a telnet cluster, the AGW
// Packet Engine), its settings, and how the main window shows spots. It
// holds the link, its timer, the receive window in which the cluster traffic
// scrolls and the send box. It is loaded the first time it is shown, which
// restores "PackSpot.txt" and opens the saved link; Done hides it and the
// link keeps running.
//
// What the links share lives here: Timer1's tick (the polled links read, and
// the band map is redrawn when spots stop coming), the cutting of the TNC
// stream into lines, the hand-over of a spot to the main window, the size
// limit of the receive window, and the send box's keys. Each link plugs in
// as a SpotLink under its name (see makeSpotLink).

#include "platform/forms.h"
#include "platform/settings_window.h"
#include "spots/receive_text.h"
#include "spots/spot_reception.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace logbook {
class MainWindow;
}
namespace platform {
class KeyPreview;
class SettingBoxes;
class Timer;
} // namespace platform

namespace spots {

class ReceiveView;
class SpotLink;
struct SpotLine;
class Spots;

// The names of the links, as the link list shows them and "PackSpot.txt"
// stores them. Every comparison with them ignores case.
inline constexpr char kNoLink[] = "None";
inline constexpr char kTncLink[] = "TNC";
inline constexpr char kTelnetLink[] = "Telnet";
inline constexpr char kAgwLink[] = "AGW Packet Engine";

class PacketSpotfrm : public platform::SettingsWindow {
    Q_OBJECT
public:
    // Timer1's interval; about two minutes of ticks without a spot redraw
    // the band map, so that its age colours move on.
    static constexpr int kTimer1Ms = 333;
    static constexpr int kIdleTicksBeforeRedraw = 360;

    // Spots go to the main window's spot concern. Making the window loads
    // it: the saved settings are restored and the saved link is opened.
    PacketSpotfrm(logbook::MainWindow& main, Spots& spots);
    ~PacketSpotfrm() override;

    platform::DesignedForm& design() { return design_; }
    logbook::MainWindow& mainWindow() { return main_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }
    QRadioButton* option(const QString& name);

    // The chosen link, one of the names above (or empty until one is
    // chosen); compared without regard to case.
    QString SpotTransport;
    bool transportIs(const char* name) const;
    // The entry selected in the link list; empty while none is.
    QString List1Text() const;
    // Ticks of Timer1 since a spot was last handed over.
    int SpotIdleTicks = 0;
    // True only while the saved settings are being restored: the clicks
    // that restoring fires then neither close the link nor apply presets.
    bool SpotLoading = false;

    // The TNC's serial settings as last applied or restored; these, not
    // the option buttons, are what "PackSpot.txt" stores.
    uint8_t TNCPort = 0; // 1..10
    QString TNCBaud; // "1200" .. "19200"
    QString TNCParity; // "O", "N", "E"
    QString TNCDataBits; // "7", "8"
    QString TNCStopBits; // "1", "2"
    QString TNCSettings; // "9600,N,8,1"
    QString TNCPower; // "N" none, "R" RTS, "D" DTR
    uint8_t TNCHandshake = 0; // 1 none, 2 Xon Xoff, 3 RTS, 4 RTS OnOff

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
    // Hands one spot line, cut into its fields, to the main window.
    // Restarts the idle count.
    void ForwardSpot(const SpotLine& spot);

    // "&Done": opens the chosen link if it is not open, saves the
    // preferences and "PackSpot.txt", lays out the main window's spot area
    // and hides the window. A typed setting that is refused ends it before
    // anything is saved.
    void cmdDone_Click();
    // What "Open Port" came to.
    enum class LinkOpening {
        // A setting the chosen link needs cannot work: it was refused, and
        // nothing was done (a link that was open stays open).
        SettingRefused,
        // The chosen link was closed and is being opened, or none is
        // chosen; whether it opens is told by the link.
        Tried,
    };
    // "Open Port": opens the chosen link.
    LinkOpening Command1_Click();
    // "Close Port": closes every link; nothing while none is open.
    void Command2_Click();
    // A link ended by a failure or by its far end: the operator reads
    // `notice` in the receive window, the links close ("Listening" goes
    // off), a beep calls attention and the main window's message line
    // names the link and the cause (`what`), since the spotting window is
    // mostly hidden. He may open the link again.
    void endLink(const QString& notice, const QString& what);
    // The far end of the open link went away (a cluster hung up, the TNC's
    // device failed, the packet engine closed or sent garbage): `link` names
    // it, `cause` says what happened. Nothing while no link is open.
    void reportLinkLost(const QString& link, const QString& cause);
    // The chosen link opened and works: a loss told before is over.
    void linkWorking();
    // "&Spot Last": a spot of the last logged contact into the send box,
    // ready to be completed and sent.
    void Command3_Click();
    // A choice in the link list.
    void List1_Click();
    // A click on any of the TNC's serial options.
    void serialOption_Click();
    void Form_Activate();

    // The layouts of the links: which controls the operator can use.
    void HideTransportControls();
    void ShowTNCControls();
    void ShowTelnetControls();
    void ShowAGWControls();
    // The help for the link chosen in the list, in the receive window.
    void ShowSpotHelp();

    // "PackSpot.txt".
    void LoadSpotSettings();
    void SaveSpotSettings();

    // The send box's keys (the character may be changed; 0 swallows it) and
    // its text change.
    void txtSent_KeyPress(int& KeyAscii);
    void txtSent_Change();
    // Keys seen before any control: Esc or Ctrl+C sends the TNC's
    // command-mode character.
    void Form_KeyDown(int& KeyCode, int Shift);

    platform::Timer* Timer1 = nullptr; // stopped until a link opens
    platform::KeyPreview* keys() const { return keys_; }
    QListWidget* List1 = nullptr;
    QPlainTextEdit* txtUnProcessed = nullptr;
    QLineEdit* txtSent = nullptr;
    QLineEdit* txtHex = nullptr;
    QLineEdit* txtTelnetHost = nullptr;
    QLineEdit* txtTelnetPort = nullptr;
    QCheckBox* chkDX = nullptr;
    QCheckBox* chkConvToHex = nullptr;
    QRadioButton* OptList = nullptr;
    QRadioButton* OptBand = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    std::array<QRadioButton*, 10> optComm {}; // port i + 1

protected:
    bool event(QEvent* e) override;

private:
    void bindControls();
    void Form_Load();
    void restoreLayoutAndOpen();
    void scaleToScreen();
    void setControlsEnabled(const QStringList& names, bool on);
    bool noLinkChosen() const;
    SpotLink* chosenLink() const;

    logbook::MainWindow& main_;
    Spots& spots_;
    platform::DesignedForm design_;
    platform::KeyPreview* keys_ = nullptr;
    ReceiveText received_;
    SpotReception reception_;
    std::unique_ptr<ReceiveView> view_;
    // The telnet port, judged as a link opens with it and as Done stores
    // it; the TNC's command-mode character, judged as the operator leaves
    // its box.
    platform::SettingBoxes* boxes_ = nullptr;
    std::map<QString, std::unique_ptr<SpotLink>> links_;
    bool sendingLongLine_ = false;
};

} // namespace spots
