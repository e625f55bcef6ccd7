/*
 * Joins the four kept serial fields with commas into the text a port opens with.
 */
#include "platform/serial_options.h"

#include "platform/fixed_width_text.h"

namespace platform {

QString serialSettingsText(
    const QString& baud, const QString& parity, const QString& dataBits, const QString& stopBits)
{
    return withoutTrailingBlanks(baud) + u',' + parity + u',' + dataBits + u',' + stopBits;
}

} // namespace platform
