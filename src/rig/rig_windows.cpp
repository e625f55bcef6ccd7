/*
 * Builds and runs the rig setup dialog. rigWindowsDesign lays out the controls in design units,
 * bindControls connects the widgets to a RigWindowView, and showSession copies the view back into
 * the widgets. While showSession runs, showing_ is set so that the widgets' change signals do not
 * act again. followUp turns a change action's result into stopping the poll or resetting a
 * readout. Test checks the poll commands and serial settings before it starts the RigPoller. Done
 * runs Test, saves the preferences and RigCntrl.txt, and hides the window. The poller's signals
 * update the readouts.
 */
#include "rig/rig_windows.h"

#include "log/main_window.h"
#include "log/preferences_file.h"
#include "platform/form_scaling.h"
#include "platform/prompts.h"
#include "platform/setting_boxes.h"
#include "platform/showing.h"
#include "rig/frequency_test_window.h"
#include "rig/hex_text.h"
#include "rig/rig_poll.h"
#include "rig/rig_poller.h"
#include "rig/rig_settings_file.h"
#include "start/folders.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace rig {

namespace {

// The window's size in the same units as the design; the constructor converts it with
// twipsToPixels.
constexpr double kRigWindowsWidth = 9450;
constexpr double kRigWindowsHeight = 6675;
// The text shown in a readout when there is no current reply.
const QString kNoResponse = QStringLiteral("No Response");
const QColor kRed(255, 0, 0);

// One option group of the window: its frame and the options' object names
// and captions, placed in a row inside the frame.
struct OptionGroup {
    RigOptionGroup group;
    // The frame's object name, which its buttons name as their parent.
    const char* frame;
    const char* caption;
    // Placement in the design's units. The frame's height is fixed at 540 by rigWindowsDesign.
    double left, top, width;
    std::vector<std::pair<QString, QString>> options; // object name, caption
};

// Pairs each option's control name with the caption at the same index. The one template N forces
// the two arrays to the same length.
template<size_t N>
std::vector<std::pair<QString, QString>> named(
    const std::array<RigOption, N>& options, const std::array<const char*, N>& captions)
{
    std::vector<std::pair<QString, QString>> out;
    for (size_t i = 0; i < N; ++i)
        out.emplace_back(QLatin1String(options[i].control), QLatin1String(captions[i]));
    return out;
}

// Built once, on the first call, and shared by the design, by bindControls and by showSession, so
// that all three agree on names and order. The ports are named optComm_0..optComm_9 with captions
// 1..10. Mode by is not here; it has its own frame and loops.
const std::vector<OptionGroup>& optionGroups()
{
    static const std::vector<OptionGroup> groups = [] {
        std::vector<OptionGroup> g;
        std::vector<std::pair<QString, QString>> ports;
        for (int i = 0; i < kPortOptionCount; ++i)
            ports.emplace_back(QStringLiteral("optComm_%1").arg(i), QString::number(i + 1));
        g.push_back({RigOptionGroup::Port, "fraPort", "Comm Port:", 3000, 120, 6300, ports});
        g.push_back({RigOptionGroup::Baud, "fraBaud", "Baud Rate (k):", 3000, 660, 6300,
            named(kBaudOptions, {"1.2", "2.4", "4.8", "9.6", "14.4", "19.2", "28.8", "38.4", "56"})});
        g.push_back({RigOptionGroup::Parity, "fraParity", "Parity:", 3000, 1200, 3480,
            named(kParityOptions, {"Odd", "None", "Even"})});
        g.push_back({RigOptionGroup::Data, "fraData", "Data Bits:", 6600, 1200, 1440,
            named(kDataOptions, {"7", "8"})});
        g.push_back({RigOptionGroup::Stop, "fraStop", "Stop Bits:", 8160, 1200, 1200,
            named(kStopOptions, {"1", "2"})});
        g.push_back({RigOptionGroup::Power, "fraPower", "Connection Power:", 3000, 1740, 2520,
            named(kPowerOptions, {"None", "RTS", "DTR"})});
        g.push_back({RigOptionGroup::Poll, "fraPoll", "Radio Polling Rate:", 5640, 1740, 3660,
            named(kPollOptions, {"100 ms", "500 ms", "2 Sec", "10 Sec"})});
        return g;
    }();
    return groups;
}

std::vector<platform::ControlSpec> rigWindowsDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(
        label(QStringLiteral("Label1"), QStringLiteral("Select Rig:")).at(240, 120, 1200, 240).font(0, true));
    t.push_back(listBox(QStringLiteral("List1")).at(120, 360, 2535, 1815).tab(0));
    for (const OptionGroup& g : optionGroups()) {
        t.push_back(frame(QLatin1String(g.frame), QLatin1String(g.caption)).at(g.left, g.top, g.width, 540));
        // The buttons share the frame's width less 120 equally. For baud, (6300 − 120) / 9 ≈
        // 686.7, so the buttons start at 60, 746.7, and so on. The ten ports get 618 each.
        const double pitch = (g.width - 120) / double(g.options.size());
        for (size_t i = 0; i < g.options.size(); ++i) {
            ControlSpec o = optionButton(g.options[i].first, g.options[i].second)
                                .at(60 + pitch * double(i), 240, pitch, 240)
                                .in(QLatin1String(g.frame));
            t.push_back(o);
        }
    }
    t.push_back(label(QStringLiteral("Label10"),
        QStringLiteral(
            "Icom radio users will have to replace the 64 in the string with the ID for your particular "
            "radio.  Please check your Icom user's manual for details."))
                    .at(120, 2205, 7700, 195)
                    .hidden());
    t.push_back(label(QStringLiteral("Label4"), QStringLiteral("String to read frequency:"))
                    .at(720, 2400, 1900, 255));
    t.push_back(textBox(QStringLiteral("txtFreq")).at(2640, 2400, 1700, 285).tab(1));
    t.push_back(
        label(QStringLiteral("Label3"), QStringLiteral("String to read mode:")).at(4440, 2400, 1560, 255));
    t.push_back(textBox(QStringLiteral("txtMode")).at(6000, 2400, 1800, 285).tab(2));
    t.push_back(
        label(QStringLiteral("Label9"), QStringLiteral("Should be PH or CW")).at(7920, 2310, 1400, 195));
    t.push_back(label(QStringLiteral("Label7"), QStringLiteral("Frequency:")).at(1320, 2715, 1200, 255));
    t.push_back(
        label(QStringLiteral("lblFreq")).at(2640, 2715, 1700, 255).font(0, true).colors(kRed, Qt::black));
    t.push_back(label(QStringLiteral("Label5"), QStringLiteral("Mode:")).at(4920, 2715, 1000, 255));
    t.push_back(
        label(QStringLiteral("lblMode")).at(6000, 2715, 1800, 255).font(0, true).colors(kRed, Qt::black));
    // A little lower than designed: at the design's place the note above it
    // runs into the frame's caption.
    t.push_back(frame(QStringLiteral("Frame1"), QStringLiteral("Mode by:")).at(8040, 2550, 1320, 900));
    // The Mode-by buttons are stacked 230 apart inside Frame1, with tops at 180, 410 and 640.
    const std::array<const char*, 3> modeBy = {"Rig", "Frequency", "Don't Use"};
    for (size_t i = 0; i < kModeByOptions.size(); ++i) {
        t.push_back(optionButton(QLatin1String(kModeByOptions[i].control), QLatin1String(modeBy[i]))
                        .at(60, 180 + 230 * double(i), 1200, 220)
                        .in(QStringLiteral("Frame1")));
    }
    t.push_back(
        checkBox(QStringLiteral("chkFrequency"), QStringLiteral("Use Frequency")).at(120, 3120, 1800, 255));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Test")).at(2640, 3000, 1215, 375).tab(3));
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("Polling Rig"))
                    .at(3960, 3030, 1455, 300)
                    .align(Qt::AlignCenter)
                    .colors(Qt::white, QColor(0, 0, 255))
                    .hidden());
    t.push_back(checkBox(QStringLiteral("chkConvToHex"), QStringLiteral("Convert to Hex"))
                    .at(5520, 3000, 1200, 375)
                    .hidden());
    t.push_back(
        button(QStringLiteral("Command2"), QStringLiteral("End Test")).at(6720, 3000, 1215, 375).disabled());
    t.push_back(label(QStringLiteral("Label8"),
        QStringLiteral(
            "To use the Rig Control interface, select the appropriate parameters for your radio and click "
            "test.  Be sure to select the connection power option if your interface requires it.  From "
            "the main form, when changing bands on your radio the band on this program should "
            "automatically change."))
                    .at(120, 3600, 9200, 615)
                    .wrap());
    t.push_back(label(QStringLiteral("Label11"),
        QStringLiteral(
            "If your rig is not listed, choose Other in the list, type the commands from your radio's "
            "manual into the two boxes above, click Test and read the radio's response below."))
                    .at(120, 4320, 9200, 855)
                    .wrap());
    t.push_back(label(QStringLiteral("Label12"),
        QStringLiteral(
            "A right click on a DX spot shown on the band map tunes your radio to the spot's frequency.  "
            "Most Elecraft, Icom, Kenwood and Yaesu radios are supported; the Change Frequency button "
            "tries this for other rigs."))
                    .at(120, 5280, 7560, 615)
                    .wrap());
    // Wider than designed, into the note's room, so that the caption shows
    // whole on one line; the note wraps into its third line instead.
    t.push_back(
        button(QStringLiteral("Command3"), QStringLiteral("Change Frequency")).at(7800, 5280, 1575, 615));
    t.push_back(label(QStringLiteral("Label6"), QStringLiteral("Unprocessed data returned:"))
                    .at(120, 6000, 3000, 255));
    t.push_back(button(QStringLiteral("Command4"), QStringLiteral("Copy unprocessed data to clipboard"))
                    .at(3360, 6000, 2895, 240));
    t.push_back(
        label(QStringLiteral("lblUnProcess")).at(120, 6240, 6135, 375).font(0, true).colors(kRed, Qt::black));
    t.push_back(
        checkBox(QStringLiteral("ChkConvHex"), QStringLiteral("Convert from Hex")).at(6360, 6240, 1695, 375));
    t.push_back(button(QStringLiteral("cmdDone"), QStringLiteral("&Done")).at(8160, 6240, 1215, 375).tab(4));
    t.push_back(other(QStringLiteral("SysInfo1")));
    // The window is drawn in the narrow face of its font: its captions are
    // laid out for it.
    for (ControlSpec& c : t)
        c.condensed();
    return t;
}

