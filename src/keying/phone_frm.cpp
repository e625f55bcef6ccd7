#include "keying/phone_frm.h"

#include "keying/keying_ports.h"
#include "keying/keying_state.h"
#include "log/entry_row.h"
#include "log/main_window.h"
#include "platform/events.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/parallel_port.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "platform/serial_port.h"
#include "platform/setting_boxes.h"
#include "platform/timer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <climits>
#include <cmath>

namespace keying {

namespace {

constexpr double kPhoneFrmWidth = 9480, kPhoneFrmHeight = 6690;
// Push-to-talk is released within one tick after the sound has ended.
constexpr int kEndOfPlaybackMs = 40;
// The loop box takes repeats up to, not including, a minute.
constexpr double kLongestPhoneRepeatSeconds = 60;

enum PttLineChoice { kRts = 0, kDtr = 1, kParallel = 2 };

// The three columns of three keys: F1 to F3 on the left, F4 to F6 in the
// middle, F7 to F9 on the right.
constexpr double kColumnLeft[3] = {120, 3240, 6360};
constexpr double kPhoneRowTop[3] = {2700, 3180, 3660};
constexpr double kRowHeight = 285;

std::vector<platform::ControlSpec> phoneFrmDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(
        label(QStringLiteral("Label11"), QStringLiteral("Setup:")).at(120, 120, 1200, 255).font(0, true));
    t.push_back(label(QStringLiteral("Label12"),
        QStringLiteral("Record each message with your system's sound recorder as a wave file.  Connect the "
                       "sound card's line output to the "
                       "transceiver's audio input and raise the level gradually from the lowest setting."))
                    .at(120, 360, 5760, 615)
                    .wrap()
                    .condensed());
    t.push_back(label(QStringLiteral("Label13"),
        QStringLiteral("When playing the wave file, you can key your transmitter manually, use VOX, or an "
                       "interface connected to your PC's serial or parallel (printer) port.  To use the "
                       "serial port, please enter the valid comm setting (or 0 for none) and select whether "
                       "you want to use the RTS or DTR line to key your radio."))
                    .at(120, 1020, 5760, 855)
                    .wrap()
                    .condensed());
    t.push_back(label(QStringLiteral("Label14"), QStringLiteral("Caution, RF feedback can damage your PC!"))
                    .at(120, 1980, 5760, 255)
                    .font(0, true)
                    .colors(QColor(192, 0, 0)));

    t.push_back(
        label(QStringLiteral("Label15"), QStringLiteral("Comm Port (0 = none)")).at(6120, 135, 1800, 255));
    t.push_back(textBox(QStringLiteral("Text10")).at(8040, 120, 600, 285).tab(10));
    t.push_back(label(QStringLiteral("Label16"), QStringLiteral("LPT Address")).at(6120, 495, 1800, 255));
    t.push_back(textBox(QStringLiteral("Text11")).at(8040, 480, 900, 285).tab(11));
    t.push_back(
        frame(QStringLiteral("Frame1"), QStringLiteral("Push-to-talk line")).at(6120, 900, 3240, 615));
    t.push_back(optionButton(QStringLiteral("Option1"), QStringLiteral("RTS"))
                    .at(120, 270, 900, 255)
                    .in(QStringLiteral("Frame1"))
                    .tab(12));
    t.push_back(optionButton(QStringLiteral("Option2"), QStringLiteral("DTR"))
                    .at(1140, 270, 900, 255)
                    .in(QStringLiteral("Frame1")));
    t.push_back(optionButton(QStringLiteral("Option3"), QStringLiteral("Parallel"))
                    .at(2100, 270, 1020, 255)
                    .in(QStringLiteral("Frame1")));

