#pragma once
// Where the program's files live. Bare file names always mean the working
// folder; the process never changes its current folder.

#include <QString>
#include <memory>

class QLockFile;

namespace start {

struct Folders {
    QString ProgDir; // working folder, the folder the program was started in
    QString ProgDrive; // its first character; on Linux always "/"
    QString DataDir; // per-user data folder, full path without a trailing "/"
    QString SharedDir; // the maker's shared folder
    QString XMLFile; // full path of "SharedUserPreferences.xml"
    QString XMLText; // the declaration and the elements, one per line
    // Held from the start to the end of the run, so that no second copy of
    // the program works in the same folder.
    std::shared_ptr<QLockFile> WorkingFolderLock;
};

Folders& folders();
void resetFolders();

// A bare file name resolved against the working folder.
QString workFile(const QString& name);

} // namespace start