// The refusal of a poll command that the poll could not send as typed,
// naming its box; nothing for one it can, and for an empty box, whose poll
// is not sent.
std::optional<QString> pollCommandRefusal(
    RigKind kind, bool convToHex, PollCommand which, const QString& text)
{
    // A command that pollCommandBytes can turn into bytes, or an empty one, gives no refusal.
    if (pollCommandBytes(kind, convToHex, which, text))
        return std::nullopt;
    const QString box = which == PollCommand::Frequency ? QStringLiteral("String to read frequency")
                                                        : QStringLiteral("String to read mode");
    // For example "String to read mode must be " followed by the form that pollCommandForm gives
    // for this kind and hex setting.
    return QStringLiteral("%1 must be %2.").arg(box, pollCommandForm(kind, convToHex, which));
}

QRadioButton* option(platform::DesignedForm& d, const QString& name)
{
    return d.get<QRadioButton>(name);
}

} // namespace

// The order matters. bindControls needs the widgets that buildWindow made, and Form_Load uses
// boxes_, which bindControls creates.
RigControlfrm::RigControlfrm(logbook::MainWindow& main, RigPoller& poller)
    : platform::SettingsWindow(main.widget())
    , main_(main)
    , poller_(poller)
    , view_(poller.session())
{
    resize(platform::twipsToPixels(kRigWindowsWidth), platform::twipsToPixels(kRigWindowsHeight));
    platform::buildWindow(this, design_, QStringLiteral("RigControlfrm"),
        QStringLiteral(" Rig Interface Setup"), rigWindowsDesign());
    bindControls();
    watchPoller();
    Form_Load();
}