    t.push_back(label(QStringLiteral("Label17"), QStringLiteral("Loop (Sec)"))
                    .at(2520, 2430, 720, 210)
                    .font(6.75)
                    .align(Qt::AlignCenter));
    for (int k = 0; k < 9; ++k) {
        const double left = kColumnLeft[k / 3];
        const double top = kPhoneRowTop[k % 3];
        t.push_back(labelAt(QStringLiteral("Label1"), k, QStringLiteral("F%1").arg(k + 1))
                        .at(left, top + 15, 330, 255)
                        .font(0, true));
        t.push_back(
            textBox(QStringLiteral("Text%1").arg(k + 1)).at(left + 330, top, 1560, kRowHeight).tab(k));
        t.push_back(button(QStringLiteral("Command%1").arg(k + 2), QStringLiteral("Browse"))
                        .at(left + 1950, top, 660, kRowHeight));
        if (k == 0)
            t.push_back(textBox(QStringLiteral("txtPHLoop")).at(left + 2670, top, 390, kRowHeight).tab(9));
    }

    t.push_back(
        label(QStringLiteral("Label18"), QStringLiteral("To Use:")).at(120, 4200, 1200, 255).font(0, true));
    t.push_back(label(QStringLiteral("Label19"),
        QStringLiteral("From the main form click Settings, Transmit, Select Mode, Phone."))
                    .at(120, 4440, 9240, 255));
    t.push_back(label(QStringLiteral("Label20"),
        QStringLiteral(
            "Each wave file corresponds to a function key.  Select the wave file you would like to "
            "associate with the function key. From the main logging page, key your transmitter and "
            "press the appropriate function key each time you wish to play a wave file."))
                    .at(120, 4740, 9240, 615)
                    .wrap());

    t.push_back(button(QStringLiteral("Command11"), QStringLiteral("Test")).at(120, 5640, 1215, 375).tab(13));
    t.push_back(
        label(QStringLiteral("Label21"), QStringLiteral("Plays F1 Command")).at(1440, 5700, 1800, 255));
    t.push_back(
        button(QStringLiteral("Command12"), QStringLiteral("Stop")).at(3360, 5640, 1215, 375).hidden());
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Done")).at(8040, 5640, 1215, 375).tab(14));
    t.push_back(other(QStringLiteral("MMControl1")));
    t.push_back(other(QStringLiteral("cdbFile")));
    t.push_back(other(QStringLiteral("SysInfo1")));
    return t;
}

std::optional<double> numberIn(const QLineEdit* box)
{
    return platform::parseNumber(box->text());
}

} // namespace

PhoneFrm::PhoneFrm(logbook::MainWindow& main)
    : platform::SettingsWindow(main.widget())
    , main_(main)
    , commPhone_(platform::makeSerialPort())
    , lpt_(platform::makeParallelPort())
{
    resize(platform::twipsToPixels(kPhoneFrmWidth), platform::twipsToPixels(kPhoneFrmHeight));
    platform::buildWindow(
        this, design_, QStringLiteral("PhoneFrm"), QStringLiteral("Phone Wave Selections"), phoneFrmDesign());
    bindControls();

    Timer1 = platform::makeTimer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(kEndOfPlaybackMs);
    connect(Timer1, &platform::Timer::timeout, this, &PhoneFrm::Timer1_Timer);
    tmrRepeat = platform::makeTimer(this, QStringLiteral("tmrRepeat"));
    connect(tmrRepeat, &platform::Timer::timeout, this, &PhoneFrm::tmrRepeat_Timer);

    // A port that goes away takes its push-to-talk line with it.
    connect(commPhone_.get(), &platform::SerialPort::failed, this, [this] { keyedSerial_.reset(); });
    main_.keyerPorts().setCloser(logbook::KeyerPort::CommPhone, [this] { closeCommPhone(); });
    // However the program ends, push-to-talk goes up before it does.
    platform::addEndStep(this, [this] { releasePtt(); });

    applySettings(voiceKeyerSettings());
    // What "wave2.txt" brought is what a refused value gives way to; what
    // cannot work is told once, here.
    boxes_->takeAll();
    boxes_->tellLoaded(QStringLiteral("The voice keyer settings saved in wave2.txt"));
    platform::FitToWorkArea(design_);
}

