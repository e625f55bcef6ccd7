#pragma once
// Refusing a station already worked, and the list of logged calls that begin
// with what is being typed in the call field.

#include "log/main_view.h"
#include "log/records.h"

#include <QString>
#include <vector>

namespace logbook {

// The message line's text for a duplicate of the contact in `row`.
QString duplicateMessage(const LogRecord& r, int row);

// The rows whose call is exactly `call` (letter case counts), oldest first;
// the band plays no part.
std::vector<int> rowsWithCall(const ContactLog& log, const QString& call);

// The logged calls that begin with `typed`, newest first, each followed by
// one blank. The scan runs from the oldest row and stops as soon as the list
// is longer than 125 characters.
QString partialCallList(const ContactLog& log, const QString& typed);

class DupeCheck {
public:
    // `procedures` gives the voice navigation's "Dupe" prompt and whether it
    // is still being heard.
    DupeCheck(MainView& view, Procedures& procedures);

    // Refuses the call in the call field when it is anywhere in the log:
    // names the oldest earlier contact, beeps, asks for the "Dupe" prompt and
    // empties the entry row.
    void dupcheck();
    // Follows a key typed in the call field (0 for a swallowed one) before
    // the field takes it.
    void PartialCheck(int key);
    // Holds the keyboard until three seconds after the last duplicate.
    void DupeHold();
    // Switches the partial-call list on and off.
    void cmdDup_Click();

    // An operator who types a whole exchange in one stream has typed the
    // duplicate's check and section, and its Enter, before the red line
    // could be read: those keys land in the emptied row. Until a new
    // exchange is begun (a key in the begin field, Clear, or the next
    // logging attempt) the row may hold the rest of the duplicate.
    void endDuplicateExchange() { openDuplicate_ = 0; }
    // Ends the open duplicate's exchange and gives its log row; 0 when none
    // was open, or the log changed since and may no longer hold the row.
    int takeOpenDuplicate();
    // Refuses what is left of the duplicate's exchange with the duplicate's
    // own reason, in red, and empties the row for the next contact.
    void refuseRestOfDuplicate(int row);

private:
    void waitForDupePrompt();
    void showDuplicate(int row);

    MainView& v_;
    Procedures& p_;
    int openDuplicate_ = 0; // the log row named by the open duplicate
    uint64_t openDuplicateRevision_ = 0;
};

} // namespace logbook
