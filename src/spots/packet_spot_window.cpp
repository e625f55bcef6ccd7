#include "spots/packet_spot_window.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/fixed_width_text.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "platform/serial_options.h"
#include "platform/setting_boxes.h"
#include "platform/timer.h"
#include "spots/receive_view.h"
#include "spots/spot_help.h"
#include "spots/spot_last.h"
#include "spots/spot_line.h"
#include "spots/spot_link.h"
#include "spots/spot_links.h"
#include "spots/spot_settings_file.h"
#include "spots/spot_window_design.h"
#include "spots/spots.h"
#include "spots/telnet_link.h"
#include "spots/text_cuts.h"
#include "spots/tnc_link.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <span>

namespace spots {

namespace {

// The window's outer size as designed: the client area with its border and
// title bar.
constexpr double kOuterWidth = kSpotClientWidth + 90;
constexpr double kOuterHeight = kSpotClientHeight + 405;

const char* const kLinkNames[] = {kNoLink, kTncLink, kTelnetLink, kAgwLink};

// Selects the option, or clears it, even where it is the group's only
// selected one: a restored value that matches no option leaves the whole
// group unselected.
void setOption(QRadioButton* o, bool on)
{
    if (!o || o->isChecked() == on)
        return;
    if (on) {
        o->setChecked(true);
        return;
    }
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
}

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

PacketSpotfrm::PacketSpotfrm(logbook::MainWindow& main, Spots& spots)
    : platform::SettingsWindow(main.widget(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , main_(main)
    , spots_(spots)
    , reception_(
          received_, [this] { return chkDX && chkDX->isChecked(); },
          [this](const SpotLine& spot) { ForwardSpot(spot); })
{
    setFixedSize(platform::twipsToPixels(kOuterWidth), platform::twipsToPixels(kOuterHeight));
    platform::buildWindow(this, design_, QStringLiteral("PacketSpotfrm"),
        QStringLiteral(" DX Spotting Setup"), packetSpotDesignTable());
    // The cluster's lines are laid out in columns: a fixed-pitch face.
    design_.find(QStringLiteral("txtUnProcessed"))->setFontName(QStringLiteral("DejaVu Sans Mono"));
    Timer1 = platform::makeTimer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Ms);
    bindControls();
    view_ = std::make_unique<ReceiveView>(received_, txtUnProcessed);
    // A backlog of lines is worked off a slice at a time, so that the
    // operator's keys get in between.
    reception_.setSliceScheduler(
        [this](std::function<void()> next) { QTimer::singleShot(0, this, std::move(next)); });
    for (const char* name : {kTncLink, kTelnetLink, kAgwLink})
        setLink(QLatin1String(name), makeSpotLink(QLatin1String(name), *this));
    Form_Load();
}

PacketSpotfrm::~PacketSpotfrm()
{
    // The view goes before the text it shows; the links, which say goodbye
    // to their peers as they go, before the window they work on.
    view_.reset();
    links_.clear();
}

void PacketSpotfrm::bindControls()
{
    List1 = control<QListWidget>(QStringLiteral("List1"));
    txtUnProcessed = control<QPlainTextEdit>(QStringLiteral("txtUnProcessed"));
    txtSent = control<QLineEdit>(QStringLiteral("txtSent"));
    txtHex = control<QLineEdit>(QStringLiteral("txtHex"));
    txtTelnetHost = control<QLineEdit>(QStringLiteral("txtTelnetHost"));
    txtTelnetPort = control<QLineEdit>(QStringLiteral("txtTelnetPort"));
    chkDX = control<QCheckBox>(QStringLiteral("chkDX"));
    chkConvToHex = control<QCheckBox>(QStringLiteral("chkConvToHex"));
    OptList = option(QStringLiteral("OptList"));
    OptBand = option(QStringLiteral("OptBand"));
    Label4 = control<QLabel>(QStringLiteral("Label4"));
    Label6 = control<QLabel>(QStringLiteral("Label6"));
    cmdDone = control<QPushButton>(QStringLiteral("cmdDone"));
    Command1 = control<QPushButton>(QStringLiteral("Command1"));
    Command2 = control<QPushButton>(QStringLiteral("Command2"));
    Command3 = control<QPushButton>(QStringLiteral("Command3"));
    boxes_ = new platform::SettingBoxes(this);
    boxes_->watch(txtTelnetPort, telnetPortRefusal, {}, platform::SettingBoxes::Judged::WhenUsed);
    boxes_->watch(txtHex, tncCommandCharacterRefusal, {}, platform::SettingBoxes::Judged::WhenLeft);
    for (int i = 0; i < int(optComm.size()); ++i)
        optComm[size_t(i)] = option(portOptionName(i + 1));

    // The designed selections.
    for (const char* name : {"optComm_0", "optBaud192", "optParityNone", "optData8", "optStop1",
             "optPowerNone", "Option1", "OptBand"})
        option(QLatin1String(name))->setChecked(true);
    // Enter belongs to the send box: no button takes it as the default.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // The chosen link is the selected entry. The list making an entry
    // current as it takes the focus chooses nothing.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!List1->selectedItems().isEmpty())
            List1_Click();
    });
    for (const SerialOptionGroup& g : serialOptionGroups()) {
        for (const QString& name : g.options) {
            connect(option(name), &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    serialOption_Click();
            });
        }
    }
    connect(Timer1, &platform::Timer::timeout, this, [this] { Timer1_Timer(); });
    keys_ = new platform::KeyPreview(this);
    keys_->setFormKeyDown([this](int& code, int shift) { Form_KeyDown(code, shift); });
    keys_->setKeyPress(txtSent, [this](int& ascii) { txtSent_KeyPress(ascii); });
    connect(txtSent, &QLineEdit::textChanged, this, [this] { txtSent_Change(); });
}

