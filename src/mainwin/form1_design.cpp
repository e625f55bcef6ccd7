#include "log/section_table_data.h"
#include "mainwin/form1.h"

#include <QColor>
#include <algorithm>
#include <array>

// The main window as designed for a 640 x 480 screen, in twips (15 to the
// pixel). Every length below is a whole number of pixels so that the design
// size shows without rounding. The client area under the title bar and the
// menu bar ends near 6700 twips; the lowest control ends at 6435.
//
//   +------------------------------------------+----------------------+
//   | Recent Contacts  [Edit][Delete][Last 20] | Score Statistics     |
//   | ListView1                                | Label5 ... lblTotCon |
//   |                                          |   Sections Worked    |
//   |                                          | +------+------+----+ |
//   | #    Pr  Call         Ck   Sec           | | 1    | 5    | 8  | |
//   | [__] [_] [__________] [__] [___] [Clear] | | 2    |      | 9  | |
//   | lblDialog, the message line              | | 3    | 6    | 0  | |
//   | post-contest Time and Date (hidden)      | | 4    | 7    | CA | |
//   | Possible Duplicates                 [On] | |      |      |    | |
//   | lblDupe                                  | +------+------+----+ |
//   +------------------------------------------+----------------------+
//   | Band | op time, time on band | [Log "Time On"] | 12 A W1AW 75 CT | clocks |
//
// The spot list and band map are laid out by spotting at run time; in the
// design they are hidden and parked at the top so that they never count as
// the lowest control.

