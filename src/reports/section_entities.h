#pragma once
// Where a contest section lies, in the terms other logging programs file
// contacts by: the DXCC entity number and the two-letter state.

#include <QString>

namespace reports {

// DXCC entity numbers the sections fall in.
constexpr int kDxccCanada = 1;
constexpr int kDxccAlaska = 6;
constexpr int kDxccHawaii = 110;
constexpr int kDxccPuertoRico = 202;
constexpr int kDxccUSVirginIslands = 285;
constexpr int kDxccUnitedStates = 291;

// The entity of a section abbreviation as stored (compared exactly); every
// section not in Canada, Alaska, Hawaii or the two islands is in the United
// States, so the result is never 0.
int SectionToDXCC(const QString& section);

// The state of a section: the state that the section is part of, the empty
// text for Puerto Rico and the Virgin Islands, else the abbreviation itself.
QString SectionToState(const QString& section);

} // namespace reports
