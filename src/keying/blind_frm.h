#pragma once
// "Voice Navigation Settings": how much the program speaks to an operator who
// navigates by ear (Off, the call field only, or every entry field), and the
// player of the spoken prompts that the main window asks for.

#include "keying/voice_navigation.h"
#include "platform/forms.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace logbook {
class MainWindow;
}

namespace keying {

class BlindFrm : public QDialog {
    Q_OBJECT
public:
    // Loads the window hidden: fitted to the screen, naming the working
    // folder, with the option of the current level selected, which speaks
    // that option's prompt.
    explicit BlindFrm(logbook::MainWindow& main);

    // Starts the prompt `name` and returns while it plays; a prompt still
    // playing is cut off. Nothing is reported: a missing prompt is not heard.
    void BlindKeyPhone(const QString& name) { voice_.BlindKeyPhone(name); }
    // True while a prompt plays (the playback control's mode is 526).
    bool playing() const { return voice_.isPlaying(); }
    WavePlayerControl& MMControl1() { return voice_.MMControl1; }

    void Option1_Click(); // Off
    void Option2_Click(); // Call Only
    void Option3_Click(); // All Data Fields
    // Done: the level of the selected option, saved with the preferences.
    void Command1_Click();

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label7 = nullptr;

private:
    void Form_Load();

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    VoiceNavigation voice_;
};

} // namespace keying
