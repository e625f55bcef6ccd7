#pragma once
// The 83 sections: the table, the grid of labels that shows which are
// worked, and the check of the section typed in the entry row.

#include "log/main_view.h"

#include <QString>

namespace logbook {

// Fills the section table and gives every grid label its abbreviation, full
// name as tool tip and the dark red of a grid not yet loaded.
void buildSectionTable(MainView& v);

// The index (1..83) of a section abbreviation, compared exactly; 0 for none.
int sectionIndexOf(const QString& abbr);

// Sets BadSection from txtSec; an invalid section is reported on the message
// line.
void CheckSection(MainView& v);

// Counts the contact just logged for the section in txtSec.
void TallySection(MainView& v);

// Gives grid label i the colour its count calls for.
void paintSectionLabel(MainView& v, int i);

} // namespace logbook