RigControlfrm::~RigControlfrm()
{
    // Closing the window hands the rig back and stops polling, as Form_Unload does.
    Form_Unload();
}

void RigControlfrm::watchPoller()
{
    // The readouts follow the rig while the window is shown; hidden, they
    // stay as they were.
    connect(&poller_, &RigPoller::reading, this, [this](const RigReading& r) {
        if (!isVisible())
            return;
        // A reading with no frequency leaves the frequency shown; a missing mode empties the mode
        // readout.
        if (r.freqMHz)
            lblFreq->setText(frequencyReadout(*r.freqMHz));
        lblMode->setText(r.mode.value_or(QString()));
    });
    connect(&poller_, &RigPoller::replyRead, this, [this](const QByteArray& reply) {
        // The reply is shown in hex or as Latin-1 text, according to "Convert from Hex" at the
        // time the reply arrives; switching later does not redraw it.
        if (isVisible())
            lblUnProcess->setText(view_.ChkConvHex ? BytesToSpacedHex(reply) : QString::fromLatin1(reply));
    });
    // A rig that stopped answering has no current reading to show, shown or
    // hidden.
    connect(&poller_, &RigPoller::answeringChanged, this, [this](bool answering) {
        if (answering)
            return;
        // Going silent overwrites both readouts even while hidden; a rig that starts answering
        // again changes nothing here.
        lblFreq->setText(kNoResponse);
        lblMode->setText(kNoResponse);
    });
}