PhoneFrm::~PhoneFrm()
{
    // Boxes that lose the focus as the window goes are not left by the
    // operator.
    delete boxes_;
    boxes_ = nullptr;
    platform::removeEndStep(this);
    main_.keyerPorts().clearCloser(logbook::KeyerPort::CommPhone);
    Timer1->setEnabled(false);
    tmrRepeat->setEnabled(false);
    MMControl1.Command(QStringLiteral("Close"));
    releasePtt();
    commPhone_->close();
}

void PhoneFrm::bindControls()
{
    for (int k = 0; k < 9; ++k) {
        Text[size_t(k)] = design_.get<QLineEdit>(QStringLiteral("Text%1").arg(k + 1));
        connect(design_.get<QPushButton>(QStringLiteral("Command%1").arg(k + 2)), &QPushButton::clicked, this,
            [this, k] { Browse_Click(k + 1); });
    }
    Text10 = design_.get<QLineEdit>(QStringLiteral("Text10"));
    Text11 = design_.get<QLineEdit>(QStringLiteral("Text11"));
    txtPHLoop = design_.get<QLineEdit>(QStringLiteral("txtPHLoop"));
    Option1 = design_.get<QRadioButton>(QStringLiteral("Option1"));
    Option2 = design_.get<QRadioButton>(QStringLiteral("Option2"));
    Option3 = design_.get<QRadioButton>(QStringLiteral("Option3"));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    Command11 = design_.get<QPushButton>(QStringLiteral("Command11"));
    Command12 = design_.get<QPushButton>(QStringLiteral("Command12"));
    connect(Command1, &QPushButton::clicked, this, &PhoneFrm::Command1_Click);
    connect(Command11, &QPushButton::clicked, this, &PhoneFrm::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &PhoneFrm::Command12_Click);

    // The boxes' own filters, not a window-wide preview: the window is often
    // loaded in the middle of a key of the main window, and a preview
    // installed then would see that key once more.
    for (QLineEdit* box : {Text10, Text11, txtPHLoop})
        box->installEventFilter(this);
    watchSettingBoxes();
}

void PhoneFrm::watchSettingBoxes()
{
    boxes_ = new platform::SettingBoxes(this);
    // Nothing typed is no port, and no repeat. A port or repeat passed
    // over unchanged is left alone: push-to-talk's port opens with the first
    // message that keys it, or as he leaves the box with a port he typed,
    // and the repeat the file brought is already the timer's.
    boxes_->watch(Text10, portBoxJudge(QStringLiteral("Comm Port")), [this](bool typed) {
        if (typed)
            Text10_LostFocus();
    });
    boxes_->watch(Text11, parallelAddressBoxJudge(QStringLiteral("LPT Address")));
    boxes_->watch(txtPHLoop, repeatBoxJudge(kLongestPhoneRepeatSeconds), [this](bool typed) {
        if (typed)
            txtPHLoop_LostFocus();
    });
}

bool PhoneFrm::filterKey(QLineEdit* box, QKeyEvent* e)
{
    int ascii = platform::keyAscii(e);
    if (ascii == 0)
        return false;
    if (box == Text11) {
        if (ascii == '"')
            return true;
        const int typed = ascii;
        logbook::Capital(ascii);
        if (ascii != typed) {
            box->insert(QString(QChar(ascii)));
            return true;
        }
        return false;
    }
    if (box == txtPHLoop) {
        const bool digit = ascii >= '0' && ascii <= '9';
        return !digit && ascii != '.' && ascii != platform::key::Back;
    }
    return false;
}

bool PhoneFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
    // Leaving the boxes is the setting boxes' (watchSettingBoxes).
    if (event->type() == QEvent::FocusIn && watched == Text10)
        Text10->selectAll();
    return QDialog::eventFilter(watched, event);
}

void PhoneFrm::applySettings(const VoiceKeyerSettings& s)
{
    for (size_t k = 0; k < Text.size(); ++k)
        Text[k]->setText(s.Text[k]);
    Text10->setText(s.Text10);
    QRadioButton* options[] = {Option1, Option2, Option3};
    if (s.PttLine >= 0 && s.PttLine <= 2)
        options[s.PttLine]->setChecked(true);
    txtPHLoop->setText(s.txtPHLoop);
    tmrRepeat->setInterval(s.tmrRepeatInterval);
    Text11->setText(s.Text11);
}

