#pragma once
// Every link the spotting window can drive, made by its name: the one place
// where a link class is named. The window makes one of each when it loads.

#include <QString>
#include <memory>

namespace spots {

class PacketSpotfrm;
class SpotLink;

// The link of a name ("TNC", "Telnet", "AGW Packet Engine"), working on
// `window`; null for a name with no link.
std::unique_ptr<SpotLink> makeSpotLink(const QString& name, PacketSpotfrm& window);

} // namespace spots
