/*
 * Pads or cuts text to a fixed width with trailing blanks, and strips only those trailing blanks
 * again.
 */
#include "platform/fixed_width_text.h"

namespace platform {

QString fixedWidth(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace platform