VoiceKeyerSettings PhoneFrm::settings() const
{
    VoiceKeyerSettings s;
    for (size_t k = 0; k < Text.size(); ++k)
        s.Text[k] = Text[k]->text();
    s.Text10 = Text10->text();
    s.PttLine = pttLine();
    s.txtPHLoop = txtPHLoop->text();
    s.tmrRepeatInterval = tmrRepeat->interval();
    s.Text11 = Text11->text();
    s.loaded = true;
    return s;
}

int PhoneFrm::pttLine() const
{
    if (Option2->isChecked())
        return kDtr;
    if (Option3->isChecked())
        return kParallel;
    return kRts;
}

// ---- playing a message ---------------------------------------------------------

void PhoneFrm::FKeyPhone(int& KeyCode)
{
    if (KeyCode < platform::key::F1 || KeyCode > platform::key::F9)
        return;
    // Ends at once a message that is still playing; its push-to-talk stays
    // keyed for the next one, or is released by the next tick.
    MMControl1.Command(QStringLiteral("Close"));
    if (KeyCode == platform::key::F1) {
        const std::optional<double> loop = numberIn(txtPHLoop);
        if (!loop)
            return;
        if (*loop > 0)
            cwSendState().PhoneRepeat = 1;
    }
    const QString file = Text[size_t(KeyCode - platform::key::F1)]->text();
    if (file.trimmed().isEmpty())
        return;
    const bool keyed = keyPtt();
    if (!keyed || !MMControl1.play(file)) {
        // Nothing sounds: the transmitter must not stay on the air, and no
        // repeat follows a message that could not be played.
        Timer1->setEnabled(false);
        releasePtt();
        // A wave file that is missing or unreadable is told, or the
        // operator would wait for a message that never goes out.
        if (keyed) {
            platform::prompts().messageBox(QStringLiteral("The wave file of F%1 cannot be played:\n%2")
                                               .arg(KeyCode - platform::key::F1 + 1)
                                               .arg(file),
                QStringLiteral("Wave file not played."), platform::MsgButtons::OK,
                platform::MsgIcon::Exclamation);
        }
        return;
    }
    Timer1->setEnabled(true);
}

bool PhoneFrm::keyPtt()
{
    const std::optional<double> port = numberIn(Text10);
    if (!port)
        return false;
    const int line = pttLine();
    if (*port > 0) {
        if (!commPhone_->isOpen())
            PhoneSetup();
        // A port that could not be opened keys nothing; the message still
        // plays, for VOX or keying by hand.
        if (commPhone_->isOpen()) {
            const auto which
                = line == kDtr ? platform::SerialKeyingLine::Dtr : platform::SerialKeyingLine::Rts;
            // The line of the message before, when the option was changed
            // meanwhile, goes up first: only one is watched.
            if (keyedSerial_ && *keyedSerial_ != which)
                (void)platform::SerialKeyingLine(*commPhone_, *keyedSerial_).setKeyDown(false);
            platform::SerialKeyingLine ptt(*commPhone_, which);
            keyedSerial_ = which;
            if (!ptt.setKeyDown(true))
                return false;
        }
    }
    if (line == kParallel) {
        const std::optional<int> base = parallelBaseAddress(Text11->text());
        if (!base)
            return false;
        // Held while push-to-talk is keyed; the CW keyer takes the port only
        // for a character at a time.
        if (!lpt_->isOpen() && !lpt_->open(*base))
            return false;
        keyedParallel_ = true;
        platform::ParallelKeyingLine ptt(*lpt_);
        if (!ptt.setKeyDown(true))
            return false;
    }
    return true;
}

void PhoneFrm::releasePtt()
{
    if (keyedSerial_) {
        platform::SerialKeyingLine ptt(*commPhone_, *keyedSerial_);
        (void)ptt.setKeyDown(false);
        keyedSerial_.reset();
    }
    if (keyedParallel_) {
        platform::ParallelKeyingLine ptt(*lpt_);
        (void)ptt.setKeyDown(false);
        lpt_->close();
        keyedParallel_ = false;
    }
}

