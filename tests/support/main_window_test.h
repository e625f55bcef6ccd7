#pragma once
// The real main window over a working folder of its own, and the ways a test
// drives it as an operator would: keys, menu options, and what the entry
// row and the labels show. A test class derives from it and opens the window
// in its init slot.

#include "support/log_fixture.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;

namespace mainwin {
class Form1;
}

namespace testing {

class SteppedClock;

class MainWindowTest : public QObject {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // A new working folder; set what the window reads at start-up after this.
    void newFolder();
    // A new main window, shown; false when it never gets the keyboard.
    [[nodiscard]] bool showWindow();
    // The window first (its keying thread let run to its end on the held
    // clock), then the held clock, then the folder the window worked in.
    void closeAll();

    // A stepped clock that holds the window's keying thread at its first
    // wait: installed before the window's first message, as the keyer's
    // thread takes the clock in use then. It is kept until the window has
    // gone, not to the end of the test function: the thread still keys the
    // rest of its character on it after a lost line has ended the message,
    // and a test that stops early leaves the thread asleep on it.
    SteppedClock& holdKeying();

    void type(const QString& keys);
    void choose(const QString& option);
    QLineEdit* field(const QString& name) const;
    QLabel* label(const QString& name) const;
    QString focused() const;

    // The number, precedence, call, check and section fields, in that order.
    static const QStringList& rowFields();
    QStringList rowTexts() const;
    void fillRow(
        const QString& num, const QString& pre, const QString& call, const QString& ck, const QString& sec);

    LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;

private:
    std::unique_ptr<SteppedClock> keyingClock_;
};

} // namespace testing
