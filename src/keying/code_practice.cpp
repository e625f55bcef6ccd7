/*
 * Sends practice morse one character at a time through the keyer's shared CW buffer. Send copies
 * Text1 and starts sendNextPractice, which keys the character at practiceAt_ (counting from 1),
 * shows it in Text2 and moves the caret past it. The next call comes from the sender's queued
 * messageEnded signal or, for the keyer device, from a queued call once the character has been
 * handed over. Text5 instead puts each typed key straight into the buffer. Stop, and any attempt
 * to close, clear the practice and the buffer.
 */
#include "keying/code_practice.h"

#include "keying/cw_sending.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "keying/winkey_library.h"
#include "log/entry_row.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/random_source.h"
#include "platform/seqfile.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <cmath>

namespace keying {

namespace {

// Size of the dialog in the design's units, turned into pixels by twipsToPixels in the
// constructor.
constexpr double kCodePracticeWidth = 8520;
constexpr double kCodePracticeHeight = 6600;
// The first 26 practice characters are the letters A to Z, so "Letters Only" draws from that start
// of the list alone.
constexpr int kLetters = 26;
const QColor kWhite(255, 255, 255);
const QColor kDarkBlue(0, 0, 128);

std::vector<platform::ControlSpec> codePracticeDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(label(QStringLiteral("Label1"),
        QStringLiteral(
            "You can transmit morse code practice using randomly generated characters, copying and "
            "pasting text or typing text into the \"Text to Send\" text box.  Click Send to send "
            "the characters. "))
                    .at(120, 120, 8160, 480)
                    .wrap());
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral(" Text to Send"))
                    .at(120, 690, 2400, 225)
                    .font(0, true));
    t.push_back(button(QStringLiteral("Command6"), QStringLiteral("&Clear")).at(7080, 630, 1200, 315));
    t.push_back(textBox(QStringLiteral("Text1"))
                    .multiLine()
                    .at(120, 960, 8160, 1440)
                    .font(9.75)
                    .colors(kWhite, kDarkBlue)
                    .tab(0));
    t.push_back(
        label(QStringLiteral("Label3"), QStringLiteral(" Text Sent")).at(120, 2490, 2400, 225).font(0, true));
    t.push_back(button(QStringLiteral("Command5"), QStringLiteral("Cl&ear")).at(7080, 2430, 1200, 315));
    t.push_back(textBox(QStringLiteral("Text2"))
                    .multiLine()
                    .at(120, 2760, 8160, 1440)
                    .font(9.75)
                    .colors(kWhite, kDarkBlue)
                    .tab(1));
    t.push_back(label(QStringLiteral("Label4"), QStringLiteral("Generate")).at(120, 4380, 780, 225));
    t.push_back(textBox(QStringLiteral("Text3")).at(900, 4350, 480, 285).tab(2));
    t.push_back(label(QStringLiteral("Label5"), QStringLiteral("groups of")).at(1440, 4380, 780, 225));
    t.push_back(textBox(QStringLiteral("Text4")).at(2220, 4350, 480, 285).tab(3));
    t.push_back(
        label(QStringLiteral("Label6"), QStringLiteral("characters each.")).at(2760, 4380, 1500, 225));
    const QString include = QStringLiteral("Frame1");
    t.push_back(frame(include, QStringLiteral("Include:")).at(4560, 4200, 2520, 540));
    t.push_back(optionButton(QStringLiteral("Option1"), QStringLiteral("Letters Only"))
                    .at(120, 240, 1380, 240)
                    .in(include));
    t.push_back(
        optionButton(QStringLiteral("Option2"), QStringLiteral("All")).at(1620, 240, 780, 240).in(include));
    t.push_back(
        label(QStringLiteral("Label7"), QStringLiteral("Type characters here to send text from keyboard:"))
            .at(120, 4860, 4320, 225));
    t.push_back(textBox(QStringLiteral("Text5")).at(120, 5100, 4320, 285).tab(4));
    t.push_back(label(QStringLiteral("Label8"))
                    .at(4560, 5130, 480, 225)
                    .font(0, true)
                    .align(Qt::AlignRight | Qt::AlignVCenter));
    t.push_back(label(QStringLiteral("Label9"), QStringLiteral("WPM")).at(5100, 5130, 600, 225));
    t.push_back(button(QStringLiteral("Command7"), QStringLiteral("&Faster")).at(5760, 5070, 1140, 345));
    t.push_back(button(QStringLiteral("Command8"), QStringLiteral("S&lower")).at(7020, 5070, 1140, 345));
    t.push_back(button(QStringLiteral("Command2"), QStringLiteral("&Generate Random Characters"))
                    .at(120, 5700, 2880, 375)
                    .tab(5));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("&Paste from Clipboard"))
                    .at(3120, 5700, 2160, 375)
                    .tab(6));
    t.push_back(button(QStringLiteral("Command3"), QStringLiteral("&Send")).at(5400, 5700, 1320, 375).tab(7));
    t.push_back(button(QStringLiteral("Command4"), QStringLiteral("S&top")).at(6840, 5700, 1320, 375).tab(8));
    return t;
}

