#pragma once
// The spotting window's controls: the design table in the window's control
// order, the serial option groups of the TNC link, and which controls each
// link lets the operator use.

#include "platform/forms.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace spots {

// The client area as designed for the 9600 x 7200 twip screen.
inline constexpr double kSpotClientWidth = 9420;
inline constexpr double kSpotClientHeight = 5955;

// One frame of serial options and the options inside it, in order.
struct SerialOptionGroup {
    QString frame;
    QStringList options; // object names
};

// The TNC port's settings as the window offers them: port, baud, parity,
// data bits, stop bits, power line, handshaking.
const std::vector<SerialOptionGroup>& serialOptionGroups();
// The port option of port n (1..10).
QString portOptionName(int port);

std::vector<platform::ControlSpec> packetSpotDesignTable();

// The controls each link layout switches (object names). Every one of them
// is disabled before a link's layout enables its own.
const QStringList& transportControls();
const QStringList& tncControls();
const QStringList& telnetControls();
const QStringList& agwControls();

} // namespace spots
