#pragma once
// "Spot Last": a spot of the last logged contact, prepared in the send box
// for the operator to complete and send.

#include <QString>

namespace logbook {
struct LogRecord;
}

namespace spots {

struct SpotDraft {
    QString text;
    // The part to select, so that typing replaces it; a negative start puts
    // the caret at the end instead.
    qsizetype selectFrom = -1;
    qsizetype selectLength = 0;
};

// "DX <kHz> <call> <section> " from the contact's frequency in MHz; without
// a frequency, "Frequency in kHz" stands in its place, selected.
SpotDraft spotLastDraft(const logbook::LogRecord& contact);

} // namespace spots