namespace mainwin {

namespace {

using platform::ControlSpec;

const QColor kTeal(0, 192, 192);
const QColor kGreen(0, 128, 0);
const QColor kCellGrey(192, 192, 192);
const QColor kDarkRed(128, 0, 0);
const QColor kListGrey(224, 224, 224);
const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;

// ---- left half: recent contacts, entry row, messages, partial calls ------

constexpr double kLeft = 30; // left margin of the left half
constexpr double kLeftWidth = 6060; // the ten list columns (5820) + scroll bar + frame

// ---- right half: statistics and the section grid --------------------------

constexpr double kRightText = 6165;
constexpr double kStatTop = 285;
constexpr double kStatPitch = 210;
constexpr double kStatCaptionWidth = 1980;
constexpr double kStatValueLeft = 8190;
constexpr double kStatValueWidth = 1320;

// The grid: three stacks of district blocks inside a frame of lines. Each
// block is a heading row over rows of two section cells; a row is 13 pixels
// tall with a one-pixel gap, and the dividers between blocks run in that gap.
constexpr double kFrameLeft = 6135;
constexpr double kFrameRight = 9555;
constexpr double kFrameTop = 1845;
constexpr double kGridTop = 1875; // first row, two pixels inside the frame
constexpr double kRowPitch = 210;
constexpr double kCellHeight = 195;
constexpr double kCellWidth = 525; // "WWW" with a pixel to spare each side
constexpr double kCellPitch = 540;
constexpr double kBlockWidth = kCellPitch + kCellWidth;
constexpr std::array<double, 3> kStackLeft = {6180, 7320, 8460};
constexpr std::array<double, 2> kStackDivider = {7275, 8415}; // x of the lines between stacks
constexpr int kGridRows = 19; // the tallest stack

// Which stack holds each group, in heading order; blocks follow one another
// down their stack.
constexpr std::array<int, logbook::kSectionGroupCount> kGroupStack = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};

constexpr double rowTop(int row)
{
    return kGridTop + row * kRowPitch;
}
// The gap between the row above `row` and `row` itself.
constexpr double dividerY(int row)
{
    return rowTop(row) - 15;
}
constexpr double kFrameBottom = rowTop(kGridRows); // a pixel below the last row, as at the top

// ---- bottom row -----------------------------------------------------------

constexpr double kBottomTop = 5910;
constexpr double kBottomUpper = 5925;
constexpr double kBottomLower = 6195;
constexpr double kBottomMiddle = 6060;
constexpr double kBottomLineHeight = 240;

// ---- spot area (hidden) ---------------------------------------------------

constexpr double kParkTop = 1000;
constexpr double kSpotLeft = 150;
constexpr double kSpotWidth = 9300;
constexpr double kSpotHeight = 900;
constexpr double kSpotLabelWidth = 600;
constexpr double kSpotLabelHeight = 195;
constexpr double kScaleLabelWidth = 700;

struct Cell {
    double left = 0, top = 0;
};

// The place of every grid label and heading, worked out from the group table.
struct GridPlaces {
    std::array<Cell, logbook::kSecCount + 1> section {}; // by section index
    std::array<Cell, logbook::kSectionGroupCount> heading {};
};

GridPlaces gridPlaces()
{
    GridPlaces p;
    std::array<int, 3> nextRow {};
    for (int g = 0; g < logbook::kSectionGroupCount; ++g) {
        const auto& group = logbook::kSectionGroups[g];
        const int stack = kGroupStack[g];
        const int row = nextRow[stack];
        const double left = kStackLeft[stack];
        p.heading[g] = {left, rowTop(row)};
        for (int k = 0; k < group.left.size(); ++k)
            p.section[logbook::sectionIndex(group.left[k])] = {left, rowTop(row + 1 + k)};
        for (int k = 0; k < group.right.size(); ++k)
            p.section[logbook::sectionIndex(group.right[k])] = {left + kCellPitch, rowTop(row + 1 + k)};
        nextRow[stack] = row + 1 + std::max(group.left.size(), group.right.size());
    }
    return p;
}

void addRecentContacts(std::vector<ControlSpec>& t)
{
    using namespace platform;
    t.push_back(label(QStringLiteral("lblRecentContacts"), QStringLiteral("Recent Contacts"))
                    .at(60, 60, 1650, 240)
                    .font(0, true));
    t.push_back(
        button(QStringLiteral("cmdEdit"), QStringLiteral("Edit Contact")).at(2370, 15, 1260, 300).hidden());
    t.push_back(button(QStringLiteral("cmdDelete"), QStringLiteral("Delete Contact"))
                    .at(3690, 15, 1470, 300)
                    .hidden());
    t.push_back(button(QStringLiteral("cmdList"), QStringLiteral("Last 20"))
                    .at(5220, 15, 870, 300)
                    .tip(QStringLiteral("List all or last 20 contacts (Listing all will slow the program)")));
    // The columns keep their given widths; the narrow face lets a five-digit
    // serial and a call with a portable suffix show whole in them.
    t.push_back(listView(QStringLiteral("ListView1"))
                    .at(kLeft, 345, kLeftWidth, 2655)
                    .colors(QColor(), kListGrey)
                    .condensed());
}

void addScoreStatistics(std::vector<ControlSpec>& t)
{
    using namespace platform;
    t.push_back(label(QStringLiteral("lblScorStats"), QStringLiteral("Score Statistics"))
                    .at(kRightText, 30, 2250, 240)
                    .font(0, true));
    struct Stat {
        const char* caption;
        const char* captionText;
        const char* value;
    };
    const Stat stats[] = {
        {"Label5", "Total Contacts.............", "lblTotCon"},
        {"Label6", "Total Sections Worked", "lblTotSec"},
        {"Label13", "Sections to go ............", "lblsectogo"},
        {"Label7", "Total Score..................", "lblTotScore"},
        {"Label8", "QSOs / Hr (last 20 min)", "lblAQSO20"},
        {"Label9", "QSOs / Hr (last 60 min)", "lblAQSO60"},
    };
    double top = kStatTop;
    for (const Stat& s : stats) {
        t.push_back(label(QString::fromLatin1(s.caption), QString::fromLatin1(s.captionText))
                        .at(kRightText, top, kStatCaptionWidth, kStatPitch));
        t.push_back(label(QString::fromLatin1(s.value)).at(kStatValueLeft, top, kStatValueWidth, kStatPitch));
        top += kStatPitch;
    }
}

void addEntryRow(std::vector<ControlSpec>& t)
{
    using namespace platform;
    struct Field {
        const char* heading;
        const char* name;
        double left, width;
        int maxLength;
    };
    const Field fields[] = {
        {"#", "txtNum", 30, 810, 5},
        {"Pr", "txtPre", 900, 420, 1},
        {"Call", "txtCall", 1380, 2160, 12},
        {"Ck", "txtCK", 3600, 510, 2},
        {"   Sec", "txtSec", 4170, 870, 4},
    };
    int i = 0;
    for (const Field& f : fields)
        t.push_back(labelAt(QStringLiteral("lblStation"), i++, QString::fromLatin1(f.heading))
                        .at(f.left, 3045, f.width, 210));
    i = 0;
    for (const Field& f : fields)
        t.push_back(
            textBox(QString::fromLatin1(f.name)).at(f.left, 3255, f.width, 315).maxLen(f.maxLength).tab(i++));
    // The post-contest fields continue the tab order after the section.
    t.push_back(button(QStringLiteral("cmdClear"), QStringLiteral("&Clear"))
                    .at(5130, 3255, 960, 315)
                    .tab(7)
                    .tip(QStringLiteral("Click to clear entry fields or press ALT C")));

    t.push_back(
        label(QStringLiteral("lblDialog"))
            .at(kLeft, 3630, kLeftWidth, 450)
            .colors(QColor(), kTeal)
            .wrap()
            .tip(QStringLiteral(
                "It is not necessary to press Space or Tab to tab unless the Callsign includes a \"/\".")));

    t.push_back(
        label(QStringLiteral("lblPostConTime"), QStringLiteral("Time")).at(30, 4185, 450, 225).hidden());
    t.push_back(textBox(QStringLiteral("txtPostConTime")).at(510, 4140, 750, 315).maxLen(5).tab(5).hidden());
    t.push_back(
        label(QStringLiteral("lblPostConDate"), QStringLiteral("Date")).at(1410, 4185, 450, 225).hidden());
    t.push_back(
        textBox(QStringLiteral("txtPostConDate")).at(1890, 4140, 1260, 315).maxLen(10).tab(6).hidden());

    t.push_back(label(QStringLiteral("lblPossDup"), QStringLiteral("               Possible Duplicates"))
                    .at(kLeft, 4515, 5100, 270)
                    .colors(kWhite, kGreen));
    t.push_back(button(QStringLiteral("cmdDup"), QStringLiteral("On"))
                    .at(5190, 4500, 900, 300)
                    .tip(QStringLiteral("Displaying partial dupes slows the program on older pc's.")));
    t.push_back(label(QStringLiteral("lblDupe")).at(kLeft, 4845, kLeftWidth, 990).align(kTopLeft).wrap());
}

void addSectionGrid(std::vector<ControlSpec>& t)
{
    using namespace platform;
    t.push_back(label(QStringLiteral("lblSecWkd"), QStringLiteral("  Sections Worked"))
                    .at(kRightText, 1590, 2250, 225)
                    .font(0, true));

    const GridPlaces places = gridPlaces();
    for (int g = 0; g < logbook::kSectionGroupCount; ++g) {
        const auto& group = logbook::kSectionGroups[g];
        const Cell c = places.heading[g];
        t.push_back(label(QString::fromLatin1(group.name), QString::fromLatin1(group.heading))
                        .at(c.left, c.top, kBlockWidth, kCellHeight)
                        .colors(kWhite, kGreen)
                        .font(0, true)
                        .align(kCentre));
    }
    // Start-up puts each section's abbreviation and name in; the design
    // caption only reserves the room of the widest.
    for (int i = 1; i <= logbook::kSecCount; ++i) {
        const Cell c = places.section[i];
        t.push_back(labelAt(QStringLiteral("Label10"), i, QStringLiteral("WWW"))
                        .at(c.left, c.top, kCellWidth, kCellHeight)
                        .colors(kDarkRed, kCellGrey)
                        .align(kCentre));
    }

    // The frame, the two lines between the stacks, and the dividers between
    // blocks. Stack 1 holds "1" to "4", stack 2 "5" to "7", stack 3 "8" to
    // "Canada"; where blocks of neighbouring stacks end on the same row, one
    // line serves both.
    const double a = kFrameLeft, ab = kStackDivider[0], bc = kStackDivider[1], c = kFrameRight;
    t.push_back(line(QStringLiteral("Line1"), a, kFrameTop, c, kFrameTop));
    t.push_back(line(QStringLiteral("Line2"), a, kFrameBottom, c, kFrameBottom));
    t.push_back(line(QStringLiteral("Line3"), a, kFrameTop, a, kFrameBottom));
    t.push_back(line(QStringLiteral("Line5"), c, kFrameTop, c, kFrameBottom));
    t.push_back(line(QStringLiteral("Line9"), ab, kFrameTop, ab, kFrameBottom));
    t.push_back(line(QStringLiteral("Line10"), bc, kFrameTop, bc, kFrameBottom));
    t.push_back(line(QStringLiteral("Line12"), a, dividerY(5), bc,
        dividerY(
            5))); // QStringLiteral("1") | QStringLiteral("2") and QStringLiteral("5") | QStringLiteral("6")
    t.push_back(line(QStringLiteral("Line14"), a, dividerY(9), ab,
        dividerY(9))); // QStringLiteral("2") | QStringLiteral("3")
    t.push_back(line(QStringLiteral("Line15"), a, dividerY(12), ab,
        dividerY(12))); // QStringLiteral("3") | QStringLiteral("4")
    t.push_back(line(QStringLiteral("Line19"), ab, dividerY(11), c,
        dividerY(11))); // QStringLiteral("6") | QStringLiteral("7") and QStringLiteral("0") |
                        // QStringLiteral("Canada")
    t.push_back(line(QStringLiteral("Line22"), bc, dividerY(3), c,
        dividerY(3))); // QStringLiteral("8") | QStringLiteral("9")
    t.push_back(line(QStringLiteral("Line24"), bc, dividerY(6), c,
        dividerY(6))); // QStringLiteral("9") | QStringLiteral("0")
}

void addBottomRow(std::vector<ControlSpec>& t)
{
    using namespace platform;
    const double h = kBottomLineHeight;
    t.push_back(label(QStringLiteral("lblBandSwitch"), QStringLiteral(" Band"))
                    .at(30, kBottomUpper, 660, h)
                    .align(kCentre));
    t.push_back(label(QStringLiteral("Label30"), QStringLiteral("160"))
                    .at(30, kBottomLower, 660, h)
                    .font(0, true)
                    .align(kCentre));

    t.push_back(
        label(QStringLiteral("Label12"), QStringLiteral(" Total Op Time")).at(780, kBottomUpper, 1290, h));
    t.push_back(
        label(QStringLiteral("lblttrack"), QStringLiteral("00:00:00")).at(2100, kBottomUpper, 840, h));
    t.push_back(
        label(QStringLiteral("Label14"), QStringLiteral(" Time On Band")).at(780, kBottomLower, 1290, h));
    t.push_back(
        label(QStringLiteral("lbltimeon"), QStringLiteral("00:00:00")).at(2100, kBottomLower, 840, h));
    t.push_back(button(QStringLiteral("cmdLogOn"), QStringLiteral("&Log \"Time On\""))
                    .at(3060, kBottomTop, 1560, 525)
                    .tip(QStringLiteral("Records On/Off times and controls duration clock.")));

    // The next serial number to send, followed by the own exchange.
    t.push_back(label(QStringLiteral("lblNumCurCon")).at(4770, kBottomMiddle, 660, h).font(0, true));
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("PRE")).at(5460, kBottomMiddle, 390, h));
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("CALL")).at(5880, kBottomMiddle, 1290, h));
    t.push_back(label(QStringLiteral("Label3"), QStringLiteral("CK")).at(7200, kBottomMiddle, 360, h));
    t.push_back(label(QStringLiteral("Label4"), QStringLiteral("SEC")).at(7590, kBottomMiddle, 510, h));

    t.push_back(
        label(QStringLiteral("lblCurTime"), QStringLiteral("Reg Time")).at(8220, kBottomUpper, 840, h));
    t.push_back(label(QStringLiteral("Label16"), QStringLiteral("am")).at(9090, kBottomUpper, 450, h));
    t.push_back(
        label(QStringLiteral("lblutctime"), QStringLiteral("UTC TIME")).at(8220, kBottomLower, 840, h));
    t.push_back(label(QStringLiteral("Label11"), QStringLiteral("UTC")).at(9090, kBottomLower, 450, h));
}

