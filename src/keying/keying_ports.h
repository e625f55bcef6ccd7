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

// Shows "0" in a keying window's port box left holding no number: no port.
// The windows call it as the operator leaves a box he changed, and only
// then: a saved value passed over is never swapped.
void zeroUnlessNumber(QLineEdit* box);

// The parallel port's base address as a settings box holds it, decimal or
// "&H" hexadecimal, rounded to a whole number; nothing when the text names
// no address a control register (base + 2) can follow.
std::optional<int> parallelBaseAddress(const QString& text);

} // namespace keying