void RigControlfrm::bindControls()
{
    List1 = design_.get<QListWidget>(QStringLiteral("List1"));
    txtFreq = design_.get<QLineEdit>(QStringLiteral("txtFreq"));
    txtMode = design_.get<QLineEdit>(QStringLiteral("txtMode"));
    lblFreq = design_.get<QLabel>(QStringLiteral("lblFreq"));
    lblMode = design_.get<QLabel>(QStringLiteral("lblMode"));
    lblUnProcess = design_.get<QLabel>(QStringLiteral("lblUnProcess"));
    Label2 = design_.get<QLabel>(QStringLiteral("Label2"));
    Label10 = design_.get<QLabel>(QStringLiteral("Label10"));
    chkFrequency = design_.get<QCheckBox>(QStringLiteral("chkFrequency"));
    chkConvToHex = design_.get<QCheckBox>(QStringLiteral("chkConvToHex"));
    ChkConvHex = design_.get<QCheckBox>(QStringLiteral("ChkConvHex"));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    Command2 = design_.get<QPushButton>(QStringLiteral("Command2"));

    // showSession's setCurrentRow fires this signal too, and the guard keeps that from running
    // List1_Click a second time. After a click, showSession pushes the applied presets into the
    // widgets.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_)
            return;
        followUp(view_.List1_Click(row));
        showSession();
        // The type's own commands are what a refused one gives way to.
        boxes_->takeAll();
    });
    connect(txtFreq, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            view_.setTxtFreq(text);
    });
    connect(txtMode, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            view_.setTxtMode(text);
    });
    // Entering a poll-command box stops polling: the command is about to change.
    for (QLineEdit* box : {txtFreq, txtMode})
        box->installEventFilter(this);
    // A poll command is judged when Test uses it: the poll sends it as
    // typed or not at all.
    boxes_ = new platform::SettingBoxes(this);
    for (const PollCommand which : {PollCommand::Frequency, PollCommand::Mode}) {
        boxes_->watch(
            which == PollCommand::Frequency ? txtFreq : txtMode,
            [this, which](const QString& text) -> std::optional<QString> {
                // With no rig type, any text passes.
                const std::optional<RigKind> kind = RigSession::rigKind();
                if (!kind)
                    return std::nullopt;
                // The view's current hex setting decides the form, so ticking "Convert to Hex"
                // changes which texts pass.
                return pollCommandRefusal(*kind, view_.rig().convToHex, which, text);
            },
            {}, platform::SettingBoxes::Judged::WhenUsed);
    }
    for (const OptionGroup& g : optionGroups()) {
        for (size_t i = 0; i < g.options.size(); ++i) {
            connect(option(design_, g.options[i].first), &QRadioButton::toggled, this, [this, g, i](bool on) {
                // toggled fires for the button being unchecked too; only the newly checked one
                // acts.
                if (on && !showing_)
                    followUp(view_.selectOption(g.group, int(i)));
            });
        }
    }
    for (size_t i = 0; i < kModeByOptions.size(); ++i) {
        connect(option(design_, QLatin1String(kModeByOptions[i].control)), &QRadioButton::toggled, this,
            [this, i](bool on) {
                if (on && !showing_)
                    followUp(view_.selectOption(RigOptionGroup::ModeBy, int(i)));
            });
    }
    connect(chkFrequency, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            view_.setChkFrequency(on ? 1 : 0);
    });
    connect(chkConvToHex, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_)
            return;
        // showSession follows because the setter also changed "Convert from Hex", whose widget
        // must show it.
        view_.setChkConvToHex(on ? 1 : 0);
        showSession();
    });
    connect(ChkConvHex, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            view_.ChkConvHex = on ? 1 : 0;
    });
    connect(Command1, &QPushButton::clicked, this, &RigControlfrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RigControlfrm::Command2_Click);
    connect(design_.get<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
        &RigControlfrm::Command3_Click);
    connect(design_.get<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
        &RigControlfrm::Command4_Click);
    connect(design_.get<QPushButton>(QStringLiteral("cmdDone")), &QPushButton::clicked, this,
        &RigControlfrm::cmdDone_Click);
}

