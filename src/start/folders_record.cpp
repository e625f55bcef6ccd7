/*
 * One process-wide Folders record, reached through folders(); resetFolders replaces it with a
 * default one.
 */
#include "start/folders.h"

#include <QDir>
#include <QLockFile>

namespace start {

namespace {
Folders instance;
}

Folders& folders()
{
    return instance;
}

void resetFolders()
{
    instance = Folders {};
}

QString workFile(const QString& name)
{
    // With no recorded working folder, the current folder stands in.
    const QString dir = instance.ProgDir.isEmpty() ? QDir::currentPath() : instance.ProgDir;
    return dir + u'/' + name;
}

} // namespace start
