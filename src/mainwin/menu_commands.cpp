#include "mainwin/menu_commands.h"

#include "keying/blind_frm.h"
#include "keying/cw_window.h"
#include "keying/phone_frm.h"
#include "log/main_window.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/subsystem_calls.h"
#include "platform/events.h"
#include "platform/prompts.h"
#include "platform/showing.h"
#include "reports/band_statistics.h"
#include "reports/exports.h"
#include "reports/graph_qso.h"
#include "reports/privileges_window.h"
#include "reports/section_map.h"
#include "reports/summary_dialog.h"
#include "rig/rig_windows.h"
#include "spots/packet_spot_window.h"

#include <QAction>
#include <QWidget>

namespace mainwin {

namespace {

// Settings that cannot be stored still serve for this run; the operator
// learns that they will not come back at the next start.
void savePreferences()
{
    logbook::SavePrefReporting(QStringLiteral("settings"));
}

} // namespace

MenuCommands::MenuCommands(logbook::MainWindow& main, ChildWindows& windows, SubsystemCalls& calls)
    : QObject(main.widget())
    , main_(main)
    , window_(main.widget())
    , windows_(windows)
    , calls_(calls)
{
    connectItem("mnuWriteSumm", &MenuCommands::mnuWriteSumm_Click);
    connectItem("expADIF", &MenuCommands::expADIF_Click);
    // The item stays unavailable, as the window's design has it; the export
    // is there for when it is made available.
    connectItem("mnuExport", &MenuCommands::mnuExport_Click);
    connectItem("mnuCW", &MenuCommands::mnuCW_Click);
    connectItem("mnuPhone", &MenuCommands::mnuPhone_Click);
    connectItem("mnuRigInterface", &MenuCommands::mnuRigInterface_Click);
    connectItem("mnuDXSpotting", &MenuCommands::mnuDXSpotting_Click);
    connectItem("mnuViewSpectrumMap", &MenuCommands::mnuViewSpectrumMap_Click);
    connectItem("mnuBlind", &MenuCommands::mnuBlind_Click);
    connectItem("mnuStats", &MenuCommands::mnuStats_Click);
    connectItem("mnuPrivileges", &MenuCommands::mnuPrivileges_Click);
    connectItem("mnuGraph", &MenuCommands::mnuGraph_Click);
    connectItem("mnuMap", &MenuCommands::mnuMap_Click);
    if (QAction* colour = item("mnuDXSpotsColor"))
        connect(colour, &QAction::triggered, this, &MenuCommands::setColorNeededSpots);
    if (QAction* alert = item("mnuAudioAlert"))
        connect(alert, &QAction::triggered, this, &MenuCommands::setAudioAlertSpots);
}

QAction* MenuCommands::item(const char* name) const
{
    return window_ ? window_->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

void MenuCommands::connectItem(const char* name, void (MenuCommands::*command)())
{
    if (QAction* a = item(name))
        connect(a, &QAction::triggered, this, command);
}

void MenuCommands::mnuWriteSumm_Click()
{
    platform::showModalFresh<reports::Form2>(main_);
}

void MenuCommands::expADIF_Click()
{
    reports::expADIF_Click(main_.caption());
}

void MenuCommands::mnuExport_Click()
{
    reports::mnuExport_Click();
}

void MenuCommands::mnuCW_Click()
{
    platform::showModalKept(windows_.cwFrm());
}

void MenuCommands::mnuPhone_Click()
{
    platform::showModalKept(windows_.phoneFrm());
}

void MenuCommands::mnuRigInterface_Click()
{
    // The rig window reads its settings from the working folder by full
    // path, so there is no current folder to return to first.
    windows_.rigControl()->show();
}

void MenuCommands::mnuDXSpotting_Click()
{
    savePreferences();
    windows_.packetSpot()->show();
}

void MenuCommands::mnuViewSpectrumMap_Click()
{
    calls_.ShowSpectrumMap();
}

void MenuCommands::mnuBlind_Click()
{
    windows_.blindFrm()->show();
}

void MenuCommands::mnuStats_Click()
{
    platform::showModalFresh<reports::frmbndstats>(main_);
}

void MenuCommands::mnuPrivileges_Click()
{
    platform::showModalFresh<reports::frmBandPlan>(main_.widget());
}

void MenuCommands::mnuGraph_Click()
{
    platform::showModalFresh<reports::GraphQSO>(main_);
}

void MenuCommands::mnuMap_Click()
{
    platform::showModalFresh<reports::SectionMap>(main_);
}

void MenuCommands::setColorNeededSpots(bool on)
{
    logbook::preferences().ColorNeededSpots = on ? 1 : 0;
    savePreferences();
    // Let the menu close and the window repaint before the grid is marked.
    platform::doEvents();
    calls_.MarkNeededSpots();
}

void MenuCommands::setAudioAlertSpots(bool on)
{
    logbook::preferences().AudioAlertSpots = on ? 1 : 0;
    savePreferences();
}

} // namespace mainwin
