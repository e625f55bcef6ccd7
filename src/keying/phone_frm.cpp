#include "keying/phone_frm.h"

#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/keys.h"

#include <QTimer>

namespace keying {

namespace {
constexpr int kF1 = platform::key::F1;
} // namespace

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

} // namespace keying
