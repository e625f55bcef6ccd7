/*
 * Describes the CW settings window as a list of control specifications, in twips of the design
 * screen, which the window's constructor hands to the form builder and then looks controls up in
 * by name. The left column holds the eleven message rows with their key labels and the help text.
 * The right column holds the keying options frame, the speed, word space and repeat boxes, the
 * timing frame and the action buttons. Focus order follows a counter that is bumped only for the
 * controls that take input, in the order they are pushed.
 */
#include "keying/cw_window.h"

#include <QLineEdit>

namespace keying {

namespace {

// Left column: key labels start at kLeft and message boxes at kBoxLeft. 600 + 4680 ends the boxes
// at 5280, the same right edge as the wide help texts at 120 + 5160, which leaves a gap before the
// settings column at 5520.
constexpr double kLeft = 120;
constexpr double kBoxLeft = 600;
constexpr double kBoxWidth = 4680;
constexpr double kFirstRow = 450;
// Each message row sits 330 twips below the last and a box is 285 high, leaving 45 twips between
// boxes.
constexpr double kMessageRowPitch = 330;
// The column runs to 5520 + 3840 = 9360 twips, inside the window's 9480 width.
constexpr double kRight = 5520; // the settings column
constexpr double kRightWidth = 3840;

// The message boxes: F1..F9 are Text1..Text9, F10 and F11 Text12 and Text13.
const char* const kMessageBoxes[]
    = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text12", "Text13"};

} // namespace

std::vector<platform::ControlSpec> cwFrmDesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(label(QStringLiteral("Label14"),
        QStringLiteral("Wildcards are $ for Call, * for RST  and # for Number (where applicable)."))
                    .at(kLeft, 30, 5160, 390)
                    .wrap());
    // Tab positions are handed out in push order: the message boxes take 0 to 10, then Check1 11,
    // Text10 12, Text14 13, Text11 14, txtSpace 15, txtCWLoop 16, Test 17, Send Code Practice 18
    // and Done 19. Labels, option buttons and the step buttons get none.
    int tab = 0;
    for (int i = 0; i < 11; ++i) {
        // For F1 (i = 0) the row is at 450, and for F11 (i = 10) it is at 450 + 3300 = 3750. The
        // key label sits 30 twips lower to line up with the box's text.
        const double top = kFirstRow + kMessageRowPitch * i;
        t.push_back(labelAt(QStringLiteral("Label1"), i, QStringLiteral("F%1").arg(i + 1))
                        .at(kLeft, top + 30, 450, 225)
                        .font(0, true));
        // The box names come from kMessageBoxes, so F10 and F11 get Text12 and Text13; messageBox
        // relies on the same table.
        t.push_back(textBox(QLatin1String(kMessageBoxes[i])).at(kBoxLeft, top, kBoxWidth, 285).tab(tab++));
    }
    // F12 takes the next row position, 450 + 3630 = 4080, but has no box: its place shows
    // "Keyboard" instead.
    const double f12 = kFirstRow + kMessageRowPitch * 11;
    t.push_back(labelAt(QStringLiteral("Label1"), 11, QStringLiteral("F12"))
                    .at(kLeft, f12 + 30, 450, 225)
                    .font(0, true));
    t.push_back(
        label(QStringLiteral("Label13"), QStringLiteral("Keyboard")).at(kBoxLeft, f12 + 30, 1500, 225));

    // Placed at 4440, below the F12 row, which ends at 4080 + 285 = 4365.
    t.push_back(
        checkBox(QStringLiteral("Check1"), QStringLiteral("Display CW text on main form (NA for WinKey)."))
            .at(kLeft, 4440, 5160, 255)
            .tab(tab++));
    t.push_back(
        label(QStringLiteral("Label15"), QStringLiteral("Prosigns")).at(kLeft, 4770, 900, 225).font(0, true));
    const char* const prosigns[] = {"AR  [", "SK  ]", "KN  ;", "CL  \\", "BT  ="};
    // Five prosign labels side by side at 840-twip steps, from 1080 to 4440. Each is 780 wide, so
    // the last ends at 5220, inside the left column.
    for (int i = 0; i < 5; ++i) {
        t.push_back(labelAt(QStringLiteral("lblProsign"), i, QLatin1String(prosigns[i]))
                        .at(1080 + 840 * i, 4770, 780, 225));
    }
    t.push_back(
        label(QStringLiteral("Label16"), QStringLiteral("Setup:")).at(kLeft, 5070, 900, 225).font(0, true));
    t.push_back(label(QStringLiteral("Label17"),
        QStringLiteral("Wire a serial or parallel port to the key input and choose the line under Keying "
                       "Options: a serial port number (0 for none), or the parallel address in hex (&H378 is "
                       "usual)."))
                    .at(1080, 5070, 4200, 870)
                    .wrap());
    t.push_back(
        label(QStringLiteral("Label18"), QStringLiteral("To Use:")).at(kLeft, 5970, 900, 225).font(0, true));
    t.push_back(label(QStringLiteral("Label19"),
        QStringLiteral(
            "Test with F9 on a clear frequency (no sidetone).  Word space 0 is standard, -8 none.  "
            "Each box is sent by its function key in the main form; ! logs the contact."))
                    .at(1080, 5970, 4200, 870)
                    .wrap());

