#include "keying/cw_window.h"

#include "keying/code_practice.h"
#include "keying/cw_file.h"
#include "keying/cw_keyer.h"
#include "keying/cw_sending.h"
#include "keying/cw_settings.h"
#include "keying/cw_strings_window.h"
#include "keying/keying_ports.h"
#include "keying/keying_state.h"
#include "log/entry_row.h"
#include "log/main_window.h"
#include "platform/close_leads.h"
#include "platform/events.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "platform/quoted_text.h"
#include "platform/seqfile.h"
#include "platform/setting_boxes.h"
#include "platform/showing.h"
#include "platform/time_critical.h"
#include "platform/timer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace keying {

namespace {

// Nearly the whole design screen, so that fitted it nearly fills the work
// area.
constexpr double kCwWindowWidth = 9480;
constexpr double kCwWindowHeight = 7080;
// The repeat seconds the window accepts: under a minute.
constexpr double kLongestRepeatSeconds = 60;

// The keying options and the `KeyingType` each stands for.
struct KeyingOption {
    const char* control;
    uint8_t type;
};
constexpr KeyingOption kKeyingOptions[] = {
    {"Option4", kKeyingNone},
    {"Option1", kKeyingRts},
    {"Option2", kKeyingDtr},
    {"Option3", kKeyingParallel},
    {"Option5", kKeyingWinKey},
};

struct TimingOption {
    const char* control;
    TimingMode mode;
};
constexpr TimingOption kTimingOptions[] = {
    {"optTimer", TimingMode::Timer},
    {"optLoop", TimingMode::Loop},
    {"OptSleep", TimingMode::Sleep},
};

bool isDigit(int ascii)
{
    return ascii >= '0' && ascii <= '9';
}

// The typed keys a number box lets through; control keys (Backspace)
// always pass.
void keepTyped(int& ascii, const char* alsoAllowed)
{
    if (ascii < 32 || isDigit(ascii))
        return;
    for (const char* c = alsoAllowed; *c; ++c) {
        if (ascii == *c)
            return;
    }
    ascii = 0;
}

// A box bound both ways to a text of the settings: what is typed goes in,
// and a change from elsewhere (a step, the file) shows in the box.
template<class Setter, class Signal>
void bindText(QLineEdit* box, CWSettings* s, const QString& now, Setter set, Signal changed)
{
    box->setText(now);
    QObject::connect(box, &QLineEdit::textChanged, s, [s, set](const QString& text) { (s->*set)(text); });
    QObject::connect(s, changed, box, [box](const QString& text) {
        if (box->text() != text)
            box->setText(text);
    });
}

} // namespace

CWFrm::CWFrm(logbook::MainWindow& main)
    : platform::SettingsWindow(main.widget())
    , main_(main)
    , settings_(new CWSettings(this))
    , keyer_(std::make_unique<CWKeyer>(main, *settings_))
{
    // Done is the way out: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(platform::twipsToPixels(kCwWindowWidth), platform::twipsToPixels(kCwWindowHeight));
    platform::buildWindow(
        this, design_, QStringLiteral("CWFrm"), QStringLiteral("CW String Selections"), cwFrmDesignTable());
    keys_ = new platform::KeyPreview(this);

    Text10 = design_.get<QLineEdit>(QStringLiteral("Text10"));
    Text11 = design_.get<QLineEdit>(QStringLiteral("Text11"));
    Text14 = design_.get<QLineEdit>(QStringLiteral("Text14"));
    txtSpace = design_.get<QLineEdit>(QStringLiteral("txtSpace"));
    txtCWLoop = design_.get<QLineEdit>(QStringLiteral("txtCWLoop"));
    txtLoop = design_.get<QLineEdit>(QStringLiteral("txtLoop"));
    Check1 = design_.get<QCheckBox>(QStringLiteral("Check1"));
    cmdConfWinkey = design_.get<QPushButton>(QStringLiteral("cmdConfWinkey"));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    Label23 = design_.get<QLabel>(QStringLiteral("Label23"));
    if (!platform::realTimePriorityAvailable())
        design_.get<QLabel>(QStringLiteral("lblRealTime"))->show();

    bindMessages();
    bindNumberBoxes();
    bindOptions();
    bindButtons();

    sender_ = new CWSender(main, *settings_, *keyer_, this);
    tmrRepeat = sender_->tmrRepeat;
    connect(sender_, &CWSender::messageEnded, Label23, [this] { Label23->setVisible(false); });

    platform::FitToWorkArea(design_);
    loadCWStoreValues(*settings_);
}

