#pragma once
// The link settings the operator types in the spotting window: the telnet
// cluster's port and the TNC's command-mode character. A value that cannot
// work is refused with a word naming its box, and the value last taken is
// put back, so that no link is tried with it and "PackSpot.txt" never keeps
// it. A value is taken when it is restored from the file, when a link opens
// with it and when Done saves it.

#include <QString>

class QLineEdit;

namespace spots {

class TypedLinkSettings {
public:
    TypedLinkSettings(QLineEdit* telnetPort, QLineEdit* commandCharacter);

    // The boxes' values as they stand are taken.
    void take();
    // Before the link of `transport` opens: the box it uses must hold a
    // value that works, which is then taken. False, after the refusal, when
    // it does not.
    bool usableFor(const QString& transport);
    // Before Done saves: every box changed since its value was taken must
    // hold one that works. False when one was refused.
    bool changedOnesUsable();

private:
    bool check(QLineEdit* box, QString& taken, bool onlyChanged);

    QLineEdit* telnetPort_;
    QLineEdit* commandCharacter_;
    QString takenTelnetPort_;
    QString takenCommandCharacter_;
};

} // namespace spots
