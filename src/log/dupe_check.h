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

private:
    void waitForDupePrompt();

    MainView& v_;
    Procedures& p_;
};

} // namespace logbook