CWFrm::~CWFrm()
{
    // Hiding the window as it goes moves the focus out of its boxes: the
    // actions of leaving a box (opening the port among them) must not run
    // on a window half taken down: the boxes are no longer watched.
    delete boxes_;
    boxes_ = nullptr;
    // The sender lets go of the keyer's thread and line before the keyer
    // goes.
    delete sender_;
    sender_ = nullptr;
}

QRadioButton* CWFrm::option(const char* name)
{
    return design_.get<QRadioButton>(QLatin1String(name));
}

void CWFrm::bindMessages()
{
    for (int i = 0; i < CWSettings::kMessages; ++i) {
        QLineEdit* box = messageBox(i);
        box->setText(settings_->MessageText(i));
        // Kept between quotes in cw.txt.
        platform::keepQuotable(box);
        keys_->setKeyPress(box, [](int& ascii) { logbook::Capital(ascii); });
        connect(box, &QLineEdit::textChanged, settings_,
            [this, i](const QString& text) { settings_->setMessageText(i, text); });
    }
    connect(settings_, &CWSettings::MessageTextChanged, this, [this](int index, const QString& text) {
        QLineEdit* box = messageBox(index);
        if (box->text() != text)
            box->setText(text);
    });
}

void CWFrm::bindNumberBoxes()
{
    bindText(Text10, settings_, settings_->CWPort(), &CWSettings::setCWPort, &CWSettings::CWPortChanged);
    bindText(Text11, settings_, settings_->CWSpeed(), &CWSettings::setCWSpeed, &CWSettings::CWSpeedChanged);
    bindText(Text14, settings_, settings_->LPTAddress(), &CWSettings::setLPTAddress,
        &CWSettings::LPTAddressChanged);
    bindText(txtSpace, settings_, settings_->WordSpace(), &CWSettings::setWordSpace,
        &CWSettings::WordSpaceChanged);
    bindText(txtCWLoop, settings_, settings_->RepeatSeconds(), &CWSettings::setRepeatSeconds,
        &CWSettings::RepeatSecondsChanged);
    bindText(txtLoop, settings_, settings_->txtLoop(), &CWSettings::setTxtLoop, &CWSettings::txtLoopChanged);
    for (QLineEdit* box : {Text10, Text11, Text14, txtSpace, txtCWLoop})
        platform::keepQuotable(box);

    keys_->setKeyPress(Text10, [](int& ascii) { keepTyped(ascii, ""); });
    keys_->setKeyPress(Text11, [](int& ascii) { keepTyped(ascii, ""); });
    keys_->setKeyPress(txtSpace, [](int& ascii) { keepTyped(ascii, "-./"); });
    keys_->setKeyPress(txtCWLoop, [](int& ascii) { keepTyped(ascii, "."); });

    platform::onFocus(Text10, [this] { Text10->selectAll(); });
    platform::onFocus(Text11, [this] { Text11->selectAll(); });
    watchSettingBoxes();

    Check1->setChecked(settings_->ShowRemaining());
    connect(Check1, &QCheckBox::toggled, settings_, &CWSettings::setShowRemaining);
    connect(settings_, &CWSettings::ShowRemainingChanged, Check1, &QCheckBox::setChecked);
}

