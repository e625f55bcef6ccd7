#pragma once
// Text boxes whose value is saved between double quotes in a single-byte
// file ("log.txt", the settings files): a double quote or a line break would
// end the item early and shift every item after it, and a character the file
// cannot hold would be saved as "?" while the program kept the original.

class QChar;
class QLineEdit;

namespace platform {

// True when `c` can stand inside a quoted item of a single-byte file.
bool fitsQuotedItem(QChar c);

// Keeps out of the box every character that does not fit, whether typed,
// pasted or dropped; the rest of what was pasted goes in.
void keepQuotable(QLineEdit* box);

} // namespace platform
