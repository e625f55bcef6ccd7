#include "start/startup_step.h"

#include "start/data_folders.h"
#include "start/logo_window.h"

namespace start {

SplashSteps standardSplashSteps()
{
    SplashSteps s;
    s.showLogo = showLogoWindow;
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
