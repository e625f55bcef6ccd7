#pragma once
// Received text as the spotting code cuts it: one character per received
// byte, cut at 1-based positions as the spot line format gives them. Every
// cut is checked against the text's length: one that starts past the end
// gives an empty text, one that runs past it gives what the text holds.

#include "platform/seqfile.h"

#include <QString>

namespace spots {

// `length` characters from `position` (1-based).
QString cutText(const QString& text, qsizetype position, qsizetype length);
// Everything from `position` (1-based) to the end.
QString cutFrom(const QString& text, qsizetype position);
// Blanks removed at both ends. Only blanks: a carriage return or line feed
// at the end of a received line stays part of it.
QString trimBlanks(const QString& text);
// Upper case, one character for one: a-z and the Latin-1 letters with an
// upper-case partner in Latin-1. The others (the sharp s, y with diaeresis)
// stay as they are, so that no position moves.
QString upperLatin1(const QString& text);

// Text from outside shown in a title, a list or a label holds only what
// prints: the control characters (C0, DEL and C1: a bell, an escape
// sequence's ESC, a NUL) are taken out...
using platform::isControlCharacter;
QString withoutControls(const QString& text);
// ...or, where positions must stay where they are, made blanks. A label
// that shows a line as received may keep its line breaks.
QString blankedControls(const QString& text, bool keepLineBreaks = false);

} // namespace spots
