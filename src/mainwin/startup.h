#pragma once
// The main window's start-up and shutdown: the load sequence that lays the
// window out, restores the preferences, asks for the station and the log and
// starts the keyers and the rig; the close request, the unload of the child
// windows with the backup copy, the last step that logs the operator off,
// and File > Exit.
//
// Most steps belong to other concerns. They are called through StartupSteps,
// which the main window fills; a step whose owner is not built yet is a
// stand-in that only counts its calls (standInCalls) or, where the sequence
// needs its effect, does the least that keeps the sequence whole.

#include "log/main_view.h"
#include "log/station_dialog.h"

#include <QString>
#include <functional>
#include <vector>

namespace mainwin {

// A window of another subsystem that the main window unloads when it closes.
struct ChildWindow {
    QString name;
    std::function<bool()> loaded; // false (or unset): never opened, so skipped
    std::function<void()> unload; // unloads it, running its own unload step
};

struct StartupSteps {
    // Load, in the order they run.
    std::function<void()> ScaleMainWindowToScreen;
    std::function<void()> CreateListColumns; // start-up message, both lists' columns
    std::function<void()> buildSectionTable;
    std::function<void()> setPreferenceDefaults;
    std::function<void()> LoadPref; // also ticks the needed-spot menu items
    std::function<void()> CheckUTCOffset;
    std::function<void()> ApplyFormSize;
    std::function<void()> showCurrentBand; // band label and band menu ticks
    std::function<void()> tickTabOrderMenu; // the begin-field option's menu tick
    logbook::StationSetupHooks station; // the station dialog's calls
    std::function<void()> mnuopen2;
    std::function<void()> NewLog; // ends with a load of the log, whatever the answer
    std::function<void(int tabOrder)> setTabPositions; // the entry fields' tab order
    std::function<void()> LoadCWFile;
    std::function<void()> FitMainWindow;
    std::function<void()> RigControlfrm_Command1_Click; // starts rig polling
    std::function<void()> giveFirstFocus; // the entry row's first focus, in the begin field

    std::function<void()> RefreshBandMap; // on every activation

    // Shutdown.
    std::vector<ChildWindow> childWindows; // in the order they are unloaded
    std::function<void()> Backup;
    std::function<bool()> SavePref;
    // Ends the program after the last step of a close.
    std::function<void()> endAfterUnload;
};

// The names of the child windows, in the order the main window unloads them.
const std::vector<QString>& childWindowNames();

// How often each stand-in step has been called since the last reset, by the
// name of its StartupSteps member ("LoadCWFile", "Backup", "PhoneFrm" for a
// child window's unload, "station.ResizeToScreen" ...).
int standInCalls(const QString& step);
void resetStandInCalls();

class Startup {
public:
    // Every step starts as a stand-in; the main window then sets the steps
    // whose owners exist.
    explicit Startup(logbook::MainView& view);
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    StartupSteps& steps() { return steps_; }

    void Form_Load();
    void Form_Activate();
    // The close request: true when the close is refused.
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Terminate();
    void mnuExit_Click();
    void mnuSetup_Click();

    // The main window's close: the request, then, unless it was refused, the
    // unload and the last step. True when the window may close. Runs the
    // steps once; a later close just goes through.
    bool closeRequested();

private:
    void OpenLogAtStartup();
    void logOffAtEnd();
    void installStandIns();

    logbook::MainView& v_;
    StartupSteps steps_;
    bool unloaded_ = false;
};

// The band text as the rest of the program compares it: a saved band that
// reads as the number of a contest band ("020", "20.0") becomes that band's
// own text ("20"); anything else is left as it is.
QString normalisedBand(const QString& band);

} // namespace mainwin