void CWFrm::watchSettingBoxes()
{
    boxes_ = new platform::SettingBoxes(this);
    using Refusal = std::optional<QString>;
    // Nothing typed in the port box is no port. A port passed over
    // unchanged is left alone: the keying port opens when something is
    // keyed, or as he leaves the box with a port he typed.
    boxes_->watch(Text10, portBoxJudge(QStringLiteral("The Serial port")), [this](bool typed) {
        if (!typed)
            return;
        zeroUnlessNumber(Text10);
        CWSetup();
    });
    boxes_->watch(Text14, parallelAddressBoxJudge(QStringLiteral("The Parallel address")));
    // At no speed nothing is keyed at all.
    boxes_->watch(Text11, [](const QString& text) -> Refusal {
        if (const std::optional<double> wpm = platform::parseNumber(text); wpm && *wpm > 0)
            return std::nullopt;
        return QStringLiteral("WPM must be a number above 0.");
    });
    boxes_->watch(txtSpace, [](const QString& text) -> Refusal {
        if (platform::parseNumber(text))
            return std::nullopt;
        return QStringLiteral("Word Space must be a number (0 is standard, -8 is no spacing).");
    });
    // Nothing typed is no repeat. A saved repeat passed over unchanged
    // stays as saved.
    boxes_->watch(txtCWLoop, repeatBoxJudge(kLongestRepeatSeconds), [this](bool typed) {
        if (typed)
            txtCWLoop_LostFocus();
    });
}

void CWFrm::bindOptions()
{
    // An option acts when it becomes the chosen one, however it was chosen:
    // a click, the keyboard, or a screen reader's toggle, which never clicks.
    for (const KeyingOption& o : kKeyingOptions) {
        QRadioButton* button = option(o.control);
        button->setChecked(settings_->keyingOption() == o.type);
        connect(button, &QRadioButton::toggled, settings_, [this, type = o.type](bool on) {
            if (on)
                settings_->selectKeyingOption(type);
        });
    }
    connect(settings_, &CWSettings::keyingOptionSelected, this, [this](uint8_t type) {
        for (const KeyingOption& o : kKeyingOptions) {
            if (o.type != type)
                continue;
            // Only shown: the choice has already run its action.
            const QSignalBlocker shownOnly(option(o.control));
            option(o.control)->setChecked(true);
        }
        // The WinKey window is loaded, not shown, as soon as its option is
        // chosen; the device opens when something is sent to it. Its button
        // stays for the rest of the run.
        if (type == kKeyingWinKey) {
            cmdConfWinkey->setVisible(true);
            main_.loadWindow(QStringLiteral("frmWinKey"));
        }
    });

    for (const TimingOption& o : kTimingOptions) {
        QRadioButton* button = option(o.control);
        button->setChecked(settings_->timingMode() == o.mode);
        connect(button, &QRadioButton::toggled, settings_, [this, mode = o.mode](bool on) {
            if (on)
                settings_->selectTimingMode(mode);
        });
    }
    connect(settings_, &CWSettings::timingModeSelected, this, [this](TimingMode mode) {
        for (const TimingOption& o : kTimingOptions) {
            if (o.mode != mode)
                continue;
            const QSignalBlocker shownOnly(option(o.control));
            option(o.control)->setChecked(true);
        }
    });
    connect(settings_, &CWSettings::loopControlsEnabledChanged, this, [this](bool enabled) {
        for (const char* name : {"lblLoop", "txtLoop", "cmdLoopFaster", "cmdLoopSlower"})
            design_.widget(QLatin1String(name))->setEnabled(enabled);
    });
}

void CWFrm::bindButtons()
{
    const auto clicked = [this](const char* name, auto action) {
        connect(design_.get<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this, action);
    };
    clicked("Command1", [this] { Command1_Click(); });
    clicked("Command2", [this] { UpDown1_UpClick(); });
    clicked("Command3", [this] { UpDown1_DownClick(); });
    clicked("Command4", [this] { Command4_Click(); });
    clicked("Command5", [this] { Command5_Click(); });
    clicked("Command6", [this] { Command6_Click(); });
    clicked("Command7", [this] { Command7_Click(); });
    clicked("cmdConfWinkey", [this] { cmdConfWinkey_Click(); });
    clicked("cmdLoopFaster", [this] {
        settings_->cmdLoopFaster_Click();
        Command1->setFocus();
    });
    clicked("cmdLoopSlower", [this] {
        settings_->cmdLoopSlower_Click();
        Command1->setFocus();
    });
}

