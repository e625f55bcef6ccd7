#pragma once
// Where the program's files live. Bare file names always mean the working
// folder; the process never changes its current folder.

#include <QMap>
#include <QString>
#include <QStringList>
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
    // The folders that could not be made, each with its cause (the folder
    // that refused it and the system's reason), and the causes shown so
    // far: one cause is shown once a run.
    QMap<QString, QString> FoldersRefused;
    QStringList FolderCausesShown;
};

Folders& folders();
void resetFolders();

// A bare file name resolved against the working folder.
QString workFile(const QString& name);

} // namespace start