    // Keying options, grouped by the line they key.
    const QString keying = QStringLiteral("Frame1");
    t.push_back(frame(keying, QStringLiteral("Keying Options")).at(kRight, 120, kRightWidth, 2340));
    t.push_back(
        optionButton(QStringLiteral("Option4"), QStringLiteral("None")).at(120, 240, 1200, 255).in(keying));
    // The dividing lines are given in window coordinates, not within the frame. They run from 60
    // twips inside the column's left edge to 60 inside its right: 5580 to 9300.
    t.push_back(line(QStringLiteral("Line1"), kRight + 60, 680, kRight + kRightWidth - 60, 680));
    t.push_back(
        label(QStringLiteral("Label20"), QStringLiteral("Serial")).at(1560, 600, 1200, 225).in(keying));
    t.push_back(
        optionButton(QStringLiteral("Option1"), QStringLiteral("RTS")).at(120, 660, 1200, 255).in(keying));
    t.push_back(
        optionButton(QStringLiteral("Option2"), QStringLiteral("DTR")).at(120, 930, 1200, 255).in(keying));
    t.push_back(textBox(QStringLiteral("Text10")).at(1560, 840, 900, 285).in(keying).tab(tab++));
    t.push_back(line(QStringLiteral("Line2"), kRight + 60, 1350, kRight + kRightWidth - 60, 1350));
    t.push_back(optionButton(QStringLiteral("Option5"), QStringLiteral("WinKey"))
                    .at(120, 1320, 1200, 255)
                    .in(keying));
    // Hidden until the WinKey option is chosen; the window then shows it for the rest of the run.
    t.push_back(button(QStringLiteral("cmdConfWinkey"), QStringLiteral("Configure Winkey"))
                    .at(1560, 1275, 1800, 345)
                    .in(keying)
                    .hidden());
    t.push_back(line(QStringLiteral("Line3"), kRight + 60, 1800, kRight + kRightWidth - 60, 1800));
    t.push_back(
        label(QStringLiteral("Label21"), QStringLiteral("Parallel")).at(1560, 1740, 1200, 225).in(keying));
    t.push_back(optionButton(QStringLiteral("Option3"), QStringLiteral("Printer"))
                    .at(120, 1980, 1200, 255)
                    .in(keying));
    t.push_back(textBox(QStringLiteral("Text14")).at(1560, 1950, 1200, 285).in(keying).tab(tab++));

