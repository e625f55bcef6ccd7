#include "keying/keying_ports.h"

#include "platform/seqfile.h"

#include <cmath>

namespace keying {

namespace {
// The control register sits at the base address + 2, and the port's address
// space ends at 32,767.
constexpr double kHighestBaseAddress = 32767 - 2;
constexpr double kHighestPortNumber = 255;
} // namespace

bool usablePortText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> port = platform::parseNumber(text);
    return port && std::nearbyint(*port) <= kHighestPortNumber;
}

std::optional<int> parallelBaseAddress(const QString& text)
{
    const std::optional<double> base = platform::parseNumber(text);
    if (!base || *base < 0 || *base > kHighestBaseAddress)
        return std::nullopt;
    return int(std::nearbyint(*base));
}

} // namespace keying
