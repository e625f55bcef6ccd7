/*
 * Builds the frequency test dialog from a fixed design list and scales it to the screen.
 * Command1_Click sends the first box to the rig port, either as its Latin-1 characters or, with
 * the check box set, as bytes read from spaced hex pairs. Command2_Click reads the second box as
 * MHz and asks the rig window to change frequency. Both act through the RigControlfrm reference,
 * and the dialog is that window's child, so the reference stays valid for the dialog's life.
 */
#include "rig/frequency_test_window.h"

#include "platform/screen.h"
#include "platform/seqfile.h"
#include "rig/hex_text.h"
#include "rig/rig_dialog_scaling.h"
#include "rig/rig_windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace rig {

namespace {

// The window's design size in twips. Form_Load scales the controls and the font from this size to
// the actual screen.
constexpr double kFrequencyTestWindowWidth = 5535;
constexpr double kFrequencyTestWindowHeight = 3975;

// Positions and sizes are in design twips. The tab() numbers give the focus order: command box,
// check box, first Send, frequency box, second Send.
std::vector<platform::ControlSpec> frequencyTestWindowDesign()
{
    using namespace platform;
    return {
        label(QStringLiteral("Label1"),
            QStringLiteral(
                "Please use the text box below to enter a complete command to send to your radio.  "
                "The default example is the command used for Kenwood radios."))
            .at(120, 120, 5295, 615)
            .wrap(),
        label(QStringLiteral("Label2"),
            QStringLiteral(
                "If your radio requires a hexidecimal format, please enter in the format of XX XX XX "
                "(using spaces between each two digits) and click the Convert to Hex check box "
                "below."))
            .at(120, 840, 5295, 735)
            .wrap(),
        // The command box is shorter and the check box wider than designed,
        // so that "Convert to Hex" shows whole before the Send button.
        textBox(QStringLiteral("Text1")).at(120, 1605, 3015, 285).tab(0),
        checkBox(QStringLiteral("Check1"), QStringLiteral("Convert to Hex")).at(3240, 1560, 1500, 375).tab(1),
        button(QStringLiteral("Command1"), QStringLiteral("Send")).at(4800, 1560, 615, 375).tab(2),
        line(QStringLiteral("Line1"), 120, 2640, 5400, 2640),
        label(QStringLiteral("Label4"),
            QStringLiteral("Most Elecrafts, Icoms, Kenwoods and Yaesus are now supported. For any supported "
                           "radio, you should be able to enter a frequency in Mhz, click send and your radio "
                           "should switch to the specified frequency."))
            // Raised and a little taller than designed: its four lines clear
            // the Send button below.
            .at(120, 2700, 5295, 765)
            .wrap(),
        textBox(QStringLiteral("Text2")).at(1800, 3510, 855, 285).tab(3),
        button(QStringLiteral("Command2"), QStringLiteral("Send")).at(2880, 3480, 615, 375).tab(4),
    };
}

} // namespace

frmFrequencyTest::frmFrequencyTest(RigControlfrm& rig)
    : QDialog(
        &rig, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , rig_(rig)
{
    // buildWindow fills design_, so the get() lookups by control name below must come after it.
    platform::buildWindow(this, design_, QStringLiteral("frmFrequencyTest"),
        QStringLiteral("Test Change Frequency Function"), frequencyTestWindowDesign());
    Text1 = design_.get<QLineEdit>(QStringLiteral("Text1"));
    Text2 = design_.get<QLineEdit>(QStringLiteral("Text2"));
    Check1 = design_.get<QCheckBox>(QStringLiteral("Check1"));
    // Eleven digits of hertz, 00028475000, make 28.475 MHz on VFO A. That is the same frequency as
    // Text2's default.
    Text1->setText(QStringLiteral("FA00028475000;"));
    connect(design_.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
        &frmFrequencyTest::Command1_Click);
    connect(design_.get<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
        &frmFrequencyTest::Command2_Click);
    Form_Load();
    Text1->setFocus();
}

void frmFrequencyTest::Form_Load()
{
    // newWidth is the window's width on this screen. The font points then scale by newWidth over
    // the design width, so they grow with the screen.
    const double newWidth
        = kFrequencyTestWindowWidth * platform::screen().sizeTwips().width() / platform::kDesignWidth;
    scaleRigDialog(design_, kFrequencyTestWindowWidth, kFrequencyTestWindowHeight,
        platform::kDesignFontPoints * newWidth / platform::kDesignWidth, true);
    Text2->setText(QStringLiteral("28.475"));
}

void frmFrequencyTest::Command1_Click()
{
    const QString command = Text1->text().trimmed();
    // A blank box, or one holding only whitespace, sends nothing.
    if (command.isEmpty())
        return;
    // The operator's own command goes out as it is, between the polls;
    // whatever the rig answers is read by the next receive tick.
    if (!Check1->isChecked()) {
        // toLatin1 turns any character outside Latin-1 into '?'.
        rig_.writeToRig(command.toLatin1());
        return;
    }
    // Because the text is trimmed, "FE FE 64 E0 03 FD" gives six bytes. A pair holding a non-hex
    // character gives nothing, and nothing is sent.
    if (const std::optional<QByteArray> bytes = SpacedHexToBytes(command); bytes && !bytes->isEmpty())
        rig_.writeToRig(*bytes);
}

void frmFrequencyTest::Command2_Click()
{
    const std::optional<double> mhz = platform::parseNumber(Text2->text());
    // ChangeFrequency takes a float, so a value beyond float's range is dropped here instead of
    // being narrowed.
    if (!mhz || std::fabs(*mhz) > double(std::numeric_limits<float>::max()))
        return;
    rig_.ChangeFrequency(float(*mhz));
}

} // namespace rig
