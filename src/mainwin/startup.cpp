#include "mainwin/startup.h"

#include "keying/keying_state.h"
#include "keying/voice_keyer_settings.h"
#include "log/logging.h"
#include "log/op_time.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/band_selection.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include <exception>

namespace mainwin {

namespace {

// A step of the log opening whose own code let a failure through: the
// operator is told and the opening goes on with its next step.
void reportingFailure(const std::function<void()>& step)
{
    try {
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

QString normalisedBand(const QString& band)
{
    if (const std::optional<double> number = platform::parseNumber(band)) {
        for (const ContestBand& b : contestBands()) {
            if (*number == b.band.toDouble())
                return b.band;
        }
    }
    // Every contact is stamped with the band: one that is none of the six
    // would stand in the log for good.
    return QString::fromLatin1(logbook::kDefaultBand);
}

Startup::Startup(logbook::MainView& view)
    : v_(view)
{
    for (const QString& name : childWindowNames())
        steps_.childWindows.push_back({name, [] { return false; }, [] {}});
    steps_.endAfterUnload = [] { QCoreApplication::quit(); };
}

void Startup::Form_Load()
{
    steps_.ScaleMainWindowToScreen();
    steps_.CreateListColumns();
    steps_.buildSectionTable();

    steps_.setPreferenceDefaults();
    logbook::entryState().ShowPartials = 1;
    steps_.LoadPref();
    // The band is compared as text everywhere after this: logging copies
    // it, the band label steps from it. One spelling per band keeps those
    // in step with the band menu, which matches it by number.
    logbook::BandState& band = logbook::bandState();
    band.CurBand = normalisedBand(band.CurBand);
    steps_.CheckUTCOffset();

    if (logbook::preferences().FormSize < 100)
        steps_.ApplyFormSize();
    steps_.showCurrentBand();
    steps_.tickTabOrderMenu();

    keying::loadVoiceKeyerSettings();
    if (keying::voiceKeyerSettings().loaded)
        steps_.loadVoiceKeyer();

    OpenLogAtStartup();

    steps_.LoadCWFile();
    steps_.FitMainWindow();
    if (logbook::preferences().RigType != QLatin1String("None"))
        steps_.RigControlfrm_Command1_Click();

    // The window opens ready for the first contact.
    if (v_.window && !v_.window->isVisible())
        v_.window->show();
    if (v_.window)
        v_.window->activateWindow();
    steps_.giveFirstFocus();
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
    if (answer == platform::MsgResult::Yes)
        reportingFailure([this] { steps_.mnuopen2(); });
    else
        reportingFailure([this] { steps_.NewLog(); });
    if (logbook::entryState().TabOrder == 2)
        reportingFailure([this] { steps_.setTabPositions(2); });
}

void Startup::mnuSetup_Click()
{
    logbook::mnuSetup_Click(v_, steps_.station);
}

void Startup::Form_Activate()
{
    steps_.RefreshBandMap();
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
    // The program ends: nothing it keys stays keyed, whatever window goes
    // first.
    platform::runEndSteps();
    for (const ChildWindow& w : steps_.childWindows) {
        if (w.loaded())
            w.unload();
    }
    steps_.Backup();
}

void Startup::logOffAtEnd()
{
    logbook::OpTimeState& t = logbook::opTimeState();
    if (t.TimeOn != 1)
        return;
    t.OpTimeSaved = t.OpTimeTotal;
    // The program ends either way; the operator learns what was not kept,
    // in the words Time Off uses.
    if (!steps_.SavePref())
        logbook::reportPrefUnsaved(QStringLiteral("operating time"));
    t.TimeOn = 0;
    const QDateTime utc
        = logbook::utcFromLocal(platform::clock().localNow(), logbook::stationInfo().UTCOffset);
    const QString opTime = v_.lblttrack ? v_.lblttrack->text() : QString();
    (void)logbook::appendOnOffRecord(0, utc, opTime);
}

void Startup::Form_Terminate()
{
    logOffAtEnd();
    steps_.endAfterUnload();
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
