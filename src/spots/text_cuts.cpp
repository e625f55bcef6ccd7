/*
 * Carries out the 1-based cuts and the per-character cleanups of received text. Every cleanup
 * except withoutControls keeps one character for one, so positions computed on the input still
 * hold on the result.
 */
#include "spots/text_cuts.h"

#include <algorithm>

namespace spots {

QString cutText(const QString& text, qsizetype position, qsizetype length)
{
    // For example, cutText("ABCDE", 4, 5) gives "DE", and position 0 or 6 gives an empty text.
    if (position < 1 || length <= 0 || position > text.size())
        return {};
    return text.mid(position - 1, std::min(length, text.size() - (position - 1)));
}

QString cutFrom(const QString& text, qsizetype position)
{
    if (position < 1 || position > text.size())
        return {};
    return text.mid(position - 1);
}

QString trimBlanks(const QString& text)
{
    // Only U+0020 counts as a blank; tabs stay.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString upperLatin1(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Shifts by 0x20 within a-z and 0xE0..0xFE, skipping the division sign 0xF7; sharp s
        // (0xDF) and y with diaeresis (0xFF) fall outside these ranges and stay.
        if ((u >= u'a' && u <= u'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = QChar(char16_t(u - 0x20));
    }
    return out;
}

QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isControlCharacter(c))
            out += c;
    }
    return out;
}

QString blankedControls(const QString& text, bool keepLineBreaks)
{
    QString out = text;
    for (QChar& c : out) {
        // Each control character becomes one blank, so the length is kept.
        if (isControlCharacter(c) && !(keepLineBreaks && (c == u'\r' || c == u'\n')))
            c = u' ';
    }
    return out;
}

} // namespace spots
