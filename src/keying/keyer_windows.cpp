#include "keying/keyer_windows.h"

#include "keying/cw_keyer.h"
#include "keying/cw_settings.h"
#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/keys.h"
#include "platform/seqfile.h"

#include <QLineEdit>
#include <QTimer>

namespace keying {

namespace {
// About one character at 20 words per minute.
constexpr int kCharacterMs = 60;
constexpr int kF1 = platform::key::F1;
} // namespace

// ---- CWFrm -------------------------------------------------------------------

CWFrm::CWFrm(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("CWFrm"), QStringLiteral("CW String Selections"))
    , main_(main)
    , settings_(new CWSettings(this))
    , keyer_(std::make_unique<CWKeyer>(main, *settings_))
{
    Text11 = new QLineEdit(settings_->CWSpeed(), this);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setGeometry(12, 12, 41, 21);
    connect(Text11, &QLineEdit::textChanged, settings_, &CWSettings::setCWSpeed);
    connect(settings_, &CWSettings::CWSpeedChanged, Text11, [this](const QString& text) {
        if (Text11->text() != text)
            Text11->setText(text);
    });
    // The WinKey window is loaded, not shown, as soon as its option is
    // chosen; the device opens when something is sent to it.
    connect(settings_, &CWSettings::keyingOptionSelected, this, [this](uint8_t type) {
        if (type == kKeyingWinKey)
            main_.loadWindow(QStringLiteral("frmWinKey"));
    });

    tmrRepeat = new QTimer(this);
    tmrRepeat->setObjectName(QStringLiteral("tmrRepeat"));
    tmrRepeat->setSingleShot(true);
    connect(tmrRepeat, &QTimer::timeout, this, [this] {
        int key = kF1;
        FKeyCW(key);
    });
    sender_ = new QTimer(this);
    sender_->setInterval(kCharacterMs);
    connect(sender_, &QTimer::timeout, this, [this] { keyNextCharacter(); });
}

CWFrm::~CWFrm() = default;

void CWFrm::setRepeatSeconds(int seconds)
{
    settings_->setRepeatSeconds(QString::number(seconds));
    tmrRepeat->setInterval(seconds * 1000);
}

void CWFrm::FKeyCW(int& KeyCode)
{
    CWSendState& cw = cwSendState();
    cw.CWBuffer.clear();
    if (cw.KeyingType == kKeyingNone)
        return;
    if (KeyCode == kF1 && platform::parseNumber(settings_->RepeatSeconds()).value_or(0) > 0)
        cw.CWRepeat = 1;
    const std::optional<int> message = CWSettings::messageIndexOfKey(KeyCode);
    if (!message || settings_->MessageText(*message).isEmpty())
        return;
    cw.CWBuffer = settings_->MessageText(*message);
    LoopThroughCWBuffer();
}

void CWFrm::LoopThroughCWBuffer()
{
    CWSendState& cw = cwSendState();
    if (cw.KeyingType == kKeyingWinKey) {
        // The device takes the whole buffer and keys it by itself.
        cw.CWBuffer.clear();
        if (cw.CWRepeat == 1 && tmrRepeat->interval() > 0)
            tmrRepeat->start();
        return;
    }
    cw.CWSending = 1;
    if (!sender_->isActive())
        sender_->start();
}

void CWFrm::keyNextCharacter()
{
    if (held_)
        return;
    CWSendState& cw = cwSendState();
    if (!cw.CWBuffer.isEmpty()) {
        cw.CWBuffer.remove(0, 1);
        return;
    }
    sender_->stop();
    if (cw.CWRepeat == 1 && tmrRepeat->interval() > 0)
        tmrRepeat->start();
    cw.CWSending = 0;
}

void CWFrm::UpDown1_UpClick()
{
    settings_->stepCWSpeed(1);
}

void CWFrm::UpDown1_DownClick()
{
    settings_->stepCWSpeed(-1);
}

void CWFrm::Transmit(QChar ch)
{
    keyer_->Transmit(ch);
}

void CWFrm::CWSetup()
{
    keyer_->CWSetup();
}

void LoadCWFile() { }

// ---- the other keyer windows ---------------------------------------------------

frmCWStrings::frmCWStrings(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmCWStrings"), QStringLiteral("CW Strings"),
        QStringLiteral("Command1"))
{
    auto* preview = new platform::KeyPreview(this);
    preview->setFormKeyDown([&main](int& code, int shift) { main.Form_KeyDown(code, shift); });
    preview->setFormKeyPress([&main](int& ascii) { main.Form_KeyPress(ascii); });
    preview->setFormKeyUp([&main](int& code, int shift) { main.Form_KeyUp(code, shift); });
}

void frmCWStrings::doneClicked()
{
    showMinimized();
}

frmWinKey::frmWinKey(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmWinKey"), QStringLiteral(" WinKey Setup"))
{
}

} // namespace keying
