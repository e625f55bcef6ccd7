#include "mainwin/form1.h"

#include "keying/blind_frm.h"
#include "keying/cw_file.h"
#include "keying/cw_window.h"
#include "keying/phone_frm.h"
#include "keying/voice_keyer_settings.h"
#include "keying/winkey_library.h"
#include "log/dupe_check.h"
#include "log/entry_row.h"
#include "log/log_maintenance.h"
#include "log/logging.h"
#include "log/op_time.h"
#include "log/post_contest_mode.h"
#include "log/preferences_file.h"
#include "log/rates.h"
#include "log/recent_contacts.h"
#include "log/section_grid.h"
#include "log/utc_offset_check.h"
#include "mainwin/band_selection.h"
#include "mainwin/child_windows.h"
#include "mainwin/colors_dialog.h"
#include "mainwin/form_size.h"
#include "mainwin/help_page.h"
#include "mainwin/hot_keys.h"
#include "mainwin/menu_commands.h"
#include "mainwin/startup.h"
#include "platform/close_leads.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "platform/showing.h"
#include "rig/rig_poller.h"
#include "rig/rig_windows.h"
#include "spots/packet_spot_window.h"
#include "spots/spots.h"
#include "start/shared_preferences.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace mainwin {

QString form1Caption()
{
    // The title bar shows the program's name and version in a field of 50.
    return QStringLiteral("Tesmar's Quenda 4.7").leftJustified(50, u' ');
}

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(form1Caption());
    // The notices of work done in the background stand over this window,
    // even while none of the program's windows is active.
    platform::setMainWindow(this);
    linkMarks_ = std::make_unique<LinkMarks>(*this, form1Caption());
    setFont(platform::designFont(kForm1DesignFont));
    buildForm1Menus(menuBar());
    surface_ = new QWidget(this);
    surface_->setObjectName(QStringLiteral("Form1Surface"));
    setCentralWidget(surface_);
    design_.build(surface_, form1DesignTable(), kForm1DesignFont);
    keys_ = new platform::KeyPreview(this);
    design_.window().setRect(0, 0, platform::kDesignWidth, platform::kDesignHeight);

    sizing_ = std::make_unique<WindowSizing>(design_, menuItem(QStringLiteral("mnuTaskbar")));
    if (QAction* a = menuItem(QStringLiteral("mnuFormSize")))
        connect(a, &QAction::triggered, this, [this] { mnuFormSize_Click(); });
    if (QAction* a = menuItem(QStringLiteral("mnuTaskbar")))
        connect(a, &QAction::triggered, this, [this] { mnuTaskbar_Click(); });
    // A failure leaves the controls not yet reached at their design geometry;
    // the window still comes up and can be used.
    (void)ScaleMainWindowToScreen();

    view_ = logbook::MainView::fromForm(this, design_);
    wireConcerns();
}

Form1::~Form1() = default;

