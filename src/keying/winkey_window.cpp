#include "keying/winkey_window.h"

#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_ports.h"
#include "keying/keying_state.h"
#include "keying/winkey_checks.h"
#include "keying/winkey_file.h"
#include "keying/winkey_library.h"
#include "log/main_window.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "platform/seqfile.h"
#include "platform/setting_boxes.h"
#include "platform/winkey_device.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace keying {

// A setting box of the device's: the range its value takes, the word when
// one is out of it, and the library call that sends it.
struct WinKeySetting {
    const char* box;
    double lowest, highest;
    const char* refusal;
    void (*send)(uint8_t);
};

namespace {

constexpr double kWinkeyWindowWidth = 7455;
constexpr double kWinkeyWindowHeight = 6090;
// Between the characters handed over, and between two looks at a device
// that cannot take one.
constexpr int kPollMs = 10;
// The highest status at which the device still takes a character.
constexpr int32_t kHighestStatusTaking = 4;

const QString kClosed = QStringLiteral("Closed");
const QString kVersion = QStringLiteral("Version #");

// The keyer-mode and pin options: what each stores, in which byte.
struct WinKeyOption {
    const char* name;
    const char* caption;
    bool pins; // WKPinCfg; else WKMode
    uint8_t value;
};
constexpr std::array<WinKeyOption, 8> kOptions {{
    {"optIambicA", "Iambic A", false, 0x10},
    {"optIambicB", "Iambic B", false, 0x00},
    {"optUltimatic", "Ultimatic", false, 0x20},
    {"optBug", "Bug Keyer", false, 0x30},
    {"optKey5Out3Off", "P5 Key Out, P3 Off", true, 8},
    {"optKey5Off3Out", "P5 Off, P3 Key Out", true, 4},
    {"optTone", "Tone", true, 6},
    {"optPTT", "PTT", true, 5},
}};

// The setting boxes in the order the device gets them: the range each takes,
// the word when a value is out of it, and what sends it (none: lead-in and
// tail, which go together).
constexpr std::array<WinKeySetting, 5> kSettings {{
    {"txtWKWPM", 0, 99, "WPM must be a number from 0 to 99.", wk_wpm},
    {"txtWeight", 0, 99, "Weight must be a number from 0 to 99.", wk_weight},
    {"txtLeadIn", 0, 255, "Lead In must be a number from 0 to 255 (10 ms each).", nullptr},
    {"txtTail", 0, 255, "Tail must be a number from 0 to 255 (10 ms each).", nullptr},
    // A little wider than the 33 to 66 the label gives.
    {"txtRatio", 32, 67, "Ratio must be a number from 32 to 67.", wk_ditdah_ratio},
}};

// The words for what opening the device gave; nothing for a code the label
// has no words for, which leaves it as it was.
std::optional<QString> openStatusText(int32_t status)
{
    switch (status) {
    case 0:
        return QStringLiteral("WK Success!");
    case -1:
        return QStringLiteral("No Echo Response");
    case -2:
        return QStringLiteral("Echo Mismatch");
    case -3:
        return QStringLiteral("No Open Response");
    case -4:
        return QStringLiteral("Com Open Failed");
    case -5:
        return QStringLiteral("Get Com ST Failed");
    case -6:
        return QStringLiteral("Set Com ST Failed");
    case -8:
        return QStringLiteral("WK Already Open");
    case -9:
        return QStringLiteral("WK Not Open");
    default:
        return std::nullopt;
    }
}

std::vector<platform::ControlSpec> winkeyWindowDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(
        label(QStringLiteral("Label1"), QStringLiteral("Settings:")).at(240, 120, 1800, 255).font(0, true));
    // The setting rows: caption, box, and what the box means.
    struct Row {
        const char* label;
        const char* caption;
        const char* box;
        const char* note;
        const char* noteText;
    };
    const std::array<Row, 6> rows {{
        {"Label2", "Com Port:", "txtWKComPort", nullptr, nullptr},
        {"Label3", "WPM:", "txtWKWPM", "Label4", "Up / down arrows from main form change speeds."},
        {"Label5", "Weight:", "txtWeight", "Label6",
            "Proportional amount added or subtracted (50 is standard)."},
        {"Label7", "Lead In:", "txtLeadIn", "Label8", "Lead in time for transmitter (10 ms increments)."},
        {"Label9", "Tail:", "txtTail", "Label10", "Tail time after keying has stopped (10 ms increments)."},
        {"Label11", "Ratio:", "txtRatio", "Label12", "Ratio of dits to dahs (Range: 33 - 66)."},
    }};
    const std::array<const char*, 6> designTexts {"5", "18", "50", "0", "0", "50"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const double top = 480 + 420 * double(i);
        t.push_back(label(QLatin1String(rows[i].label), QLatin1String(rows[i].caption))
                        .at(240, top, 1080, 285)
                        .align(Qt::AlignRight | Qt::AlignVCenter));
        ControlSpec box = textBox(QLatin1String(rows[i].box)).at(1440, top, 615, 285).tab(int(i));
        box.caption = QLatin1String(designTexts[i]);
        t.push_back(box);
        if (rows[i].note)
            t.push_back(
                label(QLatin1String(rows[i].note), QLatin1String(rows[i].noteText)).at(2160, top, 5055, 285));
    }
    t.push_back(frame(QStringLiteral("Frame1"), QStringLiteral("Keyer Mode")).at(240, 3000, 3360, 1320));
    t.push_back(
        frame(QStringLiteral("Frame2"), QStringLiteral("Pin 5 Configuration")).at(3840, 3000, 3375, 1320));
    for (size_t i = 0; i < kOptions.size(); ++i) {
        const WinKeyOption& o = kOptions[i];
        t.push_back(optionButton(QLatin1String(o.name), QLatin1String(o.caption))
                        .at(120, 240 + 255 * double(i % 4), 3000, 255)
                        .in(o.pins ? QStringLiteral("Frame2") : QStringLiteral("Frame1"))
                        .tab(6 + int(i)));
    }
    t.push_back(label(QStringLiteral("Label13"), QStringLiteral("WinKey Status:")).at(240, 4440, 1440, 255));
    t.push_back(label(QStringLiteral("lblOpenStatus"), kClosed).at(1800, 4440, 2400, 255).font(0, true));
    t.push_back(label(QStringLiteral("Label14"), QStringLiteral("WinKey Version:")).at(240, 4800, 1440, 255));
    t.push_back(label(QStringLiteral("lblVersion"), kVersion).at(1800, 4800, 2400, 255).font(0, true));
    const std::array<std::pair<const char*, const char*>, 5> buttons {{
        {"cmdOpenWinkey", "Open"},
        {"cmdCloseWinkey", "Close"},
        {"Command3", "Test"},
        {"cmdStop", "Stop"},
        {"cmdDone", "&Done"},
    }};
    for (size_t i = 0; i < buttons.size(); ++i) {
        t.push_back(button(QLatin1String(buttons[i].first), QLatin1String(buttons[i].second))
                        .at(240 + 1440 * double(i), 5280, 1215, 375)
                        .tab(14 + int(i)));
    }
    return t;
}

} // namespace

