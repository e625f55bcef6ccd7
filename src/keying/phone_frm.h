#pragma once
// "Phone Wave Selections": the voice keyer. Its controls hold the wave file
// of each of F1 to F9 and the push-to-talk settings, and are the live
// settings: a message key uses what they hold at that moment. It plays a
// message with push-to-talk keyed on a serial line and/or the parallel port,
// releases push-to-talk once the sound has ended, and can repeat F1.

#include "keying/voice_keyer_settings.h"
#include "keying/wave_control.h"
#include "platform/forms.h"
#include "platform/keying_line.h"
#include "platform/settings_window.h"

#include <array>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace logbook {
class MainWindow;
}
namespace platform {
class ParallelPort;
class SerialPort;
class SettingBoxes;
class Timer;
} // namespace platform

namespace keying {

class PhoneFrm : public platform::SettingsWindow {
    Q_OBJECT
public:
    // Loads the window hidden, with the settings the start-up read from
    // "wave2.txt" (or the design values), fitted to the work area.
    explicit PhoneFrm(logbook::MainWindow& main);
    // The unload: the sound ends, push-to-talk is released and the port
    // closes.
    ~PhoneFrm() override;

    // F1 to F9 (112 to 120) play that key's message with push-to-talk; any
    // other code does nothing. Failures end it silently, and never with
    // push-to-talk left keyed.
    void FKeyPhone(int& KeyCode);
    // Opens `CommPhone` on the port box's number, closing the other keyers'
    // ports first; reports a port that cannot be opened.
    void PhoneSetup();

    // The 40 ms end-of-playback tick and the repeat tick.
    void Timer1_Timer();
    void tmrRepeat_Timer();

    void Command1_Click(); // Done: hides the window and writes "wave2.txt"
    void Browse_Click(int key); // Browse of F1..F9, key 1..9
    void Command11_Click(); // Test: plays F1
    void Command12_Click(); // Stop: ends the repeat
    void Text10_LostFocus();
    void txtPHLoop_LostFocus();
    // The repeat seconds as the loop box takes them when it is left.
    void setRepeatSeconds(double seconds);

    // What the controls hold, as "wave2.txt" keeps it.
    VoiceKeyerSettings settings() const;
    // True while a push-to-talk line is keyed.
    bool pttKeyed() const { return keyedSerial_.has_value() || keyedParallel_; }
    platform::SerialPort& CommPhone() { return *commPhone_; }

    std::array<QLineEdit*, 9> Text {}; // Text1..Text9: the wave files of F1..F9
    QLineEdit* Text10 = nullptr; // push-to-talk serial port, 0 for none
    QLineEdit* Text11 = nullptr; // parallel-port address
    QLineEdit* txtPHLoop = nullptr; // F1 repeat seconds
    QRadioButton* Option1 = nullptr; // RTS
    QRadioButton* Option2 = nullptr; // DTR
    QRadioButton* Option3 = nullptr; // Parallel
    QPushButton* Command1 = nullptr; // Done
    QPushButton* Command11 = nullptr; // Test
    QPushButton* Command12 = nullptr; // Stop
    platform::Timer* Timer1 = nullptr;
    platform::Timer* tmrRepeat = nullptr;
    WavePlayerControl MMControl1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindControls();
    void watchSettingBoxes();
    // True when the box refuses the key (or has taken it in another form).
    bool filterKey(QLineEdit* box, QKeyEvent* e);
    void applySettings(const VoiceKeyerSettings& s);
    int pttLine() const;
    // Keys the lines the settings name; false when a line could not be
    // keyed (nothing is left keyed then).
    bool keyPtt();
    // Releases every line that is keyed, whatever the settings say now.
    void releasePtt();
    void closeCommPhone();

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    platform::SettingBoxes* boxes_ = nullptr;
    std::unique_ptr<platform::SerialPort> commPhone_;
    std::unique_ptr<platform::ParallelPort> lpt_;
    std::optional<platform::SerialKeyingLine::Line> keyedSerial_;
    bool keyedParallel_ = false;
};

} // namespace keying