QRadioButton* PacketSpotfrm::option(const QString& name)
{
    return control<QRadioButton>(name);
}

bool PacketSpotfrm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void PacketSpotfrm::scaleToScreen()
{
    // Fitted like the other dialogs, but put at the top of the screen, its
    // own font following its new width and the controls' fonts the screen's
    // width (at most half as large again). A step that fails ends the
    // scaling, silently; the window is still usable as it stands.
    platform::FormGeometry& w = design_.window();
    const QSizeF screen = platform::screen().sizeTwips();
    const double wide = screen.width() / platform::kDesignWidth;
    const double high = screen.height() / platform::kDesignHeight;
    if (w.setWidth(w.width() * wide) || w.setHeight(w.height() * high)
        || w.setLeft((screen.width() - w.width()) / 2) || w.setTop(2)
        || w.setFontSize(w.fontSize() * w.width() / platform::kDesignWidth))
        return;
    platform::ControlScaling c;
    c.kinds = platform::ControlScaling::Kinds::Dialog;
    c.widthFactor = wide;
    c.heightFactor = high;
    c.fontFactor = std::min(wide, 1.5);
    c.order = {platform::ControlProperty::FontSize, platform::ControlProperty::Height,
        platform::ControlProperty::Left, platform::ControlProperty::Top, platform::ControlProperty::Width};
    (void)platform::scaleControls(design_, c);
}

void PacketSpotfrm::Form_Load()
{
    scaleToScreen();
    List1->clear();
    for (const char* name : kLinkNames)
        List1->addItem(QLatin1String(name));
    HideTransportControls();
    SpotLoading = true;
    LoadSpotSettings();
    SpotLoading = false;
    reception_.resetTNCBuffer();
}

QString PacketSpotfrm::List1Text() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

bool PacketSpotfrm::transportIs(const char* name) const
{
    return same(SpotTransport, name);
}

bool PacketSpotfrm::noLinkChosen() const
{
    // A window whose saved settings name no link opens none.
    return SpotTransport.isEmpty() || transportIs(kNoLink);
}

void PacketSpotfrm::setLink(const QString& transport, std::unique_ptr<SpotLink> link)
{
    links_[transport.toUpper()] = std::move(link);
}

SpotLink* PacketSpotfrm::link(const QString& transport) const
{
    const auto it = links_.find(transport.toUpper());
    return it == links_.end() ? nullptr : it->second.get();
}

SpotLink* PacketSpotfrm::chosenLink() const
{
    return noLinkChosen() ? nullptr : link(SpotTransport);
}

bool PacketSpotfrm::isListening() const
{
    return Label4 && !Label4->isHidden();
}

void PacketSpotfrm::setListening(bool open)
{
    if (Label4)
        Label4->setVisible(open);
}

void PacketSpotfrm::Timer1_Timer()
{
    // Telnet data comes by its own events; for that link a tick only counts.
    if (transportIs(kTncLink) || transportIs(kAgwLink)) {
        if (SpotLink* l = chosenLink())
            l->poll();
    }
    if (++SpotIdleTicks > kIdleTicksBeforeRedraw) {
        SpotIdleTicks = 0;
        if (spots_.bandMapShown())
            spots_.DisplayBandMapLabels();
    }
}

