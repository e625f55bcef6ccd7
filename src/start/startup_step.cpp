#include "start/startup_step.h"

#include "platform/prompts.h"
#include "start/data_folders.h"
#include "start/folders.h"
#include "start/logo_window.h"

#include <QDir>
#include <QLockFile>

namespace start {

SplashSteps standardSplashSteps()
{
    SplashSteps s;
    s.showLogo = showLogoWindow;
    s.setUpDataFolders = [] { setUpDataFolders(); };
    return s;
}

bool claimWorkingFolder(const QString& workingFolder)
{
    // Two copies in one folder both append to "log.txt": a contact logged in
    // one is lost when the other rewrites the file, and a serial goes out
    // twice. The lock goes with the process, however it ends.
    auto lock = std::make_shared<QLockFile>(workingFolder + QStringLiteral("/.quenda.lock"));
    if (lock->tryLock(0)) {
        folders().WorkingFolderLock = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return true;
    platform::prompts().messageBox(
        QStringLiteral(
            "Another copy of the program is already running in this working folder:\r\n\r\n%1"
            "\r\n\r\nOnly one copy at a time can keep the log there.  Please switch to the copy that "
            "is running.  This copy will now close.")
            .arg(QDir::toNativeSeparators(workingFolder)),
        QStringLiteral("Already Running"), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return false;
}

bool frmSplash_Load(const QString& workingFolder, const SplashSteps& steps)
{
    if (!claimWorkingFolder(workingFolder))
        return false;
    recordWorkingFolder(workingFolder);
    if (steps.showLogo)
        steps.showLogo();
    if (steps.setUpDataFolders)
        steps.setUpDataFolders();
    if (steps.showMainWindow)
        steps.showMainWindow();
    return true;
}

} // namespace start
