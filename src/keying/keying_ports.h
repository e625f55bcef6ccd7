#pragma once
// What the keying windows (CW, WinKey, voice keyer) share about their
// keying ports and setting boxes.

#include "platform/setting_boxes.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace keying {

// Only the control lines are used; nothing is ever sent on the port.
inline const QString kKeyingPortSettings = QStringLiteral("9600,N,8,1");

// Whether a keying port box's text names a port or none: a number up to
// 255 (0 or less, or nothing typed, is none). The keyers' ports are numbered
// as bytes, as the WinKey's is in its file.
bool usablePortText(const QString& text);

// The judges of the boxes every keying window has, `field` naming the box
// in the refusal: its serial port (usablePortText), its parallel port's
// address (parallelBaseAddress, nothing typed being no port), and the
// seconds between repeats of a message, nothing typed being no repeat.
platform::SettingBoxes::Judge portBoxJudge(const QString& field);
platform::SettingBoxes::Judge parallelAddressBoxJudge(const QString& field);
platform::SettingBoxes::Judge repeatBoxJudge(double longestSeconds);

// A keying window's number box the operator emptied shows "0" as he leaves
// it: no port. Only for what he typed: a saved value is never swapped.
void zeroUnlessNumber(QLineEdit* box);

// The parallel port's base address as a settings box holds it, decimal or
// "&H" hexadecimal, rounded to a whole number; nothing when the text names
// no address a control register (base + 2) can follow.
std::optional<int> parallelBaseAddress(const QString& text);

} // namespace keying