// A document's characterCount counts one more than its text, so clamping to characterCount minus 1
// allows the end of the text and nothing past it. For "AB" the count is 3, giving positions 0 to
// 2.
void putCaret(QPlainTextEdit* box, qsizetype position)
{
    QTextCursor c = box->textCursor();
    c.setPosition(int(std::clamp<qsizetype>(position, 0, box->document()->characterCount() - 1)));
    box->setTextCursor(c);
}

} // namespace

const QString& practiceChars()
{
    // 41 characters: 26 letters, 10 digits and 5 marks.
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/-");
    return chars;
}

// Both counts are floored, and each group ends with a space. With groups 2.7 and length 3 the
// result is two groups of three characters, such as "QRS TUV ". Zero or a negative count gives an
// empty text. A draw of 0.5 from 26 letters picks index 13, "N".
QString practiceGroups(double groups, double length, bool lettersOnly, platform::RandomSource& random)
{
    const qsizetype n = lettersOnly ? kLetters : practiceChars().size();
    const double wholeGroups = std::floor(groups);
    const double wholeLength = std::floor(length);
    QString out;
    for (double g = 1; g <= wholeGroups; ++g) {
        for (double c = 1; c <= wholeLength; ++c) {
            // A source at its very top end must not run past the alphabet.
            const qsizetype pick = std::min<qsizetype>(qsizetype(double(n) * random.next()), n - 1);
            out += practiceChars().at(pick);
        }
        out += QLatin1Char(' ');
    }
    return out;
}

frmCodePractice::frmCodePractice(CWFrm& keyer)
    : QDialog(&keyer)
    , keyer_(keyer)
{
    resize(platform::twipsToPixels(kCodePracticeWidth), platform::twipsToPixels(kCodePracticeHeight));
    platform::buildWindow(this, design_, QStringLiteral("frmCodePractice"),
        QStringLiteral("On the Air Code Practice"), codePracticeDesign());
    // Key handlers for Text1 and Text5 are installed through this preview.
    keys_ = new platform::KeyPreview(this);

    Text1 = design_.get<QPlainTextEdit>(QStringLiteral("Text1"));
    Text2 = design_.get<QPlainTextEdit>(QStringLiteral("Text2"));
    Text3 = design_.get<QLineEdit>(QStringLiteral("Text3"));
    Text4 = design_.get<QLineEdit>(QStringLiteral("Text4"));
    Text5 = design_.get<QLineEdit>(QStringLiteral("Text5"));
    Label8 = design_.get<QLabel>(QStringLiteral("Label8"));
    // Monospace, keeping the size the design gave.
    for (QPlainTextEdit* box : {Text1, Text2})
        box->setFont(QFont(QStringLiteral("Monospace"), box->font().pointSize()));
    // Defaults of 10 groups of 5 characters, with All characters selected.
    Text3->setText(QStringLiteral("10"));
    Text4->setText(QStringLiteral("5"));
    design_.get<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);

    // Typed practice text is capitalized.
    keys_->setKeyPress(Text1, [](int& ascii) { logbook::Capital(ascii); });
    keys_->setKeyPress(Text5, [this](int& ascii) { Text5_KeyPress(ascii); });
    const auto clicked = [this](const char* name, auto action) {
        connect(design_.get<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this, action);
    };
    // Queued: a message that ends at once (no keying line) must not send the
    // next character from inside the last one's hand-over.
    connect(&keyer_.sender(), &CWSender::messageEnded, this, &frmCodePractice::sendNextPractice,
        Qt::QueuedConnection);
    // Set from within LoopThroughCWBuffer when the sender hands a message over; sendNextPractice
    // reads it right after that call.
    connect(&keyer_.sender(), &CWSender::messageHandedOver, this, [this] { handedOver_ = true; });
    clicked("Command1", [this] { Command1_Click(); });
    clicked("Command2", [this] { Command2_Click(); });
    clicked("Command3", [this] { Command3_Click(); });
    clicked("Command4", [this] { Command4_Click(); });
    clicked("Command5", [this] { Text2->clear(); });
    clicked("Command6", [this] { Text1->clear(); });
    clicked("Command7", [this] { Command7_Click(); });
    clicked("Command8", [this] { Command8_Click(); });

    platform::FitToWorkArea(design_);
    // Label8 shows the keyer's current speed; Faster and Slower refresh it.
    Label8->setText(keyer_.settings().CWSpeed());
}

void frmCodePractice::Command1_Click()
{
    // Replaces the text to send; it does not append.
    Text1->setPlainText(QApplication::clipboard()->text());
}

void frmCodePractice::Command2_Click()
{
    // Fields that do not parse are reset to the defaults, so the parses dereferenced below always
    // hold a value.
    if (!platform::parseNumber(Text3->text()))
        Text3->setText(QStringLiteral("10"));
    if (!platform::parseNumber(Text4->text()))
        Text4->setText(QStringLiteral("5"));
    platform::RandomSource& random = platform::randomSource();
    // Each generation reseeds, so the groups differ from one click to the next.
    random.reseed();
    const bool letters = design_.get<QRadioButton>(QStringLiteral("Option1"))->isChecked();
    Text1->setPlainText(practiceGroups(
        *platform::parseNumber(Text3->text()), *platform::parseNumber(Text4->text()), letters, random));
}

