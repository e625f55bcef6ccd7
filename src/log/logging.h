#pragma once
// Turning the entry row into a logged contact, and reloading the log with
// every figure derived from it.

#include "log/main_view.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace logbook {

// The UTC moment of a local one: the offset in hours, rounded to whole
// minutes, so that offsets such as 3.5 or 5.75 count.
QDateTime utcFromLocal(const QDateTime& local, float utcOffsetHours);

// Sets the next-serial caption and keeps the copy the CW macros read.
void setNumCurCon(MainView& v, const QString& caption);

class DupeCheck;
class OperatingTime;
struct LogRecord;
class RecentContacts;

// The exchange as the operator typed it into the entry row, read once at the
// start of a logging attempt.
struct Exchange {
    QString num, pre, call, ck, sec;
};

// What became of one logging attempt.
enum class LogOutcome {
    Logged, // on the disk and in the log
    NotStored, // every check passed, but "log.txt" could not be written
    BadDateTime, // the post-contest date or time was refused
    FieldMissing, // a field of the exchange is missing
    BadSection, // the section is none of the table's
    Duplicate, // the call was worked before on the band
};

class ContactLogger {
public:
    ContactLogger(MainView& view, DupeCheck& dupes, RecentContacts& list, OperatingTime& operatingTime);

    // Logs the contact in the entry row when every check passes.
    LogOutcome Mains();
    // The required-field check; sets FieldMissing.
    void frmcmp();
    // Reloads "log.txt" and every figure and view derived from it. A log
    // that cannot be read ends the program after telling the operator.
    void mnuopen2();

    // True while a logging attempt runs. Its checks move the focus
    // themselves; that is not the operator leaving the call field, so the
    // call field's own duplicate check waits for the attempt's.
    bool logging() const { return logging_ > 0; }

    // Runs at the end of each attempt that logged a contact, with the contact
    // as logged: the main window adds there what the operator must know of it.
    void setAfterLogged(std::function<void(const LogRecord&)> then) { afterLogged_ = std::move(then); }

private:
    bool validatePostContest();
    // Appends the contact to "log.txt" and then to the log in memory; false,
    // with the operator told, when it could not be stored.
    bool storeContact(const Exchange& x);
    void showTotals();
    void prepareNextEntry();

    MainView& v_;
    DupeCheck& dupes_;
    RecentContacts& list_;
    OperatingTime& operatingTime_;
    int logging_ = 0;
    std::function<void(const LogRecord&)> afterLogged_;
};

} // namespace logbook