void Form1::wireConcerns()
{
    procedures_.SavePref = [] { return logbook::SavePref(); };
    logbook::buildSectionTable(view_);
    bands_ = new BandSelection(this, calls_);

    recentContacts_ = std::make_unique<logbook::RecentContacts>(view_, design_);
    if (QAction* copy = menuItem(QStringLiteral("mnuCopyListtoClipboard")))
        connect(copy, &QAction::triggered, recentContacts_.get(),
            [this] { recentContacts_->mnuCopyListtoClipboard_Click(); });

    operatingTime_ = std::make_unique<logbook::OperatingTime>(view_);
    auto timer = [this](const char* name) {
        platform::Control* c = design_.find(QString::fromLatin1(name));
        return c ? qobject_cast<QTimer*>(c->object()) : nullptr;
    };
    operatingTime_->connectTimers(timer("Timer1"), timer("Timer2"));

    // The voice navigation belongs to the keying library above the log; the
    // first prompt asked for loads its window.
    procedures_.BlindKeyPhone = [this](const QString& name) { children_->blindFrm()->BlindKeyPhone(name); };
    procedures_.BlindFrmPlaying = [this] {
        const auto* navigation
            = static_cast<keying::BlindFrm*>(children_->loaded(QStringLiteral("BlindFrm")));
        return navigation && navigation->playing();
    };

    // One key from the call field to "log.txt": the entry row's handlers, the
    // dupe check, and the logger, which appends the contact and refreshes the
    // list, the grid and the totals.
    dupes_ = std::make_unique<logbook::DupeCheck>(view_, procedures_);
    logger_ = std::make_unique<logbook::ContactLogger>(view_, *dupes_, *recentContacts_, *operatingTime_);
    entryRow_ = std::make_unique<logbook::EntryRow>(view_, *keys_, *logger_, *dupes_, procedures_);
    entryRow_->setDupeLabelControl(design_.find(QStringLiteral("lblDupe")));
    // The keyer's "!" and the reports' reloads reach the logger through the
    // main window.
    procedures_.Mains = [this] { logger_->Mains(); };
    procedures_.mnuopen2 = [this] { logger_->mnuopen2(); };

    maintenance_ = std::make_unique<logbook::LogMaintenance>(view_, *logger_, *recentContacts_);
    maintenance_->setSelectedRec([this] { return recentContacts_->selectedRecNumber(); });
    auto onMenu = [this](const char* name, void (logbook::LogMaintenance::*command)()) {
        if (QAction* a = menuItem(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, command] { (maintenance_.get()->*command)(); });
    };
    onMenu("mnuNew", &logbook::LogMaintenance::mnuNew_Click);
    onMenu("mnuArchive", &logbook::LogMaintenance::mnuArchive_Click);
    onMenu("mnuRestore", &logbook::LogMaintenance::mnuRestore_Click);
    if (view_.cmdEdit)
        connect(view_.cmdEdit, &QPushButton::clicked, this, [this] { maintenance_->cmdEdit_Click(); });
    if (view_.cmdDelete)
        connect(view_.cmdDelete, &QPushButton::clicked, this, [this] { maintenance_->cmdDelete_Click(); });

    postContest_ = std::make_unique<logbook::PostContestMode>(
        view_, *logger_, *keys_, menuItem(QStringLiteral("mnuPostContest")));
    if (QAction* help = menuItem(QStringLiteral("mnuHelp")))
        connect(help, &QAction::triggered, this, [this] { mnuHelp_Click(this); });
    if (QAction* colors = menuItem(QStringLiteral("mnuColors")))
        connect(colors, &QAction::triggered, this, [this] { mnuColors_Click(*this); });
    wireKeysAndMenus();
    wireStartup();
    // A close that leads back here leads to the entry row: the field the
    // operator was in, else the begin field.
    platform::setReturnFocus(this, [this] { logbook::focusEntryRow(view_, focusWidget()); });
}

void Form1::wireKeysAndMenus()
{
    spots_ = std::make_unique<spots::Spots>(*this);
    rigPoller_ = std::make_unique<rig::RigPoller>();
    bands_->followRig(*rigPoller_);
    // The operator hears of a rig that stops answering, and of its return,
    // on the message line. The next key overwrites the line, so the title
    // bar also keeps a mark while the rig is lost, and each contact logged
    // meanwhile without a frequency brings the message back.
    connect(rigPoller_.get(), &rig::RigPoller::answeringChanged, this,
        [this](bool answering, const QString& message) {
            // No message: the mark went with no word from the rig (polling
            // ended, or the port of a rig asked nothing opened again), and
            // its warning goes with it; anything said on the line since
            // stays.
            if (view_.lblDialog && !message.isEmpty())
                view_.lblDialog->setText(message);
            else if (view_.lblDialog && view_.lblDialog->text() == linkMarks_->mark(StationLink::Rig))
                view_.lblDialog->setText(QStringLiteral(" "));
            if (answering)
                linkMarks_->setBack(StationLink::Rig);
            else
                linkMarks_->setLost(StationLink::Rig, message);
        });
    connect(rigPoller_.get(), &rig::RigPoller::notice, this, [this](const QString& message) {
        if (view_.lblDialog)
            view_.lblDialog->setText(message);
    });
    logger_->setAfterLogged([this](const logbook::LogRecord& contact) {
        if (contact.LogFreq.isEmpty() && linkMarks_->isLost(StationLink::Rig) && view_.lblDialog)
            view_.lblDialog->setText(linkMarks_->mark(StationLink::Rig));
    });
    // A lost spot link, like the rig, keeps its mark until it is back.
    connect(spots_.get(), &spots::Spots::linkLost, this,
        [this] { linkMarks_->setLost(StationLink::Spots, QStringLiteral("DX spotting stopped")); });
    connect(spots_.get(), &spots::Spots::linkBack, this, [this] { linkMarks_->setBack(StationLink::Spots); });
    children_ = std::make_unique<ChildWindows>(*this, *spots_, *rigPoller_);
    wireSubsystemCalls();
    hotKeys_ = std::make_unique<HotKeys>(*this, *entryRow_, *children_, calls_);
    keys_->setFormKeyDown([this](int& code, int shift) { hotKeys_->Form_KeyDown(code, shift); });
    keys_->setFormKeyPress([this](int& ascii) { hotKeys_->Form_KeyPress(ascii); });
    keys_->setFormKeyUp([this](int& code, int shift) { hotKeys_->Form_KeyUp(code, shift); });
    new MenuCommands(*this, *children_, calls_);
}

