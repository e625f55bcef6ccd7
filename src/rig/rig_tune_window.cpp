/*
 * Builds the frequency-and-mode dialog from a table of control specs, then sends every frequency
 * through Command1_Click to the main window's ChangeFrequency and every mode to the loaded rig
 * window's ChangeMode. Band and step buttons first rewrite the frequency box and then run Go. The
 * step buttons are enabled only while that box holds a number. A 299 ms timer advances the scan by
 * the checked scan step, wrapping from To back to From, and skips its tick while a rig command
 * runs. Key filtering keeps the three boxes to digits, point, slash and Backspace, and Enter in
 * the frequency box runs Go.
 */
#include "rig/rig_tune_window.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/seqfile.h"
#include "platform/timer.h"
#include "rig/rig_dialog_scaling.h"
#include "rig/rig_poller.h"
#include "rig/rig_windows.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cmath>
#include <limits>

namespace rig {

namespace {

constexpr double kRigTuneWindowWidth = 4905;
constexpr double kRigTuneWindowHeight = 5010;
constexpr int kBandCount = 16;
// Two buttons per kSteps entry, up at the even index and down at the odd one.
constexpr int kStepCount = 10;

struct Band {
    const char* caption;
    const char* mhz;
};
// The frequency text goes into the box as written and is parsed only by Go.
constexpr std::array<Band, kBandCount> kBands
    = {{{"160", "1.9"}, {"80", "3.75"}, {"60", "5.368"}, {"40", "7.15"}, {"30", "10.13"}, {"20", "14.175"},
        {"17", "18.118"}, {"15", "21.225"}, {"12", "24.94"}, {"10", "28.5"}, {"6", "52"}, {"2", "146"},
        {"1.25", "223.5"}, {"70", "435"}, {"33", "915"}, {"23", "1270"}}};

struct Step {
    const char* caption;
    double mhz; // the up button's change
};
// By index / 2; the odd index is the same step down.
constexpr std::array<Step, 5> kSteps
    = {{{"10 Hz", 0.00001}, {"1 MHz", 1}, {"5 KHz", 0.005}, {"1 KHz", 0.001}, {"100 Hz", 0.0001}}};

// name is the option button's object name, which the timer looks up; left is its position inside
// Frame1.
struct ScanStep {
    const char* name;
    const char* caption;
    float mhz;
    double left;
};
constexpr std::array<ScanStep, 5> kScanSteps = {{{"Option5", "2.5 KHz", 0.0025f, 120},
    {"Option1", "500 Hz", 0.0005f, 1080}, {"Option2", "100 Hz", 0.0001f, 2040},
    {"Option3", "30 Hz", 0.00003f, 3000}, {"Option4", "10 Hz", 0.00001f, 3840}}};

struct ModeButton {
    const char* name;
    const char* caption;
    const char* mode;
    double left;
};
constexpr std::array<ModeButton, 6> kModes
    = {{{"cmdCW", "&CW", "CW", 360}, {"cmdUSB", "&USB", "USB", 1080}, {"cmdLSB", "&LSB", "LSB", 1800},
        {"cmdAM", "&AM", "AM", 2520}, {"cmdFM", "&FM", "FM", 3240}, {"cmdRTTY", "&RTTY", "RTTY", 3960}}};

// A copy of the spec made one element of a control array; the constructor then fetches it as
// name_index, such as cmdBand_3.
platform::ControlSpec indexed(platform::ControlSpec spec, int index)
{
    spec.index = index;
    return spec;
}

std::vector<platform::ControlSpec> rigTuneWindowDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    // Eight per row, 600 apart: button 10 sits at left 120 + 600 × 2 = 1320, in the second row at
    // 600.
    for (int i = 0; i < kBandCount; ++i) {
        t.push_back(indexed(button(QStringLiteral("cmdBand"), QLatin1String(kBands[size_t(i)].caption)), i)
                        .at(120 + 600 * (i % 8), i < 8 ? 120 : 600, 495, 375));
    }
    t.push_back(line(QStringLiteral("Line1"), 120, 1080, 4800, 1080));
    for (const ModeButton& m : kModes)
        t.push_back(button(QLatin1String(m.name), QLatin1String(m.caption)).at(m.left, 1200, 615, 375));
    t.push_back(line(QStringLiteral("Line2"), 120, 1680, 4800, 1680));
    t.push_back(
        label(QStringLiteral("Label1"), QStringLiteral("Frequency in MHz:")).at(480, 1800, 1575, 255));
    t.push_back(textBox(QStringLiteral("txtFreq")).at(2040, 1800, 1215, 285).tab(0));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("&Go")).at(3480, 1740, 855, 375).tab(1));
    t.push_back(line(QStringLiteral("Line3"), 120, 2160, 4800, 2160));
    t.push_back(
        label(QStringLiteral("Label2"), QStringLiteral(" UP")).at(0, 2460, 735, 375).font(9.75, true));
    t.push_back(
        label(QStringLiteral("Label3"), QStringLiteral(" Down")).at(0, 2940, 975, 375).font(9.75, true));
    // By kSteps entry, so the 10 Hz pair sits at the right end: button 0 (10 Hz up) at 4080, 2400
    // and button 1 (10 Hz down) at 4080, 2880.
    const std::array<double, 5> stepLefts = {4080, 720, 1560, 2400, 3240};
    for (int i = 0; i < kStepCount; ++i) {
        // They start disabled; txtFreq_Change enables them once the frequency box parses as a
        // number.
        t.push_back(
            indexed(button(QStringLiteral("cmdTune"), QLatin1String(kSteps[size_t(i / 2)].caption)), i)
                .at(stepLefts[size_t(i / 2)], i % 2 == 0 ? 2400 : 2880, 735, 375)
                .disabled());
    }
    t.push_back(line(QStringLiteral("Line4"), 120, 3360, 4800, 3360));
    t.push_back(checkBox(QStringLiteral("chkScan"), QStringLiteral("Scan")).at(240, 3600, 855, 195));
    t.push_back(label(QStringLiteral("Label4"), QStringLiteral("From:")).at(1200, 3600, 480, 255));
    t.push_back(textBox(QStringLiteral("txtFrom")).at(1680, 3600, 735, 285));
    t.push_back(label(QStringLiteral("Label5"), QStringLiteral("To:")).at(2640, 3600, 435, 255));
    t.push_back(textBox(QStringLiteral("txtTo")).at(3240, 3600, 735, 285));
    t.push_back(frame(QStringLiteral("Frame1"), QStringLiteral("Scan Steps")).at(120, 3960, 4695, 495));
    for (const ScanStep& s : kScanSteps) {
        t.push_back(optionButton(QLatin1String(s.name), QLatin1String(s.caption))
                        // No wider than the step to the next option, which
                        // is narrower before the last.
                        .at(s.left, 240, 840, 195)
                        .in(QStringLiteral("Frame1")));
    }
    t.push_back(button(QStringLiteral("cmdDone"), QStringLiteral("&Done")).at(2040, 4560, 735, 375).tab(2));
    return t;
}

