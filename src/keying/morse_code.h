#pragma once
// The Morse table as the keyer sends it: each character as a pattern of
// units, "1" key down and "0" key up. A dit is "1", a dah "111", the elements
// of a character are one unit apart, and every pattern ends with the three
// units between characters.

#include <QByteArray>
#include <QChar>

namespace keying {

// The pattern of `ch`, looked up in upper case. Letters, digits, ". , ? /",
// and the prosigns AR "[", SK "]", KN ";", CL "\" and BT "=" or "-". Empty
// for every other character, the blank and "!" included: those key nothing
// of their own.
QByteArray morsePattern(QChar ch);

// The same written into `out` without taking any memory: the number of
// units written, 0 for a character that keys nothing.
constexpr qsizetype kLongestPattern = 40;
qsizetype morsePatternInto(QChar ch, char (&out)[kLongestPattern]);

// The units of key-up that a blank keys: a word space of 8 units, lengthened
// or shortened by `wordSpace` units (rounded to whole units, halves to the
// even neighbour); at -8 or below it takes no time. Every character already
// ends with three units up, so at 0 a blank between words gives 11.
qint64 wordSpaceUnits(double wordSpace);

} // namespace keying
