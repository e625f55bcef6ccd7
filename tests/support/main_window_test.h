#pragma once
// The real main window over a working folder of its own, and the ways a test
// drives it as an operator would: keys, menu options, and what the entry
// row and the labels show. A test class derives from it and opens the window
// in its init slot.

#include "support/log_fixture.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace mainwin {
class Form1;
}

namespace testing {

class MainWindowTest : public QObject {
protected:
    // A new working folder; set what the window reads at start-up after this.
    void newFolder();
    // A new main window, shown; false when it never gets the keyboard.
    [[nodiscard]] bool showWindow();
    // The window first, then the folder it worked in.
    void closeAll();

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
};

} // namespace testing
