#include "keying/cw_settings.h"

#include "keying/keying_state.h"
#include "keying/morse_keying.h"
#include "keying/winkey_checks.h"
#include "keying/winkey_library.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/quoted_text.h"
#include "platform/seqfile.h"

#include <cmath>

namespace keying {

namespace {

// The main window passes F10 on as 124, the next code after F12.
constexpr int kPassedOnF10 = 124;

// The speed steps and the loop count write numbers back as the operator
// would type them.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// Sets a text field; true when it changed, so that a bound control's echo of
// the same text ends there.
bool assign(QString& field, const QString& text)
{
    if (field == text)
        return false;
    field = text;
    return true;
}

// The same for a field that "cw.txt" keeps between double quotes: a quote
// or a line break in it would end the item early and lose every later item
// at the next start, so whatever is typed, pasted or applied keeps only the
// characters such an item can hold, and the bound box shows that.
bool assignQuoted(QString& field, const QString& text)
{
    QString kept = text;
    kept.removeIf([](QChar c) { return !platform::fitsQuotedItem(c); });
    return assign(field, kept);
}

} // namespace

CWSettings::CWSettings(QObject* parent)
    : QObject(parent)
{
}

std::optional<int> CWSettings::messageIndexOfKey(int keyCode)
{
    if (keyCode >= platform::key::F1 && keyCode <= platform::key::F9)
        return keyCode - platform::key::F1;
    if (keyCode == kPassedOnF10)
        return 9;
    if (keyCode == platform::key::F11)
        return 10;
    return std::nullopt;
}

void CWSettings::setMessageText(int index, const QString& text)
{
    QString& message = messages_.at(size_t(index));
    if (assignQuoted(message, text))
        emit MessageTextChanged(index, message);
}

void CWSettings::setCWPort(const QString& text)
{
    if (assignQuoted(port_, text))
        emit CWPortChanged(port_);
}

void CWSettings::setCWSpeed(const QString& text)
{
    if (!assignQuoted(speed_, text))
        return;
    emit CWSpeedChanged(speed_);
    // The device keeps its own speed, and is told of every change to one it
    // can take while it keys.
    const std::optional<uint8_t> wpm = deviceSpeed(speed_);
    if (wpm && winKeyState().WKOpen > 0 && cwSendState().KeyingType == kKeyingWinKey)
        wk_wpm(*wpm);
}

void CWSettings::stepCWSpeed(int by)
{
    const std::optional<double> wpm = platform::parseNumber(speed_);
    if (wpm)
        setCWSpeed(numberText(*wpm + by));
}

void CWSettings::setWordSpace(const QString& text)
{
    // Below -8 a word space would take more than the whole gap between
    // characters away; -8 already leaves only that gap.
    const std::optional<double> units = platform::parseNumber(text);
    const QString kept = units && *units < -8 ? QStringLiteral("-8") : text;
    if (assignQuoted(wordSpace_, kept))
        emit WordSpaceChanged(wordSpace_);
}

void CWSettings::setLPTAddress(const QString& text)
{
    if (assignQuoted(lptAddress_, text))
        emit LPTAddressChanged(lptAddress_);
}

void CWSettings::setShowRemaining(bool on)
{
    if (showRemaining_ == on)
        return;
    showRemaining_ = on;
    emit ShowRemainingChanged(on);
}

void CWSettings::setRepeatSeconds(const QString& text)
{
    if (assignQuoted(repeatSeconds_, text))
        emit RepeatSecondsChanged(repeatSeconds_);
}

void CWSettings::selectKeyingOption(uint8_t keyingType)
{
    keyingOption_ = keyingType;
    cwSendState().KeyingType = keyingType;
    emit keyingOptionSelected(keyingType);
}

QString CWSettings::timingModeName(TimingMode mode)
{
    switch (mode) {
    case TimingMode::Timer:
        break;
    case TimingMode::Loop:
        return QStringLiteral("Loop");
    case TimingMode::Sleep:
        return QStringLiteral("Sleep");
    }
    return QStringLiteral("Timer");
}

void CWSettings::selectTimingMode(TimingMode mode)
{
    timingMode_ = mode;
    const bool loop = mode == TimingMode::Loop;
    if (loopControlsEnabled_ != loop) {
        loopControlsEnabled_ = loop;
        emit loopControlsEnabledChanged(loop);
    }
    emit timingModeSelected(mode);
    if (!loop)
        return;
    // The measurement holds the thread for a moment: the window shows the
    // enabled controls first.
    platform::doEvents();
    if (loopsPer60ms_ == 0)
        CalibrateCWLoop();
    setTxtLoop(numberText(loopsPer60ms_));
}

void CWSettings::setLoopsPer60ms(double loops)
{
    loopsPer60ms_ = loops;
    setTxtLoop(numberText(loops));
}

void CWSettings::setTxtLoop(const QString& text)
{
    if (!assign(txtLoop_, text))
        return;
    if (const std::optional<double> loops = platform::parseNumber(text))
        loopsPer60ms_ = *loops;
    emit txtLoopChanged(text);
}

void CWSettings::scaleLoopCount(double factor)
{
    if (const std::optional<double> loops = platform::parseNumber(txtLoop_))
        setTxtLoop(numberText(std::nearbyint(*loops * factor)));
}

void CWSettings::cmdLoopFaster_Click()
{
    scaleLoopCount(0.9);
}

void CWSettings::cmdLoopSlower_Click()
{
    // Twelve decimals, not 10/9: 1,200,000 becomes 1,333,333, as operators
    // who tuned their count by these steps found it.
    scaleLoopCount(1.111111111111);
}

void CWSettings::CalibrateCWLoop()
{
    const LoopMeasurement m = measureLoop();
    if (m.elapsedUs <= 0) {
        // No time was seen to pass: the count stands at the passes made,
        // and the Loop option shows it.
        loopsPer60ms_ = m.passes;
        return;
    }
    setLoopsPer60ms(std::nearbyint(m.passes / (double(m.elapsedUs) / 1000.0) * 60.0));
}

} // namespace keying
