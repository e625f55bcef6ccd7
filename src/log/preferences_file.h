#pragma once
// "nspref.txt": the station identity and the main window's options, 19
// items, one per line, in the working folder.

#include <QByteArray>

class QObject;

namespace logbook {

// Gives every item of "nspref.txt" its default.
void setPreferenceDefaults();

// The 19 items as "nspref.txt" holds them, from the current values.
QByteArray preferencesFileBytes();

// Writes every preference to "nspref.txt" in the working folder; false when
// the file could not be written (the old file then stands).
[[nodiscard]] bool SavePref();
// SavePref for a command whose setting still holds for this run when it
// cannot be stored: a failure is reported as "The <what> could not be saved
// in "nspref.txt"." Returns whether it was saved.
bool SavePrefReporting(const QString& what);
// The report of a setting that could not be stored, for callers that saved
// through the main window's procedure.
void reportPrefUnsaved(const QString& what);

// Gives every item its default, then reads "nspref.txt" in order; reading
// stops at the first item that is missing or unusable, and that item and the
// later ones keep their defaults. Then ticks the needed-spot menu items
// (found by name among the children of `menus`) whose options are on.
void LoadPref(QObject* menus = nullptr);

} // namespace logbook