void Form1::wireSubsystemCalls()
{
    SubsystemCalls& c = calls_;
    c.FKeyCW = [this](int& code) { children_->cwFrm()->FKeyCW(code); };
    c.LoopThroughCWBuffer = [this] { children_->cwFrm()->LoopThroughCWBuffer(); };
    c.UpDown1_UpClick = [this] { children_->cwFrm()->UpDown1_UpClick(); };
    c.UpDown1_DownClick = [this] { children_->cwFrm()->UpDown1_DownClick(); };
    c.FKeyPhone = [this](int& code) { children_->phoneFrm()->FKeyPhone(code); };
    c.wk_getstatus = keying::wk_getstatus;
    c.wk_clearbuf = keying::wk_clearbuf;
    c.wk_backspace = keying::wk_backspace;
    c.Command3_Click = [this] { children_->packetSpot()->Command3_Click(); };
    c.MarkNeededSpots = [this] { spots_->MarkNeededSpots(); };
    c.SetBandMapScale = [this] { spots_->SetBandMapScale(); };
    c.DisplayBandMapLabels = [this] { spots_->DisplayBandMapLabels(); };
    c.ShowSpectrumMap = [this] { spots_->showSpectrumMap(); };
}

void Form1::wireStartup()
{
    startup_ = std::make_unique<Startup>(view_);
    StartupSteps& s = startup_->steps();
    // The window filled the screen and scaled its controls when it was built,
    // before anything else of its load; a second time would scale them twice.
    s.ScaleMainWindowToScreen = [] {};
    s.ApplyFormSize = [this] { ApplyFormSize(); };
    s.FitMainWindow = [this] { FitMainWindow(); };
    s.tickTabOrderMenu = [this] { entryRow_->tickTabOrderMenu(); };
    s.setTabPositions = [this](int order) { entryRow_->setTabPositions(order); };
    s.giveFirstFocus = [this] { entryRow_->giveFirstFocus(); };
    s.CreateListColumns = [this] { recentContacts_->CreateListColumns(); };
    s.buildSectionTable = [this] { logbook::buildSectionTable(view_); };
    s.setPreferenceDefaults = logbook::setPreferenceDefaults;
    s.LoadPref = [this] { logbook::LoadPref(this); };
    s.CheckUTCOffset = logbook::CheckUTCOffset;
    s.showCurrentBand = [this] { bands_->showCurrentBand(); };
    s.loadVoiceKeyer = [this] { children_->phoneFrm(); };
    s.station.SetXMLValue = start::SetXMLValue;
    s.station.ResizeToScreen = platform::ResizeToScreen;
    s.station.SavePref = logbook::SavePref;
    s.mnuopen2 = [this] { mnuopen2(); };
    s.SavePref = logbook::SavePref;
    s.NewLog = [this] { maintenance_->NewLog(); };
    s.LoadCWFile = [this] { keying::LoadCWFile(*this); };
    s.RigControlfrm_Command1_Click = [this] { children_->rigControl()->Command1_Click(); };
    s.Backup = logbook::Backup;
    // A dialog closing over the window may have covered the band map: its
    // spot labels are placed again, but only while the map is the one shown.
    s.RefreshBandMap = [this] {
        if (spots_->bandMapShown())
            calls_.DisplayBandMapLabels();
    };

    // The keyer, rig and spotting windows stay loaded from their first use
    // until the main window closes; the voice keyer also counts as loaded once
    // start-up has read its settings.
    for (ChildWindow& w : s.childWindows) {
        const QString name = w.name;
        if (name == QLatin1String("SpectrumMap"))
            continue; // modal, unloaded by its caller as soon as it closes
        const bool voiceKeyer = name == QLatin1String("PhoneFrm");
        w.loaded = [this, name, voiceKeyer] {
            return children_->loaded(name) != nullptr || (voiceKeyer && keying::voiceKeyerSettings().loaded);
        };
        w.unload = [this, name, voiceKeyer] {
            children_->unload(name);
            if (voiceKeyer)
                keying::voiceKeyerSettings().loaded = false;
        };
    }

    if (QAction* exit = menuItem(QStringLiteral("mnuExit")))
        connect(exit, &QAction::triggered, this, [this] { startup_->mnuExit_Click(); });
    if (QAction* setup = menuItem(QStringLiteral("mnuSetup")))
        connect(setup, &QAction::triggered, this, [this] { startup_->mnuSetup_Click(); });
}

