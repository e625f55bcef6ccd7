#pragma once
// The menu commands of the main window that open the windows of the other
// subsystems, and the two needed-spot options with their check marks. The
// commands of the log, the entry row, the band, the window size, the colours
// and the help page are connected by their own concerns.

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace logbook {
class MainWindow;
}

namespace mainwin {

class ChildWindows;
struct SubsystemCalls;

class MenuCommands : public QObject {
    Q_OBJECT
public:
    // Connects the menu items found by name among the main window's
    // children.
    MenuCommands(logbook::MainWindow& main, ChildWindows& windows, SubsystemCalls& calls);

    void mnuWriteSumm_Click();
    void expADIF_Click();
    void mnuExport_Click();
    void mnuCW_Click();
    void mnuPhone_Click();
    void mnuRigInterface_Click();
    void mnuDXSpotting_Click();
    void mnuViewSpectrumMap_Click();
    void mnuBlind_Click();
    void mnuStats_Click();
    void mnuPrivileges_Click();
    void mnuGraph_Click();
    void mnuMap_Click();

    // The options take the state of their check mark, which the menu has
    // already turned over when the item is chosen.
    void setColorNeededSpots(bool on);
    void setAudioAlertSpots(bool on);

private:
    QAction* item(const char* name) const;
    void connectItem(const char* name, void (MenuCommands::*command)());

    logbook::MainWindow& main_;
    QPointer<QWidget> window_;
    ChildWindows& windows_;
    SubsystemCalls& calls_;
};

} // namespace mainwin
