#pragma once
// Test doubles of the platform services: scripted prompts, a settable clock,
// a fixed screen. Each installs itself on construction and restores the real
// service when destroyed.

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/screen.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QVariant>
#include <functional>

namespace testing {

struct PromptRecord {
    enum Kind { Message, Input, OpenFile, SaveFile, Color } kind;
    QString text; // message text or input prompt
    QString title;
    platform::MsgButtons buttons = platform::MsgButtons::OK;
    platform::MsgIcon icon = platform::MsgIcon::None;
    QString defaultText; // input default, save default name or folder
    QString filter; // file dialogs
};

class FakePrompts final : public platform::Prompts {
public:
    FakePrompts();
    ~FakePrompts() override;

    // Answers are taken in order. With none queued a message box answers OK
    // (No for a Yes/No box), and the input box and the dialogs answer Cancel.
    QQueue<platform::MsgResult> messageAnswers;
    QQueue<QString> inputAnswers;
    QQueue<QString> fileAnswers;
    QQueue<std::optional<QColor>> colorAnswers;

    QList<PromptRecord> records;
    int beeps = 0;
    // Runs as each message box is shown, to see the program's state then.
    std::function<void(const PromptRecord&)> onMessage;
    QStringList messageTexts() const;

    platform::MsgResult messageBox(const QString& text, const QString& title, platform::MsgButtons buttons,
        platform::MsgIcon icon) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& defaultName,
        const QString& filter) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    void beep() override { ++beeps; }
};

class FakeClock final : public platform::Clock {
public:
    FakeClock();
    ~FakeClock() override;

    // Local time and the zone's offset east of UTC in seconds; utcNow()
    // follows from both unless set apart.
    QDateTime local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));
    int zoneOffsetSeconds = 0;
    qint64 tick = 0;
    int sleptMs = 0;

    void advance(int seconds)
    {
        local = local.addSecs(seconds);
        tick += qint64(seconds) * 1000;
    }

    QDateTime localNow() const override { return local; }
    QDateTime utcNow() const override;
    qint64 tickMs() const override { return tick; }
    void sleepMs(int ms) override { sleptMs += ms, tick += ms; }
};

class FakeScreen final : public platform::Screen {
public:
    FakeScreen(double widthTwips = 9600, double heightTwips = 7200);
    ~FakeScreen() override;
    QSizeF size;
    QSizeF workArea;
    QSizeF sizeTwips() const override { return size; }
    QSizeF workAreaTwips() const override { return workArea; }
};

} // namespace testing
