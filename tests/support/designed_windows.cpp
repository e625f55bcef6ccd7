/*
 * Names each designed window with a factory that opens it over a given main window, and builds a
 * sample evening log for the report windows. Entries marked kept come from the main window's
 * child-window loader; the rest are made with new, some parented to the main window and some
 * taking it by reference. frmCodePractice and frmFrequencyTest dereference the child windows
 * returned by cwFrm() and rigControl().
 */
#include "support/designed_windows.h"

#include "keying/code_practice.h"
#include "keying/cw_window.h"
#include "log/edit_contact_dialog.h"
#include "log/log_file.h"
#include "log/records.h"
#include "log/station_dialog.h"
#include "mainwin/child_windows.h"
#include "mainwin/colors_dialog.h"
#include "mainwin/form1.h"
#include "mainwin/help_page.h"
#include "platform/form_scaling.h"
#include "reports/band_statistics.h"
#include "reports/graph_qso.h"
#include "reports/privileges_window.h"
#include "reports/section_map.h"
#include "reports/summary_dialog.h"
#include "rig/frequency_test_window.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "spots/spectrum_map.h"
#include "spots/spots.h"
#include "start/logo_window.h"
#include "support/log_fixture.h"

namespace testing {

// A log of a contest evening on several bands and sections, so that the
// statistics, the graph and the map have something to show.
QByteArray eveningLog()
{
    QList<qint64> seconds;
    QStringList bands;
    const QStringList bandCycle = {"20", "40", "80", "15", "10", "160"};
    // 240 contacts 150 s apart span 35,850 s; the band changes every 20 contacts, i / 20 running 0
    // to 11 and the modulo cycling the six bands twice, so contact 45 falls on "80".
    for (int i = 0; i < 240; ++i) {
        seconds << qint64(i) * 150;
        bands << bandCycle[(i / 20) % bandCycle.size()];
    }
    logbook::ContactLog log = timedLog(seconds, bands);
    const QStringList sections
        = {"CT", "EMA", "NT", "MAR", "ONN", "GTA", "SDG", "AK", "PR", "WTX", "BC", "QC"};
    QByteArray out;
    // Rows are numbered from 1 to QSOCount; sections cycle through the twelve names, so row 13 is
    // CT again.
    for (int i = 1; i <= log.QSOCount; ++i) {
        logbook::LogRecord r = log.row(i);
        r.LogSec = sections[(i - 1) % sections.size()];
        // The file is the formatted records one after another, with nothing between them.
        out += logbook::formatLogRecord(r);
    }
    return out;
}

const std::vector<WindowToOpen>& windowsToOpen()
{
    // Built once on first call, so the reference returned and the pointers windowToOpen hands out
    // stay valid for the run.
    static const std::vector<WindowToOpen> windows = {
        {"Form1", true, [](mainwin::Form1& f) -> QWidget* { return &f; }},
        {"frmEditCon", false, [](mainwin::Form1& f) -> QWidget* { return new logbook::frmEditCon(1, &f); }},
        {"frmStationID", false,
            [](mainwin::Form1& f) -> QWidget* {
                logbook::StationSetupHooks hooks;
                // The station dialog's hooks report success without writing any file, while
                // resizing uses the real platform function.
                hooks.SetXMLValue = [](const QString&, const QString&, uint8_t) { return true; };
                hooks.ResizeToScreen = platform::ResizeToScreen;
                hooks.SavePref = [] { return true; };
                return new logbook::frmStationID(hooks, &f);
            }},
        {"Form5", false, [](mainwin::Form1& f) -> QWidget* { return new mainwin::Form5(&f); }},
        {"Form6", false, [](mainwin::Form1& f) -> QWidget* { return new mainwin::Form6(&f); }},
        {"frmTesmarLogo", false,
            [](mainwin::Form1& f) -> QWidget* { return new start::frmTesmarLogo(QString(), &f); }},
        {"Form2", false, [](mainwin::Form1& f) -> QWidget* { return new reports::Form2(f); }},
        {"frmbndstats", false, [](mainwin::Form1& f) -> QWidget* { return new reports::frmbndstats(f); }},
        {"frmBandPlan", false, [](mainwin::Form1& f) -> QWidget* { return new reports::frmBandPlan(&f); }},
        {"GraphQSO", false, [](mainwin::Form1& f) -> QWidget* { return new reports::GraphQSO(f); }},
        {"SectionMap", false, [](mainwin::Form1& f) -> QWidget* { return new reports::SectionMap(f); }},
        {"CWFrm", true, [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("CWFrm"); }},
        {"PhoneFrm", true, [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("PhoneFrm"); }},
        {"BlindFrm", true, [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("BlindFrm"); }},
        {"frmCWStrings", true,
            [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("frmCWStrings"); }},
        {"frmWinKey", true, [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("frmWinKey"); }},
        {"frmCodePractice", false,
            [](mainwin::Form1& f) -> QWidget* {
                return new keying::frmCodePractice(*f.childWindows().cwFrm());
            }},
        {"RigControlfrm", true,
            [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("RigControlfrm"); }},
        {"frmRigTune", false, [](mainwin::Form1& f) -> QWidget* { return new rig::frmRigTune(f); }},
        {"frmFrequencyTest", false,
            [](mainwin::Form1& f) -> QWidget* {
                return new rig::frmFrequencyTest(*f.childWindows().rigControl());
            }},
        {"PacketSpotfrm", true,
            [](mainwin::Form1& f) -> QWidget* { return f.childWindows().load("PacketSpotfrm"); }},
        {"SpectrumMap", false,
            [](mainwin::Form1& f) -> QWidget* { return new spots::SpectrumMap(f, f.spots()); }},
    };
    return windows;
}

const WindowToOpen* windowToOpen(const QString& name)
{
    for (const WindowToOpen& w : windowsToOpen()) {
        // An exact, case-sensitive match on the name; an unknown name gives nullptr.
        if (name == QLatin1String(w.name))
            return &w;
    }
    return nullptr;
}

} // namespace testing
