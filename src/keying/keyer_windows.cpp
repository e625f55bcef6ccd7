#include "keying/keyer_windows.h"

#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/keys.h"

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
{
    Text11 = new QLineEdit(QStringLiteral("25"), this);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setGeometry(12, 12, 41, 21);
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

void CWFrm::setRepeatSeconds(int seconds)
{
    repeatSeconds_ = seconds;
    tmrRepeat->setInterval(seconds * 1000);
}

void CWFrm::FKeyCW(int& KeyCode)
{
    CWSendState& cw = cwSendState();
    cw.CWBuffer.clear();
    if (cw.KeyingType == 0)
        return;
    if (KeyCode == kF1 && repeatSeconds_ > 0)
        cw.CWRepeat = 1;
    const auto it = messages_.find(KeyCode);
    if (it == messages_.end() || it->second.isEmpty())
        return;
    cw.CWBuffer = it->second;
    LoopThroughCWBuffer();
}

void CWFrm::LoopThroughCWBuffer()
{
    CWSendState& cw = cwSendState();
    if (cw.KeyingType == 5) {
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

void CWFrm::stepSpeed(int by)
{
    bool ok = false;
    const int wpm = Text11->text().trimmed().toInt(&ok);
    if (ok)
        Text11->setText(QString::number(wpm + by));
}

void CWFrm::UpDown1_UpClick()
{
    stepSpeed(1);
}

void CWFrm::UpDown1_DownClick()
{
    stepSpeed(-1);
}

void LoadCWFile() { }

// ---- PhoneFrm ----------------------------------------------------------------

void WavePlayerControl::Command(const QString& command)
{
    if (command == QLatin1String("Stop") || command == QLatin1String("Close"))
        playing_ = false;
}

PhoneFrm::PhoneFrm(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("PhoneFrm"), QStringLiteral("Phone Wave Selections"))
{
    tmrRepeat = new QTimer(this);
    tmrRepeat->setObjectName(QStringLiteral("tmrRepeat"));
    tmrRepeat->setSingleShot(true);
    connect(tmrRepeat, &QTimer::timeout, this, [this] {
        int key = kF1;
        FKeyPhone(key);
    });
}

void PhoneFrm::setRepeatSeconds(int seconds)
{
    repeatSeconds_ = seconds;
    tmrRepeat->setInterval(seconds * 1000);
}

void PhoneFrm::FKeyPhone(int& KeyCode)
{
    if (KeyCode == kF1 && repeatSeconds_ > 0)
        cwSendState().PhoneRepeat = 1;
}

// ---- the other keyer windows ---------------------------------------------------

BlindFrm::BlindFrm(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("BlindFrm"), QStringLiteral("Voice Navigation Settings"),
        QStringLiteral("Command1"))
{
}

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