void PacketSpotfrm::ForwardSpot(const SpotLine& spot)
{
    SpotIdleTicks = 0;
    spots_.BandMapSpots(spot);
}

void PacketSpotfrm::cmdDone_Click()
{
    // A refused setting has its earlier value back; the operator sees it
    // before anything is saved. The port is judged whichever link is
    // chosen, once it was changed: a box left behind by a change of link is
    // saved all the same, and one that holds what the file held is saved as
    // it was. The command-mode character is judged as its box is left.
    if (!boxes_->changedUsable())
        return;
    if (!noLinkChosen() && !isListening() && Command1_Click() == LinkOpening::SettingRefused)
        return;
    // Without the preferences saved nothing more is done: the operator
    // still sees the window and can try again.
    if (!main_.procedures().SavePref())
        return;
    SaveSpotSettings();
    spots_.calls().PacketResize(List1Text(), OptList->isChecked());
    hide();
}

PacketSpotfrm::LinkOpening PacketSpotfrm::Command1_Click()
{
    // A port that cannot work is refused before anything changes: an open
    // link runs on, and no attempt is shown that could never end. The one a
    // link opens with is what a later refusal puts back. The TNC opens
    // whatever its command-mode character holds: only that key needs it.
    if (transportIs(kTelnetLink) && !boxes_->use(txtTelnetPort))
        return LinkOpening::SettingRefused;
    received_.replace(QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    // The serial port is closed whichever link is chosen, so that a TNC
    // left behind by a change of link lets go of its port.
    if (SpotLink* tnc = link(QLatin1String(kTncLink)))
        tnc->close();
    if (noLinkChosen()) {
        // No spotting chosen: no link is missed any more, and the message
        // line no longer tells of one.
        spots_.setLinkBack();
        if (QLabel* line = main_.view().lblDialog; line && line->text().startsWith(spottingStopped({})))
            line->clear();
        return LinkOpening::Tried;
    }
    setListening(true);
    if (isVisible())
        txtSent->setFocus();
    if (SpotLink* l = chosenLink())
        l->open();
    return LinkOpening::Tried;
}

void PacketSpotfrm::Command2_Click()
{
    if (!isListening())
        return;
    setListening(false);
    received_.append(QStringLiteral("\r\n\r\n** Port Closed **"));
    TrimReceiveWindow();
    if (SpotLink* tnc = link(QLatin1String(kTncLink)))
        tnc->close();
    if (SpotLink* telnet = link(QLatin1String(kTelnetLink)))
        telnet->close();
    if (transportIs(kAgwLink)) {
        if (SpotLink* agw = link(QLatin1String(kAgwLink)))
            agw->close();
    }
    Timer1->setEnabled(false);
}

void PacketSpotfrm::endLink(const QString& notice, const QString& what)
{
    appendReceived(notice);
    Command2_Click();
    TrimReceiveWindow();
    platform::prompts().beep();
    if (QLabel* line = main_.view().lblDialog)
        line->setText(spottingStopped(withoutControls(what)));
    // The message line is overwritten by the next key; the loss stays in
    // sight until the link is back.
    spots_.setLinkLost(what);
}

void PacketSpotfrm::linkWorking()
{
    // The loss the message line told of is over: the line says so, as it
    // does for a rig that answers again.
    const bool wasLost = !spots_.lostLinkNotice().isEmpty();
    spots_.setLinkBack();
    if (QLabel* line = main_.view().lblDialog; line && wasLost)
        line->setText(spottingRunningAgain());
}

void PacketSpotfrm::reportLinkLost(const QString& link, const QString& cause)
{
    // A link closed by the operator has nothing left to lose.
    if (!isListening())
        return;
    const QString what = link + QStringLiteral(" - ") + cause;
    endLink(QStringLiteral("** ") + what + QStringLiteral(" **"), what);
}

void PacketSpotfrm::Command3_Click()
{
    // Row 0 of an empty log holds empty texts.
    const logbook::ContactLog& log = logbook::contactLog();
    const SpotDraft draft = spotLastDraft(log.row(std::max(0, log.QSOCount)));
    txtSent->setEnabled(true);
    txtSent->setText(draft.text);
    txtSent->setFocus();
    if (draft.selectFrom >= 0)
        txtSent->setSelection(int(draft.selectFrom), int(draft.selectLength));
    else
        txtSent->setCursorPosition(int(draft.text.size()));
}

void PacketSpotfrm::List1_Click()
{
    chkDX->setChecked(false);
    if (!SpotLoading) {
        Command2_Click();
        HideTransportControls();
        SpotTransport = List1Text();
        if (transportIs(kTncLink)) {
            for (const char* name : {"optBaud96", "optParityNone", "optData8", "optStop1", "Option3"})
                option(QLatin1String(name))->setChecked(true);
            txtHex->setText(QStringLiteral("03"));
            ShowTNCControls();
        }
    }
    ShowSpotHelp();
    if (transportIs(kTelnetLink))
        ShowTelnetControls();
    else if (transportIs(kAgwLink))
        ShowAGWControls();
    if (transportIs(kTncLink))
        Label6->setText(QStringLiteral("Send text  (Ctrl C or Esc for TNC Command mode):"));
    else if (transportIs(kAgwLink))
        Label6->setText(QStringLiteral("Send text (use : to send cmds such as :C Tesmar or :D)"));
    else if (transportIs(kTelnetLink))
        Label6->setText(QStringLiteral("Type text to send and press enter:"));
}

void PacketSpotfrm::serialOption_Click()
{
    // A changed serial setting closes an open TNC link; the next Open Port
    // or Done opens it with the new settings.
    if (!SpotLoading)
        Command2_Click();
}

void PacketSpotfrm::Form_Activate()
{
    if (transportIs(kNoLink))
        return;
    TrimReceiveWindow();
    if (txtSent->isEnabled())
        txtSent->setFocus();
}

void PacketSpotfrm::setControlsEnabled(const QStringList& names, bool on)
{
    for (const QString& name : names) {
        if (QWidget* w = design_.widget(name))
            w->setEnabled(on);
    }
}

void PacketSpotfrm::HideTransportControls()
{
    setControlsEnabled(transportControls(), false);
}

void PacketSpotfrm::ShowTNCControls()
{
    setControlsEnabled(tncControls(), true);
}

void PacketSpotfrm::ShowTelnetControls()
{
    setControlsEnabled(telnetControls(), true);
}

void PacketSpotfrm::ShowAGWControls()
{
    setControlsEnabled(agwControls(), true);
}

void PacketSpotfrm::ShowSpotHelp()
{
    received_.replace(spotHelpText(List1Text()));
    // The beginning of the help is what the operator reads first.
    received_.setCaret(1);
}

void PacketSpotfrm::LoadSpotSettings()
{
    const std::optional<SpotSettingsRead> file = readSpotSettings();
    if (!file)
        return;
    const SpotSettings& s = file->items;
    // What was read before a missing or damaged item stays; restoring ends
    // there.
    const int n = file->count;
    if (n >= 1)
        TNCBaud = s.TNCBaud;
    if (n >= 2)
        TNCParity = s.TNCParity;
    if (n >= 3)
        TNCDataBits = s.TNCDataBits;
    if (n >= 4)
        TNCStopBits = s.TNCStopBits;
    if (n >= 5)
        TNCPort = s.TNCPort;
    if (n >= 6)
        TNCPower = s.TNCPower;
    if (n >= 7)
        SpotTransport = s.SpotTransport;
    if (n < kSpotSettingsItems)
        return;
    TNCHandshake = s.TNCHandshake;
    if (!file->convToHex)
        return;
    chkConvToHex->setChecked(s.convToHex == 1);
    if (!file->list)
        return;
    setOption(OptList, s.list);
    setOption(OptBand, !s.list);
    txtHex->setText(s.hex);
    txtTelnetPort->setText(s.telnetPort);
    txtTelnetHost->setText(s.telnetHost);
    // What the file held is what a refused value gives way to.
    boxes_->takeAll();

    for (int row = 0; row < List1->count(); ++row) {
        if (List1->item(row)->text().compare(SpotTransport, Qt::CaseInsensitive) == 0)
            List1->setCurrentRow(row);
    }
    // A port with no option (0 is saved until the TNC settings were first
    // applied) leaves the serial options as designed. Only a TNC link ends
    // restoring there, unopened: it must not open a port nobody chose. The
    // other links do not use the port and open as saved.
    if (TNCPort < 1 || TNCPort > optComm.size()) {
        if (transportIs(kTncLink))
            return;
        restoreLayoutAndOpen();
        return;
    }
    setOption(optComm[TNCPort - 1u], true);
    const QString baud = platform::withoutTrailingBlanks(TNCBaud);
    for (const auto& [name, value] : std::span(platform::kBaudOptions).first(platform::kTncBaudOptionCount))
        setOption(option(QLatin1String(name)), baud == QLatin1String(value));
    const std::pair<std::span<const platform::SerialOption>, const QString*> others[]
        = {{platform::kParityOptions, &TNCParity}, {platform::kDataOptions, &TNCDataBits},
            {platform::kStopOptions, &TNCStopBits}, {platform::kPowerOptions, &TNCPower}};
    for (const auto& [group, field] : others) {
        for (const auto& [name, value] : group)
            setOption(option(QLatin1String(name)), same(*field, value));
    }
    if (TNCHandshake >= 1 && TNCHandshake <= 4)
        setOption(option(QStringLiteral("Option%1").arg(TNCHandshake)), true);
    restoreLayoutAndOpen();
}

void PacketSpotfrm::restoreLayoutAndOpen()
{
    SpotLoading = false;
    if (transportIs(kTncLink))
        ShowTNCControls();
    else if (transportIs(kTelnetLink))
        ShowTelnetControls();
    else if (transportIs(kAgwLink))
        ShowAGWControls();
    if (!noLinkChosen())
        Command1_Click();
}

void PacketSpotfrm::SaveSpotSettings()
{
    SpotSettings s;
    s.TNCBaud = TNCBaud;
    s.TNCParity = TNCParity;
    s.TNCDataBits = TNCDataBits;
    s.TNCStopBits = TNCStopBits;
    s.TNCPort = TNCPort;
    s.TNCPower = TNCPower;
    s.SpotTransport = SpotTransport;
    s.convToHex = chkConvToHex->isChecked() ? 1 : 0;
    s.TNCHandshake = TNCHandshake;
    s.dxOnly = chkDX->isChecked() ? 1 : 0;
    s.list = OptList->isChecked();
    s.hex = txtHex->text();
    s.telnetPort = txtTelnetPort->text();
    s.telnetHost = txtTelnetHost->text();
    // A file that cannot be written keeps the settings it had; the link
    // runs on with what the window holds.
    if (!writeSpotSettings(s))
        platform::reportUnwritten(
            QStringLiteral("The spotting settings could not be saved in \"PackSpot.txt\"."));
}

void PacketSpotfrm::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode != platform::key::Escape && !(KeyCode == 'C' && Shift == platform::kCtrlMask))
        return;
    // The TNC's replies in command mode are no spots: show every line.
    chkDX->setChecked(false);
    if (!isListening())
        Command1_Click();
    auto* tnc = dynamic_cast<TncLink*>(link(QLatin1String(kTncLink)));
    if (transportIs(kTncLink) && tnc && tnc->portOpen()) {
        if (!tnc->sendCommandCharacter())
            return;
        KeyCode = 0;
        txtSent->setFocus();
    }
    if (txtSent->text().isEmpty())
        txtSent->setFocus();
}

