#pragma once
// The main window's start-up and shutdown: the load sequence that lays the
// window out, restores the preferences, asks for the station and the log and
// starts the keyers and the rig; the close request, the unload of the child
// windows with the backup copy, the last step that logs the operator off,
// and File > Exit.
//
// Most steps belong to other concerns. They are called through StartupSteps,
// which the main window fills; a step that nobody filled is a wiring fault.

#include "log/main_view.h"
#include "log/station_dialog.h"

#include <QString>
#include <functional>
#include <vector>

namespace mainwin {

// A window of another subsystem that the main window unloads when it closes.
struct ChildWindow {
    QString name;
    std::function<bool()> loaded; // false: never opened, so skipped
    std::function<void()> unload; // unloads it, running its own unload step
};

struct StartupSteps {
    template<class Signature> using Hook = logbook::Hook<Signature>;

    // Load, in the order they run.
    Hook<void()> ScaleMainWindowToScreen {"ScaleMainWindowToScreen"};
    Hook<void()> CreateListColumns {"CreateListColumns"}; // start-up message, both lists' columns
    Hook<void()> buildSectionTable {"buildSectionTable"};
    Hook<void()> setPreferenceDefaults {"setPreferenceDefaults"};
    Hook<void()> LoadPref {"LoadPref"}; // also ticks the needed-spot menu items
    Hook<void()> CheckUTCOffset {"CheckUTCOffset"};
    Hook<void()> ApplyFormSize {"ApplyFormSize"};
    Hook<void()> showCurrentBand {"showCurrentBand"}; // band label and band menu ticks
    Hook<void()> tickTabOrderMenu {"tickTabOrderMenu"}; // the begin-field option's menu tick
    // Loads the voice keyer's window, hidden, with the settings just read
    // from "wave2.txt".
    Hook<void()> loadVoiceKeyer {"loadVoiceKeyer"};
    logbook::StationSetupHooks station; // the station dialog's calls
    Hook<void()> mnuopen2 {"mnuopen2"};
    Hook<void()> NewLog {"NewLog"}; // ends with a load of the log, whatever the answer
    Hook<void(int tabOrder)> setTabPositions {"setTabPositions"}; // the entry fields' tab order
    Hook<void()> LoadCWFile {"LoadCWFile"};
    Hook<void()> FitMainWindow {"FitMainWindow"};
    Hook<void()> RigControlfrm_Command1_Click {"RigControlfrm_Command1_Click"}; // starts rig polling
    Hook<void()> giveFirstFocus {"giveFirstFocus"}; // the entry row's first focus, in the begin field

    Hook<void()> RefreshBandMap {"RefreshBandMap"}; // on every activation

    // Shutdown.
    std::vector<ChildWindow> childWindows; // in the order they are unloaded
    Hook<void()> Backup {"Backup"};
    Hook<bool()> SavePref {"SavePref"};
    // Ends the program after the last step of a close.
    Hook<void()> endAfterUnload {"endAfterUnload"};
};

// The names of the child windows, in the order the main window unloads them.
const std::vector<QString>& childWindowNames();

class Startup {
public:
    // The main window sets every step; until then only the child windows'
    // names and the end of the program are known.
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

    logbook::MainView& v_;
    StartupSteps steps_;
    bool unloaded_ = false;
};

// The band text as the rest of the program compares it: a saved band that
// reads as the number of a contest band ("020", "20.0") becomes that band's
// own text ("20"); anything else is the default band.
QString normalisedBand(const QString& band);

} // namespace mainwin
