#pragma once
// The per-user folders: the maker's folder in the user's documents folder,
// holding the program's data folder (with its "BACKUP" folder) and the folder
// shared with the maker's other programs.

#include <QString>
#include <cstdint>

namespace start {

// Makes sure that base + companyFolder and base + companyFolder +
// programFolder exist and returns base + companyFolder. Both names begin with
// "/". The base is "My Documents" or "Documents" in the profile folder
// (USERPROFILE, else HOME), else the application-data folder (APPDATA, else
// XDG_DATA_HOME, else ~/.local/share). An entry counts as present whatever
// the case of its name, and a file counts as well as a folder; paths are
// returned with the names as they stand on disk.
QString FindDataFolder(const QString& companyFolder, const QString& programFolder);

// Creates the last level of `path` unless an entry of that name is there
// already; the parent must exist. With report 1 a failure is shown in a
// message box, with report 0 it is silent.
void MakeDir(const QString& path, uint8_t report);

// True when the operator was told why `folder` could not be made: a file
// that cannot be written there for want of it needs no message of its own.
bool folderFailureShown(const QString& folder);

// The leading run of digits and capital letters of a call sign, for use in a
// file name; "YourCall" when there is none.
QString CallForFileName(const QString& callSign);

// Records the folder the program was started in.
void recordWorkingFolder(const QString& folder);

// The folder steps of the start-up: finds or makes the data and shared
// folders, loads the shared XML preferences and makes the "BACKUP" folder.
void setUpDataFolders();

} // namespace start