void Form1::Form_Load()
{
    // The clocks and the rates run from the moment the window loads.
    operatingTime_->startTimers();
    startup_->Form_Load();
}

bool Form1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && startup_)
        startup_->Form_Activate();
    return QMainWindow::event(e);
}

void Form1::closeEvent(QCloseEvent* e)
{
    if (!startup_ || startup_->closeRequested())
        e->accept();
    else
        e->ignore();
}

logbook::LogOutcome Form1::Mains()
{
    return logger_->Mains();
}
void Form1::mnuopen2()
{
    logger_->mnuopen2();
}
void Form1::BandFreqConversion(float frequency)
{
    bands_->BandFreqConversion(frequency);
}
void Form1::ModeSelection(QString& mode)
{
    bands_->ModeSelection(mode);
}
void Form1::Form_KeyDown(int& KeyCode, int Shift)
{
    hotKeys_->Form_KeyDown(KeyCode, Shift);
}
void Form1::Form_KeyPress(int& KeyAscii)
{
    hotKeys_->Form_KeyPress(KeyAscii);
}
void Form1::Form_KeyUp(int& KeyCode, int Shift)
{
    hotKeys_->Form_KeyUp(KeyCode, Shift);
}

QDialog* Form1::loadedWindow(const QString& name) const
{
    return children_->loaded(name);
}

QDialog* Form1::loadWindow(const QString& name)
{
    QDialog* window = children_->load(name);
    if (!window)
        qFatal("The main window keeps no window named %s", qPrintable(name));
    return window;
}

void Form1::showWindowModal(const QString& name)
{
    platform::showModalKept(loadWindow(name));
}

void Form1::showWindowRestored(const QString& name)
{
    platform::showRestored(loadWindow(name));
}

void Form1::unloadWindow(const QString& name)
{
    children_->unload(name);
}

void Form1::ChangeFrequency(float frequency)
{
    rigPoller_->ChangeFrequency(frequency);
}

QAction* Form1::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

platform::Refusal Form1::ScaleMainWindowToScreen()
{
    return sizing_->ScaleMainWindowToScreen();
}
void Form1::ApplyFormSize()
{
    sizing_->ApplyFormSize();
}
void Form1::FitMainWindow()
{
    sizing_->FitMainWindow();
}
void Form1::mnuFormSize_Click()
{
    sizing_->mnuFormSize_Click();
}
void Form1::mnuTaskbar_Click()
{
    sizing_->mnuTaskbar_Click();
}

} // namespace mainwin
