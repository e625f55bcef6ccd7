#include "mainwin/startup.h"

#include "keying/keying_state.h"
#include "keying/voice_keyer_settings.h"
#include "log/log_maintenance.h"
#include "log/logging.h"
#include "log/op_time.h"
#include "log/records.h"
#include "mainwin/band_selection.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "start/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <exception>
#include <map>

namespace mainwin {

namespace {

std::map<QString, int> standInCount;

std::function<void()> countingStandIn(const QString& step)
{
    return [step] { ++standInCount[step]; };
}

// A step of the log opening whose own code let a failure through: the
// operator is told and the opening goes on with its next step.
void reportingFailure(const std::function<void()>& step)
{
    try {
        if (step)
            step();
    } catch (const std::exception& e) {
        platform::prompts().messageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Error."));
    }
}

} // namespace

const std::vector<QString>& childWindowNames()
{
    static const std::vector<QString> names {QStringLiteral("PhoneFrm"), QStringLiteral("CWFrm"),
        QStringLiteral("BlindFrm"), QStringLiteral("RigControlfrm"), QStringLiteral("PacketSpotfrm"),
        QStringLiteral("SpectrumMap"), QStringLiteral("frmCWStrings"), QStringLiteral("frmWinKey")};
    return names;
}

int standInCalls(const QString& step)
{
    const auto it = standInCount.find(step);
    return it == standInCount.end() ? 0 : it->second;
}

void resetStandInCalls()
{
    standInCount.clear();
}

QString normalisedBand(const QString& band)
{
    const std::optional<double> number = platform::parseNumber(band);
    if (!number)
        return band;
    for (const ContestBand& b : contestBands()) {
        if (*number == b.band.toDouble())
            return b.band;
    }
    return band;
}

Startup::Startup(logbook::MainView& view)
    : v_(view)
{
    installStandIns();
}

void Startup::installStandIns()
{
    StartupSteps& s = steps_;
    s.ScaleMainWindowToScreen = countingStandIn(QStringLiteral("ScaleMainWindowToScreen"));
    s.CreateListColumns = countingStandIn(QStringLiteral("CreateListColumns"));
    s.buildSectionTable = countingStandIn(QStringLiteral("buildSectionTable"));
    s.setPreferenceDefaults = countingStandIn(QStringLiteral("setPreferenceDefaults"));
    s.LoadPref = countingStandIn(QStringLiteral("LoadPref"));
    s.CheckUTCOffset = countingStandIn(QStringLiteral("CheckUTCOffset"));
    s.ApplyFormSize = countingStandIn(QStringLiteral("ApplyFormSize"));
    s.showCurrentBand = countingStandIn(QStringLiteral("showCurrentBand"));
    s.tickTabOrderMenu = countingStandIn(QStringLiteral("tickTabOrderMenu"));
    s.setTabPositions = [](int) { ++standInCount[QStringLiteral("setTabPositions")]; };
    s.station.SetXMLValue = [](const QString&, const QString&, uint8_t) {
        ++standInCount[QStringLiteral("station.SetXMLValue")];
        return true;
    };
    s.station.ResizeToScreen
        = [](platform::DesignedForm&) { ++standInCount[QStringLiteral("station.ResizeToScreen")]; };
    s.station.SavePref = [] {
        ++standInCount[QStringLiteral("station.SavePref")];
        return true;
    };
    s.mnuopen2 = countingStandIn(QStringLiteral("mnuopen2"));
    // A new log always ends with a load of the log, whatever the operator
    // answered; the stand-in keeps that so that the start-up ends loaded.
    s.NewLog = [this] {
        ++standInCount[QStringLiteral("NewLog")];
        logbook::Procedures::call(steps_.mnuopen2);
    };
    s.LoadCWFile = countingStandIn(QStringLiteral("LoadCWFile"));
    s.FitMainWindow = countingStandIn(QStringLiteral("FitMainWindow"));
    s.RigControlfrm_Command1_Click = countingStandIn(QStringLiteral("RigControlfrm_Command1_Click"));
    s.giveFirstFocus = countingStandIn(QStringLiteral("giveFirstFocus"));
    s.RefreshBandMap = countingStandIn(QStringLiteral("RefreshBandMap"));

    s.childWindows.clear();
    for (const QString& name : childWindowNames())
        s.childWindows.push_back({name, [] { return false; }, countingStandIn(name)});
    // The start-up's read of "wave2.txt" loads the voice keyer's window.
    s.childWindows[0].loaded = [] { return keying::voiceKeyerSettings().loaded; };
    s.childWindows[0].unload = [] {
        ++standInCount[QStringLiteral("PhoneFrm")];
        keying::voiceKeyerSettings().loaded = false;
    };
    s.Backup = logbook::Backup;
    s.SavePref = [] {
        ++standInCount[QStringLiteral("SavePref")];
        return true;
    };
    s.endAfterUnload = [] { QCoreApplication::quit(); };
}

void Startup::Form_Load()
{
    using logbook::Procedures;
    Procedures::call(steps_.ScaleMainWindowToScreen);
    Procedures::call(steps_.CreateListColumns);
    Procedures::call(steps_.buildSectionTable);

    Procedures::call(steps_.setPreferenceDefaults);
    logbook::entryState().ShowPartials = 1;
    Procedures::call(steps_.LoadPref);
    // The band is compared as text everywhere after this: logging copies
    // it, the band label steps from it. One spelling per band keeps those
    // in step with the band menu, which matches it by number.
    logbook::BandState& band = logbook::bandState();
    band.CurBand = normalisedBand(band.CurBand);
    Procedures::call(steps_.CheckUTCOffset);

    if (logbook::preferences().FormSize < 100)
        Procedures::call(steps_.ApplyFormSize);
    Procedures::call(steps_.showCurrentBand);
    Procedures::call(steps_.tickTabOrderMenu);

    keying::loadVoiceKeyerSettings();

    OpenLogAtStartup();

    Procedures::call(steps_.LoadCWFile);
    Procedures::call(steps_.FitMainWindow);
    if (logbook::preferences().RigType != QLatin1String("None"))
        Procedures::call(steps_.RigControlfrm_Command1_Click);

    // The window opens ready for the first contact.
    if (v_.window && !v_.window->isVisible())
        v_.window->show();
    if (v_.window)
        v_.window->activateWindow();
    Procedures::call(steps_.giveFirstFocus);
}

void Startup::OpenLogAtStartup()
{
    reportingFailure([this] { mnuSetup_Click(); });
    platform::MsgResult answer = platform::MsgResult::No;
    reportingFailure([&answer] {
        answer = platform::prompts().messageBox(
            QStringLiteral(
                "Do you want to continue an existing contest? (Yes opens your existing log, No erases "
                "any existing log and starts a new log.)"),
            QStringLiteral("Open existing log?"), platform::MsgButtons::YesNo, platform::MsgIcon::Question);
    });
    reportingFailure(answer == platform::MsgResult::Yes ? steps_.mnuopen2 : steps_.NewLog);
    if (logbook::entryState().TabOrder == 2 && steps_.setTabPositions)
        reportingFailure([this] { steps_.setTabPositions(2); });
}

void Startup::mnuSetup_Click()
{
    logbook::mnuSetup_Click(v_, steps_.station);
}

void Startup::Form_Activate()
{
    logbook::Procedures::call(steps_.RefreshBandMap);
}

bool Startup::Form_QueryUnload()
{
    keying::CWSendState& cw = keying::cwSendState();
    // The sender takes the next character from the buffer: emptied, it
    // stops after the one being keyed, and the next close goes through.
    cw.CWBuffer.clear();
    return cw.CWSending == 1;
}

void Startup::Form_Unload()
{
    for (const ChildWindow& w : steps_.childWindows) {
        if (w.loaded && w.loaded() && w.unload)
            w.unload();
    }
    logbook::Procedures::call(steps_.Backup);
}

void Startup::logOffAtEnd()
{
    logbook::OpTimeState& t = logbook::opTimeState();
    if (t.TimeOn != 1)
        return;
    t.OpTimeSaved = t.OpTimeTotal;
    const bool prefsSaved = !steps_.SavePref || steps_.SavePref();
    t.TimeOn = 0;
    const QDateTime utc
        = logbook::utcFromLocal(platform::clock().localNow(), logbook::stationInfo().UTCOffset);
    const QString opTime = v_.lblttrack ? v_.lblttrack->text() : QString();
    const bool recorded = platform::appendAndSync(
        start::workFile(QStringLiteral("nsonoff.txt")), logbook::formatOnOffRecord(0, utc, opTime));
    // The program ends either way; the operator learns what was not kept.
    if (!prefsSaved)
        platform::reportUnwritten(QStringLiteral("The operating time could not be saved in \"nspref.txt\"."));
    if (!recorded)
        platform::reportUnwritten(QStringLiteral("The time off could not be recorded in \"nsonoff.txt\"."));
}

void Startup::Form_Terminate()
{
    logOffAtEnd();
    logbook::Procedures::call(steps_.endAfterUnload);
}

void Startup::mnuExit_Click()
{
    logOffAtEnd();
    platform::endProgram(0);
}

bool Startup::closeRequested()
{
    if (unloaded_)
        return true;
    if (Form_QueryUnload())
        return false;
    unloaded_ = true;
    Form_Unload();
    Form_Terminate();
    return true;
}

} // namespace mainwin
