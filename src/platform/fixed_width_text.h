#pragma once
// Text kept in a fixed-width field of a settings file: padded with blanks on
// the way in, the blanks dropped again on the way out.

#include <QString>

namespace platform {

// The text as a fixed-width field of `width` characters holds it: cut, or
// padded with blanks on the right.
QString fixedWidth(const QString& text, int width);
// Blanks removed at the end only; other white space stays.
QString withoutTrailingBlanks(const QString& text);

} // namespace platform