bool RigControlfrm::eventFilter(QObject* watched, QEvent* event)
{
    // The focus event is passed on, not swallowed, so the box still takes focus. Ending the test
    // while nothing is polling only clears the readouts.
    if (event->type() == QEvent::FocusIn && (watched == txtFreq || watched == txtMode))
        Command2_Click();
    return QDialog::eventFilter(watched, event);
}

void RigControlfrm::showSession()
{
    // Every widget change below fires its signal; showing_ makes the handlers ignore them until it
    // is reset at the end.
    showing_ = true;
    List1->setCurrentRow(view_.List1);
    for (const OptionGroup& g : optionGroups()) {
        const int selected = view_.selected(g.group);
        for (size_t i = 0; i < g.options.size(); ++i) {
            QRadioButton* b = option(design_, g.options[i].first);
            // A group with nothing selected shows nothing selected.
            b->setAutoExclusive(false);
            b->setChecked(int(i) == selected);
            b->setAutoExclusive(true);
        }
    }
    for (size_t i = 0; i < kModeByOptions.size(); ++i)
        option(design_, QLatin1String(kModeByOptions[i].control))->setChecked(int(i) == view_.Frame1);
    txtFreq->setText(view_.txtFreq);
    txtMode->setText(view_.txtMode);
    chkFrequency->setChecked(view_.chkFrequency != 0);
    chkConvToHex->setChecked(view_.chkConvToHex != 0);
    // Only "Other" makes this box visible; List1_Click hides it for every other type.
    chkConvToHex->setVisible(view_.chkConvToHexVisible);
    ChkConvHex->setChecked(view_.ChkConvHex != 0);
    Label10->setVisible(view_.Label10Visible);
    showing_ = false;
}

void RigControlfrm::followUp(RigChangeFollowUp f)
{
    switch (f) {
    case RigChangeFollowUp::Nothing:
        break;
    case RigChangeFollowUp::EndTest:
        Command2_Click();
        break;
    case RigChangeFollowUp::NewRig:
        Command2_Click();
        // The readings are forgotten after the poll has stopped, so no late reading from the old
        // rig refills them.
        poller_.forgetReadings();
        break;
    case RigChangeFollowUp::ModeReadoutReset:
        lblMode->setText(kNoResponse);
        break;
    }
}

void RigControlfrm::Form_Load()
{
    platform::FitToWorkArea(design_);
    // The list is filled in table order, so a row of List1 is a RigKind value.
    List1->clear();
    for (const RigTypePreset& t : rigTypes())
        List1->addItem(QLatin1String(t.text));
    // Loading holds the type list's presets off by itself; the band plan
    // touches no control.
    LoadRigSettings(view_);
    // The band plan is loaded after the rig settings and goes only into the session.
    LoadBandPlan();
    showSession();
    // The saved commands are judged when Test uses them: at the start-up's
    // Test, or the operator's.
    boxes_->takeAll();
}

void RigControlfrm::Form_Unload()
{
    // The rig goes with its window: the Yaesus that were switched into
    // computer control when the port opened are handed back first.
    poller_.handBackToFrontPanel();
    poller_.stop();
}

bool RigControlfrm::polling() const
{
    return poller_.polling();
}

