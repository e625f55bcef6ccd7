#include "keying/cw_window.h"

#include "keying/cw_file.h"
#include "keying/cw_keyer.h"
#include "keying/cw_sending.h"
#include "keying/cw_settings.h"
#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/timer.h"

#include <QLineEdit>

namespace keying {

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

    sender_ = new CWSender(main, *settings_, *keyer_, this);
    tmrRepeat = sender_->tmrRepeat;

    loadCWStoreValues(*settings_);
}

CWFrm::~CWFrm() = default;

void CWFrm::setRepeatSeconds(const QString& seconds)
{
    settings_->setRepeatSeconds(seconds);
    tmrRepeat->setInterval(repeatIntervalMs(seconds).value_or(0));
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

void CWFrm::Transmit(QChar ch)
{
    keyer_->Transmit(ch);
}

void CWFrm::CWSetup()
{
    keyer_->CWSetup();
}

} // namespace keying