void PhoneFrm::Timer1_Timer()
{
    if (MMControl1.Mode() == WavePlayerControl::kModePlaying)
        return;
    Timer1->setEnabled(false);
    // The lines that were keyed, even when the boxes name others by now.
    releasePtt();
    if (cwSendState().PhoneRepeat == 1)
        tmrRepeat->setEnabled(true);
}

void PhoneFrm::tmrRepeat_Timer()
{
    tmrRepeat->setEnabled(false);
    int key = platform::key::F1;
    FKeyPhone(key);
}

// ---- the port --------------------------------------------------------------------

void PhoneFrm::PhoneSetup()
{
    const std::optional<double> port = numberIn(Text10);
    if (port && *port <= 0)
        return;
    if (port && *port < double(INT_MAX)) {
        logbook::KeyerPorts& ports = main_.keyerPorts();
        ports.close(logbook::KeyerPort::WinKey);
        ports.close(logbook::KeyerPort::Comm);
        closeCommPhone();
        // Halves go to the even neighbour.
        const int number = int(std::nearbyint(*port));
        commPhone_->setDtr(false);
        commPhone_->setRts(false);
        if (commPhone_->open(number, kKeyingPortSettings))
            return;
    }
    platform::Prompts& prompts = platform::prompts();
    prompts.beep();
    prompts.messageBox(
        QStringLiteral("The port you have selected for Phone keying is invalid.  Please select "
                       "another or enter 0 for none."),
        QStringLiteral("Invalid port."), platform::MsgButtons::OK, platform::MsgIcon::Information);
    if (!isVisible())
        main_.showWindowModal(objectName());
}

void PhoneFrm::closeCommPhone()
{
    // Closing drops both lines: whatever was keyed on it is released.
    keyedSerial_.reset();
    if (commPhone_->isOpen())
        commPhone_->close();
}

// ---- the window's controls ---------------------------------------------------------

void PhoneFrm::Command1_Click()
{
    // Nothing that cannot work is stored: a value refused on the way to
    // Done, or one the file brought, keeps the window open with the value
    // the operator sees.
    if (!boxes_->allUsable())
        return;
    hide();
    // The settings stay in the window for this session even when they cannot
    // be stored.
    if (!saveVoiceKeyerSettings(settings()))
        platform::reportUnwritten(
            QStringLiteral("The voice keyer settings could not be saved in \"wave2.txt\"."));
}

void PhoneFrm::Browse_Click(int key)
{
    const QString path = platform::prompts().openFileName(QString(), QString(), QStringLiteral("(*.wav)"));
    if (path.isEmpty()) {
        platform::prompts().beep();
        return;
    }
    Text[size_t(key - 1)]->setText(path);
    Command1->setFocus();
}

void PhoneFrm::Command11_Click()
{
    // Enter takes Test while the focus stays in a box: what is typed there
    // is judged before a message is keyed with it.
    if (!boxes_->finishEditing())
        return;
    int key = platform::key::F1;
    FKeyPhone(key);
    if (isVisible())
        Command1->setFocus();
    if (cwSendState().PhoneRepeat == 1)
        Command12->setVisible(true);
}

void PhoneFrm::Command12_Click()
{
    cwSendState().PhoneRepeat = 0;
    tmrRepeat->setEnabled(false);
    Command12->setVisible(false);
}

void PhoneFrm::Text10_LostFocus()
{
    zeroUnlessNumber(Text10);
    PhoneSetup();
}

void PhoneFrm::txtPHLoop_LostFocus()
{
    const std::optional<double> seconds = numberIn(txtPHLoop);
    if (seconds && *seconds >= 0 && *seconds < kLongestPhoneRepeatSeconds) {
        tmrRepeat->setInterval(int(std::nearbyint(*seconds * 1000)));
        return;
    }
    txtPHLoop->setText(QStringLiteral("0"));
    tmrRepeat->setInterval(0);
}

void PhoneFrm::setRepeatSeconds(double seconds)
{
    txtPHLoop->setText(platform::formatNumber(seconds));
    txtPHLoop_LostFocus();
}

} // namespace keying