frmWinKey::frmWinKey(logbook::MainWindow& main)
    : platform::SettingsWindow(main.widget())
    , main_(main)
{
    // No close box, no minimise or maximise button: "&Done" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(platform::twipsToPixels(kWinkeyWindowWidth), platform::twipsToPixels(kWinkeyWindowHeight));
    platform::buildWindow(
        this, design_, QStringLiteral("frmWinKey"), QStringLiteral(" WinKey Setup"), winkeyWindowDesign());
    bindControls();
    main_.keyerPorts().setCloser(logbook::KeyerPort::WinKey, [this] {
        if (winKeyState().WKOpen > 0)
            cmdCloseWinkey_Click();
    });
    // However the program ends, the device keys nothing more of a message
    // it still holds.
    platform::addEndStep(this, [] { closeDeviceCleared(); });
    Form_Load();
}

frmWinKey::~frmWinKey()
{
    // Boxes that lose the focus as the window goes are not left by the
    // operator.
    delete boxes_;
    boxes_ = nullptr;
    platform::removeEndStep(this);
    main_.keyerPorts().clearCloser(logbook::KeyerPort::WinKey);
    wk_close();
    winKeyState().WKOpen = 0;
}

void frmWinKey::closeDeviceCleared()
{
    if (winKeyState().WKOpen != 0)
        wk_clearbuf();
    wk_close();
    winKeyState().WKOpen = 0;
}

