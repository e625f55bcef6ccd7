/*
 * Checks the telnet-port and TNC command-character boxes against their parsers, keeping for each
 * the text last taken so that a refused value can be put back. usableFor checks only the box the
 * named transport uses and takes its text when it passes. changedOnesUsable checks both boxes but
 * skips any still equal to its taken text, and takes nothing.
 */
#include "spots/typed_link_settings.h"

#include "platform/setting_boxes.h"
#include "spots/packet_spot_window.h"
#include "spots/telnet_link.h"
#include "spots/tnc_link.h"

#include <QLineEdit>

namespace spots {

TypedLinkSettings::TypedLinkSettings(QLineEdit* telnetPort, QLineEdit* commandCharacter)
    : telnetPort_(telnetPort)
    , commandCharacter_(commandCharacter)
{
}

void TypedLinkSettings::take()
{
    takenTelnetPort_ = telnetPort_->text();
    takenCommandCharacter_ = commandCharacter_->text();
}

bool TypedLinkSettings::usableFor(const QString& transport)
{
    if (transport.compare(QLatin1String(kTelnetLink), Qt::CaseInsensitive) == 0)
        return check(telnetPort_, takenTelnetPort_, false);
    if (transport.compare(QLatin1String(kTncLink), Qt::CaseInsensitive) == 0)
        return check(commandCharacter_, takenCommandCharacter_, false);
    // Any other transport uses neither box, so nothing is checked.
    return true;
}

bool TypedLinkSettings::changedOnesUsable()
{
    // Both, whichever link is chosen: a box left behind by a change of link
    // is saved all the same.
    const bool port = check(telnetPort_, takenTelnetPort_, true);
    // Kept in separate variables so that the character box is still checked, and refused, when the
    // port box already failed.
    const bool character = check(commandCharacter_, takenCommandCharacter_, true);
    return port && character;
}

bool TypedLinkSettings::check(QLineEdit* box, QString& taken, bool onlyChanged)
{
    // An unchanged box passes without parsing, even if its taken text would not parse.
    if (onlyChanged && box->text() == taken)
        return true;
    if (box == telnetPort_ && !telnetPort(box->text())) {
        // The taken text is restored before the refusal, so the box never keeps the value that
        // failed.
        box->setText(taken);
        platform::refuseSetting(QStringLiteral("Telnet Port must be a whole number from 1 to 65535."), box);
        return false;
    }
    if (box == commandCharacter_ && !tncCommandCharacter(box->text())) {
        box->setText(taken);
        platform::refuseSetting(
            QStringLiteral("TNC cmd mode hex character must be one or two hexadecimal digits, such as 03."),
            box);
        return false;
    }
    // A link opens with it: the value is taken.
    if (!onlyChanged)
        taken = box->text();
    return true;
}

} // namespace spots