    // Speed, word space and repeat.
    t.push_back(textBox(QStringLiteral("Text11")).at(kRight, 2610, 600, 285).tab(tab++));
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("WPM")).at(kRight + 660, 2640, 600, 225));
    t.push_back(
        button(QStringLiteral("Command2"), QStringLiteral("Faster")).at(kRight + 1860, 2580, 900, 345));
    t.push_back(
        button(QStringLiteral("Command3"), QStringLiteral("Slower")).at(kRight + 2880, 2580, 900, 345));
    t.push_back(textBox(QStringLiteral("txtSpace")).at(kRight, 3030, 600, 285).tab(tab++));
    t.push_back(
        label(QStringLiteral("Label3"), QStringLiteral("Word Space")).at(kRight + 660, 3060, 1080, 225));
    t.push_back(button(QStringLiteral("Command5"), QStringLiteral("Less")).at(kRight + 1860, 3000, 900, 345));
    t.push_back(button(QStringLiteral("Command6"), QStringLiteral("More")).at(kRight + 2880, 3000, 900, 345));
    t.push_back(textBox(QStringLiteral("txtCWLoop")).at(kRight, 3450, 600, 285).tab(tab++));
    t.push_back(
        label(QStringLiteral("Label4"), QStringLiteral("Loop (Sec)")).at(kRight + 660, 3480, 1200, 225));
    t.push_back(label(QStringLiteral("Label5"), QStringLiteral("Up / Down arrows on main form change speed."))
                    .at(kRight, 3810, kRightWidth, 225));
    t.push_back(label(QStringLiteral("Label6"), QStringLiteral("You must be in CW mode."))
                    .at(kRight, 4035, kRightWidth, 225));

    // Element timing.
    const QString timing = QStringLiteral("Frame2");
    t.push_back(frame(timing, QStringLiteral("Timing")).at(kRight, 4320, kRightWidth, 1260));
    const QString systemTime = QStringLiteral("Times by Windows System time.");
    t.push_back(optionButton(QStringLiteral("optTimer"), QStringLiteral("Timer"))
                    .at(120, 240, 1000, 255)
                    .in(timing)
                    .tip(systemTime));
    t.push_back(optionButton(QStringLiteral("optLoop"), QStringLiteral("Loop"))
                    .at(1200, 240, 1000, 255)
                    .in(timing)
                    .tip(QStringLiteral("Times by a For Next loop.")));
    t.push_back(optionButton(QStringLiteral("OptSleep"), QStringLiteral("Sleep"))
                    .at(2280, 240, 1000, 255)
                    .in(timing)
                    .tip(systemTime));
    // The loop delay label, box and F/S buttons all start disabled; the window enables them
    // together when the settings report the loop controls enabled.
    t.push_back(label(QStringLiteral("lblLoop"), QStringLiteral("Loop Delay"))
                    .at(120, 600, 960, 225)
                    .in(timing)
                    .disabled());
    t.push_back(textBox(QStringLiteral("txtLoop"))
                    .at(1080, 570, 1260, 285)
                    .in(timing)
                    .disabled()
                    .tip(QStringLiteral("Loops per 60 ms")));
    t.push_back(button(QStringLiteral("cmdLoopFaster"), QStringLiteral("F"))
                    .at(2460, 570, 420, 285)
                    .in(timing)
                    .disabled()
                    .tip(QStringLiteral("Speed up CW")));
    t.push_back(button(QStringLiteral("cmdLoopSlower"), QStringLiteral("S"))
                    .at(2940, 570, 420, 285)
                    .in(timing)
                    .disabled()
                    .tip(QStringLiteral("Slow Down CW")));
    t.push_back(
        label(QStringLiteral("Label7"), QStringLiteral("Timer is the preferred option on most systems. "))
            .at(60, 930, 3760, 225)
            .condensed()
            .in(timing));

    t.push_back(
        button(QStringLiteral("Command4"), QStringLiteral("&Test")).at(kRight, 5760, 1080, 375).tab(tab++));
    // Hidden until Test shows it; the window hides it again when the sent message ends.
    t.push_back(label(QStringLiteral("Label23"), QStringLiteral("Sending!"))
                    .at(kRight + 1200, 5820, 1200, 255)
                    .font(0, true)
                    .colors(QColor(255, 0, 0))
                    .hidden());
    t.push_back(button(QStringLiteral("Command7"), QStringLiteral("Send Code Practice"))
                    .at(kRight, 6240, 2040, 375)
                    .tab(tab++));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Done"))
                    .at(kRight + 2400, 6240, 1200, 375)
                    .tab(tab++));
    // Shown only where the system refuses the keying thread real-time
    // priority: the operator should know why the rhythm may suffer.
    t.push_back(label(QStringLiteral("lblRealTime"),
        QStringLiteral("The system gives the CW keying no real-time priority: on a busy machine its timing "
                       "may slip. The README tells how to grant it."))
                    .at(kRight, 6660, kRightWidth, 390)
                    .wrap()
                    .hidden());
    return t;
}

// Maps a message index from 0 to 10 to its box through kMessageBoxes, so index 9 gives Text12, the
// F10 box; any other index gives nullptr.
QLineEdit* CWFrm::messageBox(int index)
{
    if (index < 0 || index >= 11)
        return nullptr;
    return design_.get<QLineEdit>(QLatin1String(kMessageBoxes[index]));
}

} // namespace keying
