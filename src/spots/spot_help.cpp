/*
 * Builds the help text for the spotting window out of fixed groups of paragraphs. Each group is a
 * function that returns a reference to a static list. The list is built on the group's first call
 * and shared by every later one. spotHelpText chooses which groups apply from the link name and
 * joins their paragraphs in a fixed order. The closing group ends the help of every link, and the
 * hardware group ends most of them, so each is written only once.
 */
#include "spots/spot_help.h"

#include "spots/packet_spot_window.h"

#include <QStringList>

namespace spots {

namespace {

// The opening group, used only when no link is named. It comes first in the full help.
const QStringList& general()
{
    // A function-local static is built once, on the first call. Every call then returns a
    // reference to this same list, so asking for help again does not rebuild the text.
    static const QStringList p {
        QStringLiteral(
            "Use this form to configure your DX spotting options.  After you make your selections, a list or "
            "band map will display on the main form (as selected here) to keep you updated on the latest "
            "packet spots."),
        QStringLiteral(
            "The list will show the last 2-3 posts on the main form depending on your screen size.  The band "
            "map "
            "will display the prefixes posted for your current band.  To see the whole call and frequency, "
            "move "
            "your mouse over the prefix and observe either the tool tip or the Possible Duplicates box."),
        QStringLiteral(
            "The program keeps the last 50 DX posts regardless of band in memory. Your band map will cycle "
            "through these posts as they are received.  Posts received within the last 10 minutes will be "
            "yellow; posts 10-30 minutes old will be white and posts 30-60 minutes old will be gray."),
        QStringLiteral("If you are using the program's rig control features, you can right click any spot "
                       "displayed on the "
                       "main form's band map or HF spectrum map to tune your rig to the spot frequency. "
                       "Right clicking will "
                       "not change frequency when displaying the DX spots in list mode."),
    };
    return p;
}

// Used both for the full help and for the telnet link.
const QStringList& telnet()
{
    static const QStringList p {
        QStringLiteral(
            "If you have an Internet connection (either telephone line or high speed), the Telnet option is "
            "very easy to implement.  Just connect to the Internet by your regular ISP and click Open on "
            "this "
            "form.  Type your call sign when prompted and press enter."),
    };
    return p;
}

// Used both for the full help and for the TNC link.
const QStringList& tnc()
{
    static const QStringList p {
        QStringLiteral(
            "To use a Packet TNC, you will have to check your modem documentation for the proper serial port "
            "settings.  Use either Crtl C or the Esc key to send the Hex character to put your TNC in "
            "command "
            "mode (you do not have to press enter to send the Hex character).  Otherwise, just type and "
            "press "
            "enter to send text."),
        QStringLiteral(
            "One nice feature with the packet option is that you don't actually have to connect to another "
            "packet station.  Just click the DX Only check box so that only packets identified as DX will be "
            "displayed.  As long as DX posts are being transmitted the software will check recent posts to "
            "eliminate duplicate posts.  Even if you are connected, it is a good idea to check this box to "
            "eliminate miscellaneous comments, etc."),
    };
    return p;
}

// Each step of the AGW setup is its own paragraph. This gives every step its own blank line after
// it in the receive box.
const QStringList& agw()
{
    // The engine's download page is not named here: its address has moved
    // over the years, and a dead link helps nobody.
    static const QStringList p {
        QStringLiteral("This program will also interface with the AGW Packet Engine.  The AGW Packet engine "
                       "will interface "
                       "with your existing sound card (or TNC including Baypac) to send and receive Packet.  "
                       "To use the AGW "
                       "Packet Engine:"),
        QStringLiteral("- Download the freely available software from "),
        QStringLiteral(
            "The file to download is AGWPE.zip.  Instructions for use are on this website as well."),
        QStringLiteral("- Run the Packet Engine software and configure it as described on the AGW Packet "
                       "Engine website for "
                       "your sound card or TNC."),
        QStringLiteral("- Click Open from this program."),
        QStringLiteral("To send a connect request using the AGW packet engine, type in the format of"),
        QStringLiteral(":C Tesmar     or to disconnect :D"),
        QStringLiteral("and press enter (you can also use the Esc key to add a colon)."),
    };
    return p;
}

// Comes after the link's own groups for all four choices. Where the hardware group is used, it
// follows this one.
const QStringList& closing()
{
    static const QStringList p {
        QStringLiteral("When you have configured your DX spotting options, click Open to initiate the "
                       "communication.  Then "
                       "click Done to return to the main form."),
        QStringLiteral(
            "If the list is being displayed on the main form, you can click on it to quickly return to this "
            "form.  To return the main form to the original display, select None from the spotting options."),
    };
    return p;
}

// A single paragraph. It is added for no link, for the TNC link and for the AGW link, but not for
// telnet.
const QStringList& hardware()
{
    static const QStringList p {
        QStringLiteral("This code was developed and tested with a Kantronics KPC3+ TNC.")};
    return p;
}

// Compares the whole string without regard to case. A name with extra blanks, or only part of a
// name, does not match.
bool is(const QString& link, const char* name)
{
    return link.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QString spotHelpText(const QString& link)
{
    // Stays empty when no name matches. The loop below then adds nothing, and an empty string
    // comes back.
    std::vector<const QStringList*> groups;
    // The names are tested in this order, and the first match decides the groups.
    if (is(link, kNoLink))
        groups = {&general(), &telnet(), &tnc(), &agw(), &closing(), &hardware()};
    else if (is(link, kTncLink))
        groups = {&tnc(), &closing(), &hardware()};
    else if (is(link, kTelnetLink))
        groups = {&telnet(), &closing()};
    else if (is(link, kAgwLink))
        groups = {&agw(), &closing(), &hardware()};
    QString text;
    // The groups are walked in the order listed, and each group's paragraphs in their own order.
    // For example, the TNC link gives 2 + 2 + 1 = 5 paragraphs, so the text ends with a blank
    // line.
    for (const QStringList* g : groups) {
        // Each paragraph is followed by two CR LF pairs. The receive box counts each pair as one
        // line break, so this leaves one blank line between paragraphs.
        for (const QString& paragraph : *g)
            text += paragraph + QStringLiteral("\r\n\r\n");
    }
    return text;
}

} // namespace spots
