#pragma once
// "On the Air Code Practice": Morse practice sent on the air through the CW
// keyer, at its speed and on its line: random groups, pasted text, text
// typed in the "Text to Send" box, or characters typed live.

#include "platform/forms.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform {
class KeyPreview;
class RandomSource;
} // namespace platform

namespace keying {

class CWFrm;

// The practice alphabet: A-Z, 0-9, ". , ? / -". Letters only are the first
// 26.
const QString& practiceChars();

// `groups` groups of `length` characters, each group followed by one blank,
// drawn from the practice alphabet (the letters only when asked) with one
// fresh random number per character. Fractional counts count their whole
// part; 0 or less gives nothing.
QString practiceGroups(double groups, double length, bool lettersOnly, platform::RandomSource& random);

class frmCodePractice : public QDialog {
    Q_OBJECT
public:
    // Sends through `keyer`'s sender and steps its speed.
    explicit frmCodePractice(CWFrm& keyer);

    void Command1_Click(); // paste from the clipboard
    void Command2_Click(); // generate random groups
    void Command3_Click(); // send "Text to Send"
    void Command4_Click(); // stop
    void Command7_Click(); // faster
    void Command8_Click(); // slower

    QPlainTextEdit* Text1 = nullptr; // text to send
    QPlainTextEdit* Text2 = nullptr; // text sent
    QLineEdit* Text3 = nullptr; // groups
    QLineEdit* Text4 = nullptr; // characters per group
    QLineEdit* Text5 = nullptr; // live typing
    QLabel* Label8 = nullptr; // speed

protected:
    // Ends the sending as Stop does; refused while a character is being
    // keyed on a line, which the emptied buffer then ends.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool mayClose();
    // Ends the sending: the text, the buffer, and what the keyer device
    // still holds of it.
    void stopPractice();
    void Text5_KeyPress(int& ascii);
    void appendSent(const QString& text);
    void sendNextPractice();

    CWFrm& keyer_;
    platform::DesignedForm design_;
    platform::KeyPreview* keys_ = nullptr;
    QString PracticeText;
    // "Text to Send" is being sent; the 1-based place of its next character.
    bool practicing_ = false;
    qsizetype practiceAt_ = 1;
    // The keyer device took the character last handed to it.
    bool handedOver_ = false;
};

} // namespace keying