void addSpotArea(std::vector<ControlSpec>& t)
{
    using namespace platform;
    t.push_back(listView(QStringLiteral("txtDX"))
                    .at(kSpotLeft, kParkTop, kSpotWidth, kSpotHeight)
                    .colors(kWhite, kNavy)
                    .hidden());
    t.push_back(label(QStringLiteral("lblDX"))
                    .at(kSpotLeft, kParkTop, kSpotWidth, kSpotHeight)
                    .colors(kWhite, kNavy)
                    .hidden());
    const double axisY = kParkTop + kSpotHeight / 2;
    const double inset = kSpotLabelWidth / 2;
    t.push_back(
        line(QStringLiteral("LineDX"), kSpotLeft + inset, axisY, kSpotLeft + kSpotWidth - inset, axisY)
            .colors(kWhite)
            .hidden());
    for (int i = 0; i < 50; ++i) {
        t.push_back(labelAt(QStringLiteral("lblDXSpot"), i, QStringLiteral("DXLBL"))
                        .at(kSpotLeft, kParkTop, kSpotLabelWidth, kSpotLabelHeight)
                        .font(6.75)
                        .colors(kWhite)
                        .align(kCentre)
                        .hidden());
    }
    for (int k = 0; k < 5; ++k) {
        const double centre = kSpotLeft + inset + k * (kSpotWidth - 2 * inset) / 4;
        t.push_back(labelAt(QStringLiteral("lblFreqSpot"), k, QStringLiteral("lblFreqSpot"))
                        .at(centre - kScaleLabelWidth / 2, axisY + 30, kScaleLabelWidth, kSpotLabelHeight)
                        .colors(kWhite)
                        .align(kCentre)
                        .hidden());
    }
}

} // namespace

std::vector<platform::ControlSpec> form1DesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    addRecentContacts(t);
    addScoreStatistics(t);
    addEntryRow(t);
    addSectionGrid(t);
    addBottomRow(t);
    addSpotArea(t);
    t.push_back(timer(QStringLiteral("Timer1")).every(60000));
    t.push_back(timer(QStringLiteral("Timer2")).every(1000));
    t.push_back(other(QStringLiteral("SysInfo1")));
    t.push_back(other(QStringLiteral("cdbFile")));
    return t;
}

} // namespace mainwin