void frmWinKey::bindControls()
{
    txtWKComPort = design_.get<QLineEdit>(QStringLiteral("txtWKComPort"));
    txtWKWPM = design_.get<QLineEdit>(QStringLiteral("txtWKWPM"));
    txtWeight = design_.get<QLineEdit>(QStringLiteral("txtWeight"));
    txtLeadIn = design_.get<QLineEdit>(QStringLiteral("txtLeadIn"));
    txtTail = design_.get<QLineEdit>(QStringLiteral("txtTail"));
    txtRatio = design_.get<QLineEdit>(QStringLiteral("txtRatio"));
    lblOpenStatus = design_.get<QLabel>(QStringLiteral("lblOpenStatus"));
    lblVersion = design_.get<QLabel>(QStringLiteral("lblVersion"));
    cmdDone = design_.get<QPushButton>(QStringLiteral("cmdDone"));

    for (QLineEdit* box : {txtWKComPort, txtWKWPM, txtWeight, txtLeadIn, txtTail, txtRatio})
        box->installEventFilter(this);
    watchSettingBoxes();

    WinKeyState& wk = winKeyState();
    for (const WinKeyOption& o : kOptions) {
        auto* option = design_.get<QRadioButton>(QLatin1String(o.name));
        uint8_t& field = o.pins ? wk.WKPinCfg : wk.WKMode;
        const uint8_t value = o.value;
        connect(option, &QRadioButton::toggled, this, [this, &field, value](bool on) {
            if (on)
                optionClicked(field, value);
        });
    }
    // As designed: Iambic B and Tone.
    design_.get<QRadioButton>(QStringLiteral("optIambicB"))->setChecked(true);
    design_.get<QRadioButton>(QStringLiteral("optTone"))->setChecked(true);

    auto clicked = [this](const char* name, void (frmWinKey::*action)()) {
        connect(design_.get<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this, action);
    };
    clicked("cmdOpenWinkey", &frmWinKey::cmdOpenWinkey_Click);
    clicked("cmdCloseWinkey", &frmWinKey::cmdCloseWinkey_Click);
    clicked("Command3", &frmWinKey::Command3_Click);
    clicked("cmdStop", &frmWinKey::cmdStop_Click);
    clicked("cmdDone", &frmWinKey::cmdDone_Click);
}

