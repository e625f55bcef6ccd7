#include "start/startup_step.h"

#include "start/data_folders.h"

namespace start {

SplashSteps standardSplashSteps()
{
    SplashSteps s;
    // The logo window is not built yet; the start goes straight on.
    s.showLogo = [] {};
    s.setUpDataFolders = [] { setUpDataFolders(); };
    return s;
}

void frmSplash_Load(const QString& workingFolder, const SplashSteps& steps)
{
    recordWorkingFolder(workingFolder);
    if (steps.showLogo)
        steps.showLogo();
    if (steps.setUpDataFolders)
        steps.setUpDataFolders();
    if (steps.showMainWindow)
        steps.showMainWindow();
}

} // namespace start
