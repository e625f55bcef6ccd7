#pragma once
// Changing the log other than by logging a contact: deleting and editing a
// contact, starting a new log, the backup copies, archiving and restoring.
//
// Deletes and edits change the log in memory, rewrite "log.txt" from it and
// reload it; new, archive and restore act on the files and reload when the
// working log changed. After every reload the log in memory is what the file
// holds.

#include "log/main_view.h"

#include <QString>
#include <functional>
#include <optional>

namespace logbook {

// Writes rows 1..QSOCount to "log.txt" through a new file that replaces the
// old one only when complete. On failure the operator is told and the old
// file stands; returns whether it was written.
bool RewriteLogFile();

// The copy kept when the program closes: made only when the log holds a
// contact and its count differs from the count of its first load. Silent.
void Backup();

// Copies "log.txt" into the BACKUP folder as "yyyymmddhhnn.log", the local
// time of the copy. A file is never replaced: when the name is taken the copy
// is "yyyymmddhhnn_2.log", then "_3", and so on. Returns the path written,
// nothing on failure.
std::optional<QString> backupLogFile();

// The BACKUP folder in the data folder.
QString backupFolder();

// The default archive name: the call's leading capitals and digits ("YourCall"
// without any), the local date "yyyy-mm-dd" and ".log".
QString defaultArchiveName();

class ContactLogger;
class RecentContacts;

class LogMaintenance {
public:
    LogMaintenance(MainView& view, ContactLogger& logger, RecentContacts& list);

    // The "Rec#" of the list's selected row; nothing when none is selected.
    void setSelectedRec(std::function<std::optional<int>()> selectedRec)
    {
        selectedRec_ = std::move(selectedRec);
    }

    // The buttons under the list act on the selected row.
    void cmdDelete_Click() { deleteContact(selected()); }
    void cmdEdit_Click() { editContact(selected()); }
    // Deletes and edits the contact in row `rec` of the log. With no row
    // they only hide the two buttons.
    void deleteContact(std::optional<int> rec);
    void editContact(std::optional<int> rec);

    // File > New: asks for "YES", empties the log and the operating-time
    // records, then reloads; the rates follow.
    void mnuNew_Click();
    void NewLog();
    void mnuArchive_Click();
    void mnuRestore_Click();

private:
    std::optional<int> selected() const;
    void reload();

    MainView& v_;
    ContactLogger& logger_;
    RecentContacts& list_;
    std::function<std::optional<int>()> selectedRec_;
};

} // namespace logbook
