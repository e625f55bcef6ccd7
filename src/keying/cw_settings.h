#pragma once
// What the operator sets up for CW, held as the CW settings window's controls
// hold it: texts as typed, under the names of the record's fields (the
// control that shows each is named beside it). Setting a value runs the
// change action of its control, whether the operator typed it, a button
// stepped it or the settings file applied it; the window binds its controls
// to the change signals. The keyer reads the values afresh whenever it needs
// them, so an edit takes effect at once, within a message too.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace keying {

// How the keyer times a Morse element.
enum class TimingMode {
    Timer, // `optTimer`: waits on the monotonic clock to each element's end
    Loop, // `optLoop`: counts a calibrated loop
    Sleep, // `OptSleep`: sleeps whole milliseconds
};

class CWSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int kMessages = 11;

    explicit CWSettings(QObject* parent = nullptr);

    // The message of a function key: F1..F9 are indexes 0..8 (`Text1`..
    // `Text9`), F10 is 9 (`Text12`), F11 is 10 (`Text13`).
    const QString& MessageText(int index) const { return messages_.at(size_t(index)); }
    void setMessageText(int index, const QString& text);
    // The message index of a key code: 112..120 F1..F9, 124 F10, 122 F11;
    // nothing for any other key.
    static std::optional<int> messageIndexOfKey(int keyCode);

    // `Text10`: the serial port whose RTS or DTR line keys; "0" for none.
    const QString& CWPort() const { return port_; }
    void setCWPort(const QString& text);

    // `Text11`: words per minute. A change passes a speed of 5 to 99 on to
    // an open WinKey device while it is the keying interface.
    const QString& CWSpeed() const { return speed_; }
    void setCWSpeed(const QString& text);
    // One word per minute faster or slower (`UpDown1_UpClick`,
    // `UpDown1_DownClick`); a speed that is not a number stays as it is.
    void stepCWSpeed(int by);

    // `txtSpace`: units added to (above 0) or taken from (below 0) the space
    // between words. A number below -8 becomes "-8".
    const QString& WordSpace() const { return wordSpace_; }
    void setWordSpace(const QString& text);

    // `Text14`: the parallel port's base address, decimal or "&H" hex.
    const QString& LPTAddress() const { return lptAddress_; }
    void setLPTAddress(const QString& text);

    // `Check1`: show the text still to be sent in the main window.
    bool ShowRemaining() const { return showRemaining_; }
    void setShowRemaining(bool on);

    // `txtCWLoop`: seconds between F1 repeats, 0 for none.
    const QString& RepeatSeconds() const { return repeatSeconds_; }
    void setRepeatSeconds(const QString& text);

    // The keying options "None", "RTS", "DTR", "Printer" and "WinKey":
    // choosing one sets `KeyingType` to 0, 1, 2, 3 or 5. `keyingOption`
    // is the one shown, which a stored `KeyingType` of 4 leaves at "None".
    uint8_t keyingOption() const { return keyingOption_; }
    void selectKeyingOption(uint8_t keyingType);

    // `optTimer`, `optLoop`, `OptSleep`. Choosing Loop enables the loop
    // count's controls, lets the window repaint, measures the loop when it
    // has not been measured, and shows the count; the other two disable
    // those controls.
    TimingMode timingMode() const { return timingMode_; }
    void selectTimingMode(TimingMode mode);
    bool loopControlsEnabled() const { return loopControlsEnabled_; }
    // The mode's caption and settings-store text ("Timer", "Loop", "Sleep").
    static QString timingModeName(TimingMode mode);

    // Passes of the counting loop that last 60 ms; 0 until measured, typed
    // or loaded. `txtLoop` shows it; a number typed there becomes it.
    double LoopsPer60ms() const { return loopsPer60ms_; }
    void setLoopsPer60ms(double loops);
    const QString& txtLoop() const { return txtLoop_; }
    void setTxtLoop(const QString& text);
    // "Speed up CW" and "Slow Down CW": the count shown times 0.9 or
    // 1.111111111111, to a whole number; nothing when it is not a number.
    void cmdLoopFaster_Click();
    void cmdLoopSlower_Click();
    // Measures `LoopsPer60ms` and shows it.
    void CalibrateCWLoop();

signals:
    void MessageTextChanged(int index, const QString& text);
    void CWPortChanged(const QString& text);
    void CWSpeedChanged(const QString& text);
    void WordSpaceChanged(const QString& text);
    void LPTAddressChanged(const QString& text);
    void ShowRemainingChanged(bool on);
    void RepeatSecondsChanged(const QString& text);
    void keyingOptionSelected(uint8_t keyingType);
    void timingModeSelected(TimingMode mode);
    void loopControlsEnabledChanged(bool enabled);
    void txtLoopChanged(const QString& text);

private:
    void scaleLoopCount(double factor);

    std::array<QString, kMessages> messages_ {};
    QString port_ = QStringLiteral("0");
    QString speed_ = QStringLiteral("13");
    QString wordSpace_ = QStringLiteral("0");
    QString lptAddress_ = QStringLiteral("&H378");
    bool showRemaining_ = true;
    QString repeatSeconds_ = QStringLiteral("0");
    uint8_t keyingOption_ = 0;
    TimingMode timingMode_ = TimingMode::Timer;
    bool loopControlsEnabled_ = false;
    double loopsPer60ms_ = 0;
    QString txtLoop_ = QStringLiteral("0");
};

} // namespace keying
