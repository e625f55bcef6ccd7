#pragma once
// The 83 ARRL and RAC sections in their fixed order, and the district groups
// in which the main window's section grid shows them. Index i (from 1) names
// the same section everywhere: entry i of the table is grid label Label10(i).
// West Central Florida is entry 80, after the Northern Territories, although
// the grid shows it among the other call-area 4 sections.

#include "log/records.h"

#include <array>
#include <string_view>

// The C library owns the global name `log`, so the contest log's code lives
// in `logbook`.
namespace logbook {

struct SectionInfo {
    const char* abbr;
    const char* name;
};

// kSections[i - 1] is section i.
inline constexpr SectionInfo kSections[kSecCount] = {
    {"CT", "Connecticut"},
    {"EMA", "East Massachusetts"},
    {"ME", "Maine"},
    {"NH", "New Hampshire"},
    {"RI", "Rhode Island"},
    {"VT", "Vermont"},
    {"WMA", "West Massachusetts"},
    {"NNY", "North New York"},
    {"ENY", "East New York"},
    {"NLI", "NY Long Island"},
    {"NNJ", "North New Jersey"},
    {"SNJ", "South New Jersey"},
    {"WNY", "West New York"},
    {"DE", "Delaware"},
    {"EPA", "East Pennsylvania"},
    {"MDC", "Maryland-DC"},
    {"WPA", "West Pennsylvania"},
    {"AL", "Alabama"},
    {"GA", "Georgia"},
    {"KY", "Kentucky"},
    {"NC", "North Carolina"},
    {"NFL", "North Florida"},
    {"SC", "South Carolina"},
    {"SFL", "South Florida"},
    {"TN", "Tennessee"},
    {"VA", "Virginia"},
    {"PR", "Puerto Rico"},
    {"VI", "Virgin Islands"},
    {"AR", "Arkansas"},
    {"LA", "Louisiana"},
    {"MS", "Mississippi"},
    {"NM", "New Mexico"},
    {"NTX", "North Texas"},
    {"OK", "Oklahoma"},
    {"STX", "South Texas"},
    {"WTX", "West Texas"},
    {"EB", "East Bay"},
    {"LAX", "Los Angeles"},
    {"ORG", "Orange"},
    {"SB", "Santa Barbara"},
    {"SCV", "Santa Clara Valley"},
    {"SDG", "San Diego"},
    {"SF", "San Francisco"},
    {"SJV", "San Joaquin Valley"},
    {"SV", "Sacramento Valley"},
    {"PAC", "Pacific"},
    {"AZ", "Arizona"},
    {"EWA", "East Washington"},
    {"ID", "Idaho"},
    {"MT", "Montana"},
    {"NV", "Nevada"},
    {"OR", "Oregon"},
    {"UT", "Utah"},
    {"WWA", "West Washington"},
    {"WY", "Wyoming"},
    {"AK", "Alaska"},
    {"MI", "Michigan"},
    {"OH", "Ohio"},
    {"WV", "West Virginia"},
    {"IL", "Illinois"},
    {"IN", "Indiana"},
    {"WI", "Wisconsin"},
    {"CO", "Colorado"},
    {"IA", "Iowa"},
    {"KS", "Kansas"},
    {"MN", "Minnesota"},
    {"MO", "Missouri"},
    {"NE", "Nebraska"},
    {"ND", "North Dakota"},
    {"SD", "South Dakota"},
    {"NL", "Newfoundland-Labrador"},
    {"MAR", "Maritime"},
    {"QC", "Quebec"},
    {"ONN", "Ontario North"},
    {"MB", "Manitoba"},
    {"SK", "Saskatchewan"},
    {"AB", "Alberta"},
    {"BC", "British Columbia"},
    {"NT", "Northern Territories"},
    {"WCF", "West Central Florida"},
    {"ONS", "Ontario South"},
    {"ONE", "Ontario East"},
    {"GTA", "Greater Toronto Area"},
};

// The index (1..83) of a section abbreviation, compared exactly; 0 when none.
constexpr int sectionIndex(std::string_view abbr)
{
    for (int i = 0; i < kSecCount; ++i) {
        if (abbr == kSections[i].abbr)
            return i + 1;
    }
    return 0;
}

// One column of a grid group, top to bottom; unused places are null.
struct SectionColumn {
    std::array<const char*, 6> abbr {};

    constexpr int size() const
    {
        int n = 0;
        while (n < int(abbr.size()) && abbr[n])
            ++n;
        return n;
    }
    constexpr const char* operator[](int i) const { return abbr[i]; }
    constexpr auto begin() const { return abbr.begin(); }
    constexpr auto end() const { return abbr.begin() + size(); }
};

// A block of the section grid: its heading label and two columns of sections,
// filled top to bottom, left column first.
struct SectionGroup {
    const char* heading; // the heading's caption
    const char* name; // the heading label's object name
    SectionColumn left;
    SectionColumn right;
};

inline constexpr int kSectionGroupCount = 11;

// The groups in heading order: the US call areas 1 to 9 and 0, then Canada.
inline constexpr SectionGroup kSectionGroups[kSectionGroupCount] = {
    {"1", "lblSecOne", {{"CT", "EMA", "ME", "NH"}}, {{"RI", "VT", "WMA"}}},
    {"2", "lblSecTwo", {{"NNY", "ENY", "NLI"}}, {{"NNJ", "SNJ", "WNY"}}},
    {"3", "lblSecThre", {{"DE", "EPA"}}, {{"MDC", "WPA"}}},
    {"4", "lblSecFour", {{"AL", "GA", "KY", "NC", "NFL", "SC"}}, {{"SFL", "WCF", "TN", "VA", "PR", "VI"}}},
    {"5", "lblSecFive", {{"AR", "LA", "MS", "NM"}}, {{"NTX", "OK", "STX", "WTX"}}},
    {"6", "lblSecSix", {{"EB", "LAX", "ORG", "SB", "SCV"}}, {{"SDG", "SF", "SJV", "SV", "PAC"}}},
    {"7", "lblSecSeven", {{"AZ", "EWA", "ID", "MT", "NV"}}, {{"OR", "UT", "WWA", "WY", "AK"}}},
    {"8", "lblSecEight", {{"MI", "OH"}}, {{"WV"}}},
    {"9", "lblSecNine", {{"IL", "IN"}}, {{"WI"}}},
    {"0", "lblSecZero", {{"CO", "IA", "KS", "MN"}}, {{"MO", "NE", "ND", "SD"}}},
    {"Canada", "lblSecCA", {{"NL", "MAR", "QC", "ONN", "ONS", "ONE"}},
        {{"GTA", "MB", "SK", "AB", "BC", "NT"}}},
};

} // namespace logbook