void CWFrm::setRepeatSeconds(const QString& seconds)
{
    settings_->setRepeatSeconds(seconds);
    tmrRepeat->setInterval(repeatIntervalMs(seconds).value_or(0));
}

void CWFrm::txtCWLoop_LostFocus()
{
    const std::optional<double> seconds = platform::parseNumber(txtCWLoop->text());
    if (seconds && *seconds >= 0 && *seconds < kLongestRepeatSeconds)
        setRepeatSeconds(txtCWLoop->text());
    else
        setRepeatSeconds(QStringLiteral("0"));
}

void CWFrm::stepWordSpace(int by)
{
    const std::optional<double> units = platform::parseNumber(settings_->WordSpace());
    settings_->setWordSpace(units ? platform::formatNumber(*units + by) : QStringLiteral("0"));
}

void CWFrm::Command5_Click()
{
    stepWordSpace(-1);
}

void CWFrm::Command6_Click()
{
    stepWordSpace(1);
}

void CWFrm::Command4_Click()
{
    // Enter takes Test while the focus stays in a box: what is typed there
    // is judged before anything is keyed with it.
    if (!boxes_->finishEditing())
        return;
    // A serial keying line needs its port: without one the test would key
    // nothing and say nothing.
    const uint8_t type = cwSendState().KeyingType;
    const std::optional<double> port = platform::parseNumber(settings_->CWPort());
    if ((type == kKeyingRts || type == kKeyingDtr) && (!port || *port < 1)) {
        platform::prompts().beep();
        const platform::CloseLeadsTo back(Text10);
        platform::prompts().messageBox(QStringLiteral("Please enter a com port for CW rig interface."),
            QStringLiteral("A com port is required."), platform::MsgButtons::OK);
        return;
    }
    Label23->setVisible(true);
    platform::doEvents();
    int key = platform::key::F9;
    FKeyCW(key);
    // Shown while the message is keyed: hidden when it ends.
    if (cwSendState().CWSending == 0)
        Label23->setVisible(false);
    if (isVisible())
        messageBox(0)->setFocus();
}

void CWFrm::Command7_Click()
{
    platform::showModalFresh<frmCodePractice>(*this);
    cwSendState().CWBuffer.clear();
}

void CWFrm::cmdConfWinkey_Click()
{
    const platform::CloseLeadsTo back(Command1);
    main_.showWindowModal(QStringLiteral("frmWinKey"));
}

void CWFrm::Command1_Click()
{
    // Nothing that cannot work is stored: a value refused on the way to
    // Done, or one the file brought, keeps the window open with the value
    // the operator sees.
    if (!boxes_->allUsable())
        return;
    const CWSaveResult saved = saveCWSettings(*settings_);
    hide();
    if (!saved) {
        // The edits still work for this run, but would be lost at the next
        // start without a word.
        platform::prompts().messageBox(
            QStringLiteral("The CW settings could not be saved to %1.  They stay in use until you exit.")
                .arg(saved.unsavedFile),
            QStringLiteral("CW settings not saved."), platform::MsgButtons::OK,
            platform::MsgIcon::Exclamation);
        return;
    }
    // The keyboard went back to the entry row as the window hid.
    if (cwSendState().KeyingType != kKeyingNone) {
        if (auto* strings = main_.loadWindowAs<frmCWStrings>(QStringLiteral("frmCWStrings")))
            strings->showMinimizedAlone();
    }
}

void CWFrm::settingsLoaded()
{
    boxes_->takeAll();
    boxes_->tellLoaded(QStringLiteral("The CW settings saved in cw.txt"));
}

void CWFrm::FKeyCW(int& KeyCode)
{
    sender_->FKeyCW(KeyCode);
}

void CWFrm::LoopThroughCWBuffer()
{
    sender_->LoopThroughCWBuffer();
}

void CWFrm::UpDown1_UpClick()
{
    settings_->stepCWSpeed(1);
}

void CWFrm::UpDown1_DownClick()
{
    settings_->stepCWSpeed(-1);
}

void CWFrm::CWSetup()
{
    keyer_->CWSetup();
}

} // namespace keying
