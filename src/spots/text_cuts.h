#pragma once
// Received text as the spotting code cuts it: one character per received
// byte, cut at 1-based positions as the spot line format gives them. Every
// cut is checked against the text's length: one that starts past the end
// gives an empty text, one that runs past it gives what the text holds.

#include <QString>

namespace spots {

// `length` characters from `position` (1-based).
QString cutText(const QString& text, qsizetype position, qsizetype length);
// Everything from `position` (1-based) to the end.
QString cutFrom(const QString& text, qsizetype position);
// Blanks removed at both ends. Only blanks: a carriage return or line feed
// at the end of a received line stays part of it.
QString trimBlanks(const QString& text);
// Blanks removed at the end only (a baud rate saved in a fixed-width field).
QString withoutTrailingBlanks(QString text);
// Upper case, one character for one: a-z and the Latin-1 letters with an
// upper-case partner in Latin-1. The others (the sharp s, y with diaeresis)
// stay as they are, so that no position moves.
QString upperLatin1(const QString& text);

} // namespace spots
