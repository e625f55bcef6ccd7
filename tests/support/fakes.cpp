#include "support/fakes.h"

namespace testing {

FakePrompts::FakePrompts()
{
    platform::setPrompts(this);
}
FakePrompts::~FakePrompts()
{
    platform::setPrompts(nullptr);
}

QStringList FakePrompts::messageTexts() const
{
    QStringList out;
    for (const auto& r : records) {
        if (r.kind == PromptRecord::Message)
            out << r.text;
    }
    return out;
}

platform::MsgResult FakePrompts::messageBox(
    const QString& text, const QString& title, platform::MsgButtons buttons, platform::MsgIcon icon)
{
    records.append({PromptRecord::Message, text, title, buttons, icon, {}});
    if (onMessage)
        onMessage(records.last());
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    return buttons == platform::MsgButtons::YesNo ? platform::MsgResult::No : platform::MsgResult::OK;
}

QString FakePrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    records.append(
        {PromptRecord::Input, prompt, title, platform::MsgButtons::OK, platform::MsgIcon::None, defaultText});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QString FakePrompts::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    records.append({PromptRecord::OpenFile, {}, title, platform::MsgButtons::OK, platform::MsgIcon::None,
        folder, filter});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString FakePrompts::saveFileName(
    const QString& title, const QString& folder, const QString& defaultName, const QString& filter)
{
    records.append({PromptRecord::SaveFile, folder, title, platform::MsgButtons::OK, platform::MsgIcon::None,
        defaultName, filter});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

std::optional<QColor> FakePrompts::chooseColor(const QColor& initial)
{
    records.append(
        {PromptRecord::Color, initial.name(), {}, platform::MsgButtons::OK, platform::MsgIcon::None, {}});
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

FakeClock::FakeClock()
{
    platform::setClock(this);
}
FakeClock::~FakeClock()
{
    platform::setClock(nullptr);
}

QDateTime FakeClock::utcNow() const
{
    const QDateTime u = local.addSecs(-zoneOffsetSeconds);
    return QDateTime(u.date(), u.time(), Qt::UTC);
}

FakeScreen::FakeScreen(double w, double h)
    : size(w, h)
    , workArea(w, h)
{
    platform::setScreen(this);
}
FakeScreen::~FakeScreen()
{
    platform::setScreen(nullptr);
}

} // namespace testing
