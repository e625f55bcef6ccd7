#pragma once
// Where the program's files live. Bare file names always mean the working
// folder; the process never changes its current folder.

#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class QLockFile;

namespace start {

// Why a folder could not be made: the folder that refused it and the
// system's reason (an errno value).
struct FolderRefusal {
    QString folder;
    int code = 0;
    bool operator==(const FolderRefusal&) const = default;
};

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
    // The folders that could not be made, each with its cause (the folder
    // that refused it and the system's reason), and the causes shown so
    // far: one cause is shown once a run.
    QMap<QString, FolderRefusal> FoldersRefused;
    QList<FolderRefusal> FolderCausesShown;
};

Folders& folders();
void resetFolders();

// A bare file name resolved against the working folder.
QString workFile(const QString& name);

} // namespace start