bool RigControlfrm::Command1_Click()
{
    // A poll command the poll could not send as typed gives way to the one
    // taken last.
    if (!boxes_->use(txtFreq) || !boxes_->use(txtMode)) {
        comeUpForMending();
        return false;
    }
    // This is taken before the check, so the check sees what would be opened. A group with nothing
    // selected keeps the file's value, and an unoffered value is then caught below.
    view_.takeSerialOptions();
    const std::optional<RigKind> kind = RigSession::rigKind();
    // No type, or None, passes without starting anything.
    if (!kind || *kind == RigKind::None)
        return true;
    // A port or serial setting from the file that no option stands for is
    // neither used nor swapped for one the operator did not choose.
    if (*kind != RigKind::TenTecPegasus) {
        if (const std::optional<QString> refusal = view_.unofferedSerialSetting()) {
            platform::refuseSetting(*refusal);
            comeUpForMending();
            return false;
        }
    }
    // The controls are put into their polling state before the start and undone if it fails. The
    // result is true either way, so Done still saves.
    lblMode->setText(kNoResponse);
    lblFreq->setText(kNoResponse);
    Command2->setEnabled(true);
    Label2->setVisible(true);
    if (!poller_.start()) {
        Command2->setEnabled(false);
        Label2->setVisible(false);
        // Reported already.
        comeUpForMending();
    }
    return true;
}

void RigControlfrm::comeUpForMending()
{
    // The start-up's Test runs with the window loaded but not shown: it
    // comes up so that the operator can mend the settings.
    if (!isVisible())
        platform::showModalKept(this);
}

void RigControlfrm::Command2_Click()
{
    // This clears and disables even when nothing is polling; followUp and the focus filter rely on
    // that.
    lblMode->clear();
    lblFreq->clear();
    lblUnProcess->clear();
    poller_.stop();
    Label2->setVisible(false);
    Command2->setEnabled(false);
}

void RigControlfrm::Command3_Click()
{
    // The frequency test window opens only while the rig is being polled; otherwise the operator
    // is told to start Test.
    if (polling()) {
        platform::showModalFresh<frmFrequencyTest>(*this);
        return;
    }
    platform::prompts().messageBox(
        QStringLiteral(
            "You must be polling your rig to test this function.  Please select your rig type and click "
            "the Test command button."),
        QStringLiteral("You must be polling your rig to test this function."), platform::MsgButtons::OK,
        platform::MsgIcon::Information);
}

void RigControlfrm::Command4_Click()
{
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard is cleared first and then given the unprocessed reply as shown, hex or text.
    // Focus then moves to Done.
    clipboard->clear();
    clipboard->setText(lblUnProcess->text());
    design_.get<QPushButton>(QStringLiteral("cmdDone"))->setFocus();
}

void RigControlfrm::cmdDone_Click()
{
    try {
        // The steps run in order: Test (skipped for None), save preferences, save RigCntrl.txt,
        // hide. Any step that fails leaves the window up, with the earlier steps done.
        if (RigSession::rigTypeText() != QLatin1String("None") && !Command1_Click())
            return;
        // A save that fails keeps the window up, so that the operator can
        // try again.
        if (!logbook::SavePrefReporting(QStringLiteral("rig type")))
            return;
        if (!SaveRigSettings(view_.rig())) {
            platform::reportUnwritten(
                QStringLiteral("The rig settings could not be saved in \"RigCntrl.txt\"."));
            return;
        }
        hide();
    } catch (const std::exception&) {
        // Done ends silently at a failing step, keeping what it did.
    }
}

void RigControlfrm::LoadBandPlan()
{
    // Only the sideband rows of BandPlan.txt in the work folder are kept in the session.
    view_.rig().RigBandPlan
        = logbook::sidebandRows(logbook::readBandPlan(start::workFile(QStringLiteral("BandPlan.txt"))));
}

bool RigControlfrm::writeToRig(const QByteArray& bytes)
{
    // Returns the poller's result, so a caller learns whether the bytes were written.
    return poller_.write(bytes);
}

void RigControlfrm::ChangeFrequency(float frequency)
{
    poller_.ChangeFrequency(frequency);
}

void RigControlfrm::ChangeMode(float frequency, QString& mode)
{
    poller_.ChangeMode(frequency, mode);
}

} // namespace rig