// Nothing when the text is not a number; every box is read through this or through single.
std::optional<double> numeric(const QString& text)
{
    return platform::parseNumber(text);
}

// A number of the box as a single-precision value; nothing when it is none
// or lies beyond what one can hold.
std::optional<float> single(const QString& text)
{
    const std::optional<double> v = numeric(text);
    // 1e39, for example, parses as a double but is beyond float, so Go and the scan treat it like
    // text that is no number.
    if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*v);
}

} // namespace

double tuneStep(int index)
{
    // Index 3 reads kSteps[1], 1 MHz, and being odd gives -1.
    const double step = kSteps[size_t(index / 2)].mhz;
    return index % 2 == 0 ? step : -step;
}

QString bandFrequency(int index)
{
    return QLatin1String(kBands[size_t(index)].mhz);
}

QString scanText(float mhz)
{
    QString text = QString::number(double(mhz), 'f', 5);
    // Only zeros are chopped, so a whole number keeps its point: 54 gives 54.00000 and then 54.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // A lone leading zero goes: 0.5 shows as .5 and -0.5 as -.5.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

float scanNext(float frequency, float step, float from, float to)
{
    const float next = frequency + step;
    // A sum equal to to is kept and only one past it wraps: from 1.8 to 54 at 10 Hz, the step past
    // 54 goes back to 1.8.
    return next > to ? from : next;
}

frmRigTune::frmRigTune(logbook::MainWindow& main)
    : platform::SettingsWindow(main.widget(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , main_(main)
{
    platform::buildWindow(this, design_, QStringLiteral("frmRigTune"),
        QStringLiteral(" Change Frequency and Mode (Ctrl G (Go))"), rigTuneWindowDesign());
    txtFreq = design_.get<QLineEdit>(QStringLiteral("txtFreq"));
    txtFrom = design_.get<QLineEdit>(QStringLiteral("txtFrom"));
    txtTo = design_.get<QLineEdit>(QStringLiteral("txtTo"));
    chkScan = design_.get<QCheckBox>(QStringLiteral("chkScan"));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    cmdDone = design_.get<QPushButton>(QStringLiteral("cmdDone"));
    // Scan defaults: 1.8 to 54 MHz at 10 Hz (Option4), which is also the step the timer falls back
    // to.
    txtFrom->setText(QStringLiteral("1.8"));
    txtTo->setText(QStringLiteral("54"));
    design_.get<QRadioButton>(QStringLiteral("Option4"))->setChecked(true);

    for (int i = 0; i < kBandCount; ++i) {
        connect(design_.get<QPushButton>(QStringLiteral("cmdBand_%1").arg(i)), &QPushButton::clicked, this,
            [this, i] { cmdBand_Click(i); });
    }
    for (int i = 0; i < kStepCount; ++i) {
        connect(design_.get<QPushButton>(QStringLiteral("cmdTune_%1").arg(i)), &QPushButton::clicked, this,
            [this, i] { cmdTune_Click(i); });
    }
    for (const ModeButton& m : kModes) {
        connect(design_.get<QPushButton>(QLatin1String(m.name)), &QPushButton::clicked, this,
            [this, mode = QLatin1String(m.mode)] { modeButton_Click(mode); });
    }
    connect(Command1, &QPushButton::clicked, this, &frmRigTune::Command1_Click);
    // Done only hides the dialog; it clears nothing.
    connect(cmdDone, &QPushButton::clicked, this, &QDialog::hide);
    // The box's Click runs whoever ticks or clears it, the program included.
    connect(chkScan, &QCheckBox::toggled, this, &frmRigTune::chkScan_Click);
    // textChanged fires on the program's setText too, so band, step and scan changes also update
    // the step buttons.
    connect(txtFreq, &QLineEdit::textChanged, this, &frmRigTune::txtFreq_Change);

    auto* keys = new platform::KeyPreview(this);
    // Any character typed anywhere in the window stops a running scan.
    keys->setFormKeyPress([this](int&) {
        if (chkScan->isChecked())
            chkScan->setChecked(false);
    });
    // Enter in the frequency box runs Go; in From and To it is only swallowed.
    keys->setKeyPress(txtFreq, [this](int& k) { filterKeyPress(k, true); });
    keys->setKeyPress(txtFrom, [this](int& k) { filterKeyPress(k, false); });
    keys->setKeyPress(txtTo, [this](int& k) { filterKeyPress(k, false); });

    Timer1_ = platform::makeTimer(this, QStringLiteral("Timer1"));
    Timer1_->setInterval(299);
    connect(Timer1_, &platform::Timer::timeout, this, &frmRigTune::Timer1_Timer);
    Form_Load();
    // Started after Form_Load and never stopped here; each tick returns at once while Scan is
    // clear.
    Timer1_->setEnabled(true);
    txtFreq->setFocus();
}

void frmRigTune::Form_Load()
{
    // The window's own font follows the main window's, grown by the width.
    const double widthFactor = platform::screen().sizeTwips().width() / platform::kDesignWidth;
    scaleRigDialog(design_, kRigTuneWindowWidth, kRigTuneWindowHeight,
        main_.design().window().fontSize() * widthFactor, false);
}

void frmRigTune::filterKeyPress(int& keyAscii, bool enterRunsGo)
{
    if (keyAscii == platform::key::Return) {
        keyAscii = 0;
        if (enterRunsGo) {
            Command1_Click();
            txtFreq->setFocus();
            txtFreq->end(false);
        }
        return;
    }
    // Digits, the point and the slash, and Backspace.
    if (keyAscii != platform::key::Back && (keyAscii < 46 || keyAscii > 57))
        keyAscii = 0;
}

// Nothing happens when the box holds no float-sized number or the rig type is None; otherwise the
// main window gets the single-precision value.
void frmRigTune::Command1_Click()
{
    const std::optional<float> f = single(txtFreq->text());
    if (!f)
        return;
    if (logbook::preferences().RigType == QLatin1String("None"))
        return;
    main_.ChangeFrequency(*f);
}

void frmRigTune::cmdBand_Click(int index)
{
    // Setting the text also runs txtFreq_Change, so the step buttons are enabled before Go.
    txtFreq->setText(bandFrequency(index));
    Command1_Click();
}

void frmRigTune::cmdTune_Click(int index)
{
    // Read as a double here, unlike Go: 14.175 with button 4 (5 KHz up) gives 14.18 before Go
    // reads it back as a float.
    const std::optional<double> f = numeric(txtFreq->text());
    if (!f)
        return;
    txtFreq->setText(platform::formatNumber(*f + tuneStep(index), 15));
    Command1_Click();
    cmdDone->setFocus();
}

void frmRigTune::modeButton_Click(const QString& mode)
{
    if (auto* rig = qobject_cast<RigControlfrm*>(main_.loadedWindow(QStringLiteral("RigControlfrm")))) {
        QString m = mode;
        rig->ChangeMode(0, m);
    }
    cmdDone->setFocus();
}

void frmRigTune::chkScan_Click()
{
    // Ticking Scan over a box that is no number starts from From; clearing Scan leaves the box as
    // it is.
    if (chkScan->isChecked() && !numeric(txtFreq->text()))
        txtFreq->setText(txtFrom->text());
    Command1->setFocus();
}

void frmRigTune::txtFreq_Change()
{
    const bool enabled = numeric(txtFreq->text()).has_value();
    for (int i = 0; i < kStepCount; ++i)
        design_.get<QPushButton>(QStringLiteral("cmdTune_%1").arg(i))->setEnabled(enabled);
}

bool frmRigTune::tuning() const
{
    auto* rig = qobject_cast<RigControlfrm*>(main_.loadedWindow(QStringLiteral("RigControlfrm")));
    return rig && rig->poller().commandRunning();
}

void frmRigTune::Timer1_Timer()
{
    // A tick that comes while the rig is still being tuned (the last step's
    // pauses, a spot clicked meanwhile) is skipped: it would replace the
    // change under way, and a slow rig would never be tuned at all.
    if (tuning() || !chkScan->isChecked())
        return;
    const std::optional<float> f = single(txtFreq->text());
    const std::optional<float> from = single(txtFrom->text());
    const std::optional<float> to = single(txtTo->text());
    // A box that is not a float-sized number stops this tick only; the scan resumes once it is one
    // again.
    if (!f || !from || !to)
        return;
    // The last checked option wins; with none checked, the 10 Hz step of the last entry is used.
    float step = kScanSteps.back().mhz;
    for (const ScanStep& s : kScanSteps) {
        if (design_.get<QRadioButton>(QLatin1String(s.name))->isChecked())
            step = s.mhz;
    }
    // From 14.2 at 2.5 KHz the box becomes 14.2025 and Go tunes there; the next tick reads that
    // text back.
    txtFreq->setText(scanText(scanNext(*f, step, *from, *to)));
    Command1_Click();
}

} // namespace rig
