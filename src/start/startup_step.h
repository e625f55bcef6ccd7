#pragma once
// The program's first start-up step: it records the working folder, shows
// the logo, prepares the per-user folders and the shared XML preferences,
// and hands over to the main window. It has no window of its own.

#include <QString>
#include <functional>

namespace start {

struct SplashSteps {
    // Shows the logo window modally and returns when it has closed.
    std::function<void()> showLogo;
    // Finds or makes the data and shared folders, loads the shared XML
    // preferences and makes the "BACKUP" folder.
    std::function<void()> setUpDataFolders;
    // Loads the main window (its own start-up sequence) and shows it.
    std::function<void()> showMainWindow;
};

// The logo window and the folder steps; showing the main window is left to
// the caller, which owns it.
SplashSteps standardSplashSteps();

// Takes the working folder for this copy of the program until it ends. When
// another running copy holds it, tells the operator and returns false,
// having touched no file. A folder where no lock can be made at all (one
// that cannot be written) is not refused: no copy can keep a log there.
bool claimWorkingFolder(const QString& workingFolder);

// Runs the start-up step with `workingFolder` as the program's working
// folder. False when another copy holds the folder: the program then ends at
// once, and no step has run.
bool frmSplash_Load(const QString& workingFolder, const SplashSteps& steps);

} // namespace start
