#pragma once
// What leaving one of the WinKey window's setting boxes does with its text.
// A number in range is sent to the device as a byte; a number out of range
// sends nothing and stays, so the device keeps its setting; a text that is
// no number is put back to the box's fallback.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace keying {

struct BoxCheck {
    std::optional<uint8_t> send;
    std::optional<QString> resetTo;
    bool operator==(const BoxCheck&) const = default;
};

// Speed, weight and ratio: `lowest` to `highest` inclusive.
BoxCheck checkSettingBox(const QString& text, double lowest, double highest, const QString& fallback);

// Lead-in and tail go to the device together, so leaving either box checks
// both. Only the box being left is put back to "0" when they cannot be sent
// (either is no number, or does not fit a byte).
struct LeadTailCheck {
    std::optional<std::pair<uint8_t, uint8_t>> send;
    bool resetLeftBox = false;
    bool operator==(const LeadTailCheck&) const = default;
};
LeadTailCheck checkLeadTail(const QString& leadIn, const QString& tail);

// The port box: the port number it gives (0 when it does not fit a byte),
// and "0" for a text that is no number.
struct PortCheck {
    uint8_t port = 0;
    std::optional<QString> resetTo;
    bool operator==(const PortCheck&) const = default;
};
PortCheck checkPortBox(const QString& text);

} // namespace keying
