#pragma once
// The 83 sections: the table, the grid of labels that shows which are
// worked, and the check of the section typed in the entry row.

#include "log/main_view.h"
#include "log/records.h"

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

// Counts one contact for the section named `abbr` (compared exactly): the
// load counts every row with it, logging the contact just logged. Returns
// the section's index when that was its first contact, so that its grid
// label turns to the worked colour; 0 otherwise, also for a text that names
// no section.
int tallySection(SectionTable& t, const QString& abbr);

// Two points per contact, times the sections worked.
qint64 contestScore(const SectionTable& t, const ContactLog& log);
qint64 contestScore(qint64 contacts, qint64 sectionsWorked);

// Gives grid label i the colour its count calls for.
void paintSectionLabel(MainView& v, int i);

} // namespace logbook
