/*
 * Makes a new link for a link name, bound to the spotting window, by exact comparison with each
 * link's name constant.
 */
#include "spots/spot_links.h"

#include "spots/agw_link.h"
#include "spots/packet_spot_window.h"
#include "spots/telnet_link.h"
#include "spots/tnc_link.h"

namespace spots {

std::unique_ptr<SpotLink> makeSpotLink(const QString& name, PacketSpotfrm& window)
{
    if (name == QLatin1String(kTncLink))
        return std::make_unique<TncLink>(window);
    if (name == QLatin1String(kTelnetLink))
        return std::make_unique<TelnetLink>(window);
    if (name == QLatin1String(kAgwLink))
        return std::make_unique<AgwLink>(window);
    // Any other name gives null, which the caller must test for.
    return nullptr;
}

} // namespace spots
