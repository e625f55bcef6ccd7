#pragma once
// Turning the entry row into a logged contact, and reloading the log with
// every figure derived from it.

#include "log/main_view.h"

#include <QDateTime>
#include <QString>

namespace logbook {

// The UTC moment of a local one: the offset in hours, rounded to whole
// minutes, so that offsets such as 3.5 or 5.75 count.
QDateTime utcFromLocal(const QDateTime& local, float utcOffsetHours);

// Sets the next-serial caption and keeps the copy the CW macros read.
void setNumCurCon(MainView& v, const QString& caption);

class ContactLogger {
public:
    ContactLogger(MainView& view, Procedures& procedures);

    // Logs the contact in the entry row when every check passes.
    void Mains();
    // The required-field check; sets FieldMissing.
    void frmcmp();
    // Reloads "log.txt" and every figure and view derived from it. A log
    // that cannot be read ends the program after telling the operator.
    void mnuopen2();

private:
    bool validatePostContest();
    bool storeContact();
    void prepareNextEntry();

    MainView& v_;
    Procedures& p_;
};

} // namespace logbook