bool frmWinKey::eventFilter(QObject* watched, QEvent* event)
{
    // The boxes take digits and Backspace only. (Filtered here rather than
    // by a window-wide key preview: this window is often made while the
    // main window handles a key, and a preview installed then would have
    // the main window's own preview see that key twice.)
    if (event->type() == QEvent::KeyPress) {
        const int ascii = platform::keyAscii(static_cast<QKeyEvent*>(event));
        if (ascii != 0 && ascii != platform::key::Back && (ascii < '0' || ascii > '9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmWinKey::watchSettingBoxes()
{
    boxes_ = new platform::SettingBoxes(this);
    // Each goes to the device as the operator leaves its box with a value
    // he changed and that was taken; lead-in and tail go together. Passed
    // over, a box sends nothing: the device already keys with what the box
    // shows, or with its own setting where the box holds what cannot work.
    for (const WinKeySetting& setting : kSettings) {
        QLineEdit* box = design_.get<QLineEdit>(QLatin1String(setting.box));
        boxes_->watch(
            box,
            [setting](const QString& text) -> std::optional<QString> {
                if (settingByte(text, setting.lowest, setting.highest))
                    return std::nullopt;
                return QLatin1String(setting.refusal);
            },
            [this, &setting](bool typed) {
                if (typed)
                    sendSetting(setting);
            });
    }
    // Nothing typed is no port, shown as 0.
    boxes_->watch(txtWKComPort, portBoxJudge(QStringLiteral("Com Port")), [this](bool typed) {
        if (!typed)
            return;
        zeroUnlessNumber(txtWKComPort);
        takePort();
    });
}

void frmWinKey::takePort()
{
    winKeyState().WKPort = portNumber(txtWKComPort->text());
}

void frmWinKey::Form_Load()
{
    loadValues();
    // What the file and the CW speed brought is what a refused value gives
    // way to; what cannot work is told once, here.
    boxes_->takeAll();
    boxes_->tellLoaded(QStringLiteral("The WinKey settings"));
}

void frmWinKey::loadValues()
{
    const QSizeF screen = platform::screen().sizeTwips();
    platform::ResizeControls(design_, float(screen.width()), float(screen.height()),
        float(platform::kDesignWidth), float(platform::kDesignHeight), 0, 1.0f, QStringLiteral("Arial"));

    WinKeyState& wk = winKeyState();
    wk.WKPinCfg = 6;
    wk.WKMode = 0;
    const QString path = winKeyFilePath();
    QFile file(path);
    if (!path.isEmpty() && file.exists()) {
        WinKeyFileValues v {wk.WKPort, txtWKWPM->text(), txtWeight->text(), txtLeadIn->text(),
            txtTail->text(), txtRatio->text(), wk.WKPinCfg, wk.WKMode};
        // A file that cannot be read to its end gives what it held before
        // the fault; the rest keeps the design's values.
        if (file.open(QIODevice::ReadOnly))
            readWinKeyFile(file.readAll(), v);
        wk.WKPort = v.port;
        txtWKWPM->setText(v.wpm);
        txtWeight->setText(v.weight);
        txtLeadIn->setText(v.leadIn);
        txtTail->setText(v.tail);
        txtRatio->setText(v.ratio);
        wk.WKPinCfg = v.pinCfg;
        wk.WKMode = v.mode;
    }
    followCWSpeed();
    // The port, pins and mode in use, whatever the file held.
    txtWKComPort->setText(QString::number(wk.WKPort));
    selectOptions();
}

void frmWinKey::followCWSpeed()
{
    auto* cw = qobject_cast<CWFrm*>(main_.loadedWindow(QStringLiteral("CWFrm")));
    if (!cw)
        cw = main_.loadWindowAs<CWFrm>(QStringLiteral("CWFrm"));
    if (!cw)
        return;
    // The device keys at the speed of the CW settings, whatever was saved,
    // and is told of each change of it while it is open. The box shows the
    // speed the device keys at, so that opening the device, an option's
    // click or Done never brings back one the CW settings have left behind.
    // A CW speed the device cannot take is never sent: the device keys on
    // at the speed the box shows, and the box keeps it.
    const auto follow = [this](const QString& wpm) {
        const std::optional<uint8_t> speed = deviceSpeed(wpm);
        if (!speed)
            return;
        txtWKWPM->setText(QString::number(*speed));
        // The program put it in: a refusal gives way to it. (The window is
        // modal: the CW speed never changes while he types in a box here.)
        boxes_->takeAll();
    };
    follow(cw->settings().CWSpeed());
    connect(&cw->settings(), &CWSettings::CWSpeedChanged, this, follow);
}

void frmWinKey::selectOptions()
{
    const WinKeyState& wk = winKeyState();
    // Copies: selecting an option stores into these very fields.
    const uint8_t pins = wk.WKPinCfg;
    const uint8_t mode = wk.WKMode;
    for (const WinKeyOption& o : kOptions) {
        if (o.value == (o.pins ? pins : mode))
            design_.get<QRadioButton>(QLatin1String(o.name))->setChecked(true);
    }
}

void frmWinKey::optionClicked(uint8_t& field, uint8_t value)
{
    field = value;
    if (winKeyState().WKOpen > 0)
        ApplyWinKeySettings();
}

void frmWinKey::focusDone()
{
    if (isVisible())
        cmdDone->setFocus();
}

// ---- the setting boxes ---------------------------------------------------------

void frmWinKey::sendSetting(const WinKeySetting& setting)
{
    if (!setting.send) {
        sendLeadTail();
        return;
    }
    const auto* box = design_.get<QLineEdit>(QLatin1String(setting.box));
    // A value that cannot work (one a file brought) sends nothing: the
    // device keeps its setting, and the box the value, until the operator
    // changes it.
    if (const std::optional<uint8_t> value = settingByte(box->text(), setting.lowest, setting.highest))
        setting.send(*value);
}

void frmWinKey::sendLeadTail()
{
    if (const auto both = leadTailBytes(txtLeadIn->text(), txtTail->text()))
        wk_ptt_leadtail(both->first, both->second);
}

void frmWinKey::ApplyWinKeySettings()
{
    // Speed, weight, lead-in with the tail, ratio; the tail's own row would
    // send the pair a second time.
    for (const WinKeySetting& setting : kSettings) {
        if (QLatin1String(setting.box) != QLatin1String("txtTail"))
            sendSetting(setting);
    }
    const WinKeyState& wk = winKeyState();
    wk_pincfg(wk.WKPinCfg);
    wk_setmode(wk.WKMode);
}

// ---- the device ----------------------------------------------------------------

void frmWinKey::cmdOpenWinkey_Click()
{
    // A screen reader presses Open while the focus stays in a box: what is
    // typed there is judged and set up (a port typed there is the one
    // opened) before the device gets the settings.
    if (!boxes_->finishEditing())
        return;
    // One serial port serves one keyer at a time.
    main_.keyerPorts().close(logbook::KeyerPort::CommPhone);
    main_.keyerPorts().close(logbook::KeyerPort::Comm);

    WinKeyState& wk = winKeyState();
    uint8_t version = 0;
    const int32_t status = wk_open(version, wk.WKPort);
    if (version == 0 && status != platform::winkey::kAlreadyOpen) {
        platform::prompts().messageBox(
            QStringLiteral(
                "Unable to establish connection with WinKey on com port %1.  Please check to make sure "
                "that you have specified the correct port and that the Winkey device is properly "
                "connected.")
                .arg(wk.WKPort),
            QStringLiteral("Unable to establish connection with Winkey."), platform::MsgButtons::OK);
    }
    if (const std::optional<QString> text = openStatusText(status))
        lblOpenStatus->setText(*text);
    if (status == platform::winkey::kAlreadyOpen)
        return;
    ApplyWinKeySettings();
    if (version > 0) {
        wk.WKOpen = version;
        lblVersion->setText(QStringLiteral("Version # %1").arg(version));
    }
    focusDone();
}

void frmWinKey::cmdCloseWinkey_Click()
{
    wk_close();
    lblOpenStatus->setText(kClosed);
    lblVersion->setText(kVersion);
    winKeyState().WKOpen = 0;
    focusDone();
}

bool frmWinKey::WKTransmit()
{
    WinKeyState& wk = winKeyState();
    CWBufferText& buffer = cwSendState().CWBuffer;
    if (wk.WKOpen == 0)
        cmdOpenWinkey_Click();
    if (wk.WKOpen == 0) {
        buffer.clear();
        return false;
    }
    platform::Clock& clock = platform::clock();
    while (!buffer.isEmpty()) {
        wk.WKStatus = wk_getstatus();
        const qint64 waitStart = clock.tickMs();
        // Once Stop or Esc has emptied the buffer there is nothing left to
        // wait for.
        while (wk.WKStatus > kHighestStatusTaking && !buffer.isEmpty()) {
            if (clock.tickMs() - waitStart >= kStallMs) {
                // A device that takes nothing any more would keep the
                // sending waiting for ever; what it holds is dropped with
                // the rest of the message.
                wk_clearbuf();
                buffer.clear();
                platform::prompts().messageBox(
                    QStringLiteral(
                        "The WinKey on com port %1 has not taken a character for %2 seconds.  The CW "
                        "message has been cleared.")
                        .arg(wk.WKPort)
                        .arg(kStallMs / 1000),
                    QStringLiteral("WinKey not responding"), platform::MsgButtons::OK);
                return false;
            }
            clock.sleepMs(kPollMs);
            platform::doEvents();
            wk.WKStatus = wk_getstatus();
        }
        // A function key may have replaced the buffer during the wait: the
        // next character is taken only now.
        if (buffer.isEmpty())
            break;
        const uint8_t code = uint8_t(QString(buffer.front()).toLatin1().at(0));
        if (code > 0)
            wk_char(code);
        buffer.remove(0, 1);
        clock.sleepMs(kPollMs);
    }
    return true;
}

void frmWinKey::waitWhileKeying()
{
    WinKeyState& wk = winKeyState();
    const QPointer<frmWinKey> self(this);
    platform::Clock& clock = platform::clock();
    // A key in the main window ends the repeat, and with it this wait.
    while (self && wk.WKOpen != 0 && cwSendState().CWRepeat == 1) {
        wk.WKStatus = wk_getstatus();
        if (wk.WKStatus <= 0)
            return;
        clock.sleepMs(kPollMs);
        platform::doEvents();
    }
}

// ---- the buttons ---------------------------------------------------------------

void frmWinKey::Command3_Click()
{
    CWBufferText& buffer = cwSendState().CWBuffer;
    const bool idle = buffer.isEmpty();
    buffer += QStringLiteral("VVV TEST DE ") + logbook::stationInfo().OwnCall;
    if (idle)
        WKTransmit();
    cmdDone->setFocus();
}

void frmWinKey::cmdStop_Click()
{
    wk_clearbuf();
    cwSendState().CWBuffer.clear();
    cmdDone->setFocus();
}

void frmWinKey::cmdDone_Click()
{
    // Nothing that cannot work is stored: a value refused on the way to
    // Done, or one the file brought, keeps the window open with the value
    // the operator sees.
    if (!boxes_->allUsable())
        return;
    const WinKeyState& wk = winKeyState();
    const WinKeyFileValues v {wk.WKPort, txtWKWPM->text(), txtWeight->text(), txtLeadIn->text(),
        txtTail->text(), txtRatio->text(), wk.WKPinCfg, wk.WKMode};
    const QString path = winKeyFilePath();
    const bool saved = !path.isEmpty() && platform::writeFileAtomically(path, writeWinKeyFile(v));
    hide();
    if (!saved) {
        // The settings still work for this run, but would be lost at the
        // next start without a word.
        platform::prompts().messageBox(
            QStringLiteral(
                "The WinKey settings could not be saved to WK.txt.  They stay in use until you exit."),
            QStringLiteral("WinKey settings not saved."), platform::MsgButtons::OK,
            platform::MsgIcon::Exclamation);
    }
}

} // namespace keying