void frmCodePractice::Command3_Click()
{
    PracticeText = Text1->toPlainText();
    Text1->setFocus();
    // Counts from 1, matching the mid(practiceAt_ - 1, 1) in sendNextPractice.
    practiceAt_ = 1;
    practicing_ = true;
    // Only the first character is sent here; each later one comes from sendNextPractice itself.
    sendNextPractice();
}

void frmCodePractice::sendNextPractice()
{
    // A queued call that arrives after Stop or the end of the text does nothing.
    if (!practicing_)
        return;
    CWSendState& cw = cwSendState();
    // Edits made meanwhile count from the current position on.
    PracticeText = Text1->toPlainText();
    // For "AB" positions 1 and 2 are sent; at 3 practice ends.
    if (practiceAt_ > PracticeText.size()) {
        practicing_ = false;
        return;
    }
    const QString ch = PracticeText.mid(practiceAt_ - 1, 1);
    appendSent(ch);
    // practiceAt_ counts from 1, so as a 0-based position it falls just after the character being
    // sent.
    putCaret(Text1, practiceAt_);
    ++practiceAt_;
    // One character a message: on a line the next goes when this one has
    // ended.
    cw.CWBuffer = ch;
    // A message is already keying: the character waits in the buffer, and that message's end
    // brings the next call.
    if (cw.CWSending != 0)
        return;
    const bool toDevice = cw.KeyingType == kKeyingWinKey;
    // Checked after the keying call, so no member is used if the dialog went away meanwhile.
    const QPointer<frmCodePractice> self(this);
    // Cleared first, so that only a hand-over during this call counts.
    handedOver_ = false;
    keyer_.LoopThroughCWBuffer();
    if (!self || !toDevice)
        return;
    // The keyer device takes the character into its own buffer and keys it
    // at its own speed, and no message end follows: the next goes as soon as
    // it takes one more, the window staying usable in between. A device that
    // could not be opened, or stopped taking characters, has been reported
    // once; the rest would only meet the same fault.
    if (!handedOver_) {
        practicing_ = false;
        return;
    }
    QMetaObject::invokeMethod(this, &frmCodePractice::sendNextPractice, Qt::QueuedConnection);
}

void frmCodePractice::stopPractice()
{
    // Pending queued calls find practicing_ false and return.
    practicing_ = false;
    PracticeText.clear();
    cwSendState().CWBuffer.clear();
    // The device would otherwise key to its end what it has taken ahead.
    if (cwSendState().KeyingType == kKeyingWinKey && winKeyState().WKOpen != 0)
        wk_clearbuf();
}

void frmCodePractice::Command4_Click()
{
    stopPractice();
}

void frmCodePractice::Command7_Click()
{
    // The keyer changes the speed; this window only shows the result.
    keyer_.UpDown1_UpClick();
    Label8->setText(keyer_.settings().CWSpeed());
}

void frmCodePractice::Command8_Click()
{
    keyer_.UpDown1_DownClick();
    Label8->setText(keyer_.settings().CWSpeed());
}

void frmCodePractice::appendSent(const QString& text)
{
    Text2->moveCursor(QTextCursor::End);
    // Appends at the end of Text2, wherever its caret had been.
    Text2->insertPlainText(text);
    // The end of what was sent stays in view.
    const QString all = Text2->toPlainText();
    // An empty Text2 leaves the caret as it is.
    if (!all.isEmpty())
        putCaret(Text2, all.size() - 1);
}

void frmCodePractice::Text5_KeyPress(int& ascii)
{
    CWSendState& cw = cwSendState();
    // The key is capitalized before it is keyed and shown.
    logbook::Capital(ascii);
    if (ascii == platform::key::Back) {
        // The last character typed goes from both, whether keyed or not.
        if (!cw.CWBuffer.isEmpty())
            cw.CWBuffer.chop(1);
        QString sent = Text2->toPlainText();
        if (!sent.isEmpty()) {
            sent.chop(1);
            Text2->setPlainText(sent);
        }
    } else {
        // Any other key, control codes included, goes both into Text2 and into the buffer.
        const QString ch = QChar(ascii);
        appendSent(ch);
        cw.CWBuffer += ch;
        // Keying starts only when none is under way; otherwise the running message reaches the new
        // character in the buffer.
        if (cw.CWSending == 0)
            keyer_.LoopThroughCWBuffer();
    }
    // Every key comes back as 0 after it is handled here.
    ascii = 0;
}

bool frmCodePractice::mayClose()
{
    // Practice stops on every close attempt, even one that is then refused.
    stopPractice();
    // Closing is refused only while CWSending is 1.
    return cwSendState().CWSending != 1;
}

void frmCodePractice::closeEvent(QCloseEvent* event)
{
    // A close from the window frame is checked here; Escape goes through reject below.
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

void frmCodePractice::reject()
{
    // Escape and other rejects close only under the same check as closeEvent.
    if (mayClose())
        QDialog::reject();
}

} // namespace keying
