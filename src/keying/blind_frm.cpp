/*
 * Builds and runs the voice navigation settings dialog. The constructor lays out the controls from
 * a fixed design list, picks out by name the ones it uses, and wires each option's toggle to speak
 * a prompt. Form_Load then selects the stored level, which through those connections speaks at
 * once. Done maps the selected option to VoiceNavLevel (0 Off, 1 Call Only, 2 All Data Fields),
 * hides the dialog and saves the preferences, reporting a save that fails.
 */
#include "keying/blind_frm.h"

#include "log/main_window.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "platform/form_scaling.h"
#include "start/folders.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace keying {

namespace {

// Size of the dialog in the design's units, turned into pixels by twipsToPixels in the
// constructor.
constexpr double kBlindFrmWidth = 6600, kBlindFrmHeight = 4560;

// Every control the dialog has, by name. The constructor fetches Option1 to Option3, Command1 and
// Label7 by these names, so a renamed entry leaves its pointer unmatched.
std::vector<platform::ControlSpec> blindFrmDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("To Enable Voice Navigation:"))
                    .at(240, 120, 6000, 255)
                    .font(0, true));
    t.push_back(label(QStringLiteral("Label2"),
        QStringLiteral(
            "Choose one of the options below.  Select Off to turn the navigation function off, Call to "
            "indicate the Call field only and All Data Fields to provide verbal prompts through all "
            "the data fields."))
                    .at(240, 420, 6120, 855)
                    .wrap());
    t.push_back(frame(QStringLiteral("Frame1"), QStringLiteral("Choose your preferred option:"))
                    .at(240, 1380, 3720, 1335));
    // Option1 and Command1 take the first two tab stops; the other options follow inside Frame1.
    t.push_back(optionButton(QStringLiteral("Option1"), QStringLiteral("Off"))
                    .at(240, 300, 3240, 255)
                    .in(QStringLiteral("Frame1"))
                    .tab(0));
    t.push_back(optionButton(QStringLiteral("Option2"), QStringLiteral("Call Only"))
                    .at(240, 630, 3240, 255)
                    .in(QStringLiteral("Frame1")));
    t.push_back(optionButton(QStringLiteral("Option3"), QStringLiteral("All Data Fields"))
                    .at(240, 960, 3240, 255)
                    .in(QStringLiteral("Frame1")));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Done")).at(4800, 2340, 1215, 375).tab(1));
    t.push_back(label(QStringLiteral("Label3"),
        QStringLiteral(
            "The navigation audio wave files must be added to the working directory of this program."))
                    .at(240, 2880, 6120, 495)
                    .wrap());
    t.push_back(label(QStringLiteral("Label7")).at(240, 3480, 6120, 615).wrap());
    t.push_back(other(QStringLiteral("MMControl1")));
    return t;
}

} // namespace

BlindFrm::BlindFrm(logbook::MainWindow& main)
    : QDialog(main.widget())
    , main_(main)
{
    // Sized before the controls are built from the design.
    resize(platform::twipsToPixels(kBlindFrmWidth), platform::twipsToPixels(kBlindFrmHeight));
    platform::buildWindow(this, design_, QStringLiteral("BlindFrm"),
        QStringLiteral("Voice Navigation Settings"), blindFrmDesign());
    Option1 = design_.get<QRadioButton>(QStringLiteral("Option1"));
    Option2 = design_.get<QRadioButton>(QStringLiteral("Option2"));
    Option3 = design_.get<QRadioButton>(QStringLiteral("Option3"));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    Label7 = design_.get<QLabel>(QStringLiteral("Label7"));
    // Selected by the operator or by the program alike: each option speaks
    // as it becomes the selected one.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option3_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &BlindFrm::Command1_Click);
    // Runs after the connections, so that selecting the stored level already speaks its prompt.
    Form_Load();
}

void BlindFrm::Form_Load()
{
    platform::FitToScreen(design_);
    // Label7 starts empty in the design and is filled here with the working folder.
    Label7->setText(QStringLiteral("Put the audio wave files in this program's working directory: ")
        + start::folders().ProgDir);
    QRadioButton* const options[] = {Option1, Option2, Option3};
    const int level = logbook::preferences().VoiceNavLevel;
    // A stored level outside 0 to 2 leaves every option unselected and nothing spoken.
    if (level >= 0 && level <= 2)
        options[level]->setChecked(true);
}

void BlindFrm::Option1_Click()
{
    BlindKeyPhone(QStringLiteral("NavDis"));
}

void BlindFrm::Option2_Click()
{
    BlindKeyPhone(QStringLiteral("NavEn"));
    // A new prompt cuts off one still playing, so "Call" waits until "NavEn" has finished.
    voice_.waitWhilePlaying();
    BlindKeyPhone(QStringLiteral("Call"));
}

void BlindFrm::Option3_Click()
{
    BlindKeyPhone(QStringLiteral("NavEn"));
}

void BlindFrm::Command1_Click()
{
    logbook::Preferences& p = logbook::preferences();
    // Level 0 stands unless Option2 or Option3 is checked, so Off is also what an unselected set
    // of options saves.
    p.VoiceNavLevel = 0;
    if (Option2->isChecked())
        p.VoiceNavLevel = 1;
    if (Option3->isChecked())
        p.VoiceNavLevel = 2;
    // The dialog is hidden before the preferences are saved and a failure is reported.
    hide();
    // The level holds for this session even when it cannot be stored.
    if (!main_.procedures().SavePref())
        logbook::reportPrefUnsaved(QStringLiteral("voice navigation level"));
}

} // namespace keying