void PacketSpotfrm::txtSent_KeyPress(int& KeyAscii)
{
    if (KeyAscii == platform::key::Return) {
        // A link that may not open with its settings sends nothing: the line
        // waits in the box until they are mended.
        if (!isListening() && Command1_Click() == LinkOpening::SettingRefused) {
            KeyAscii = 0;
            return;
        }
        SpotLink* l = chosenLink();
        // The TNC link sends only while its port is open, the telnet link
        // reports a connection still being set up; the AGW engine is
        // reached only while the timer polls it.
        if (l && (!transportIs(kAgwLink) || Timer1->isEnabled()))
            l->sendLine(txtSent->text());
        txtSent->clear();
    }
    // On the AGW link Esc types the colon that begins an engine command.
    if (transportIs(kAgwLink) && KeyAscii == platform::key::Escape)
        KeyAscii = ':';
    if (KeyAscii == platform::key::Return || KeyAscii == platform::key::Escape)
        KeyAscii = 0;
}

void PacketSpotfrm::txtSent_Change()
{
    // On the AGW link a typed line goes out once it passes 70 characters
    // and the next blank is typed. Emptying the box changes it again: that
    // change is not a line of its own.
    if (sendingLongLine_ || !transportIs(kAgwLink) || !Timer1->isEnabled())
        return;
    QString text = txtSent->text();
    if (text.size() <= 70 || !text.endsWith(u' '))
        return;
    sendingLongLine_ = true;
    text.chop(1);
    txtSent->setText(text);
    if (SpotLink* l = chosenLink())
        l->sendLine(text);
    txtSent->clear();
    sendingLongLine_ = false;
}

} // namespace spots
