#include "spots/packet_spot_window.h"

#include "log/main_window.h"
#include "platform/keys.h"
#include "platform/timer.h"
#include "spots/agw_link.h"
#include "spots/receive_view.h"
#include "spots/spot_line.h"
#include "spots/spot_link.h"
#include "spots/spots.h"
#include "spots/tnc_link.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace spots {

namespace {

constexpr double kDesignFont = 8.25;
// The client area as designed for the 9600 x 7200 twip screen.
constexpr double kClientWidth = 9420;
constexpr double kClientHeight = 5955;

const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);

std::vector<platform::ControlSpec> packetSpotDesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(button("Command1", "Open Port").at(8680, 720, 660, 495));
    t.push_back(label("Label4", "Listening")
                    .at(8640, 1920, 735, 300)
                    .font(6.75)
                    .colors(kWhite, kBlue)
                    .align(Qt::AlignCenter)
                    .hidden());
    t.push_back(textBox("txtHex").at(2520, 2400, 375, 315).maxLen(2).disabled());
    t.push_back(
        textBox("txtUnProcessed").at(120, 2880, 9135, 2535).font(9).colors(kWhite, kNavy).multiLine());
    t.push_back(textBox("txtSent").at(4080, 5520, 4575, 315).font(9, true).tab(0));
    t.push_back(checkBox("chkDX", "List DX Only (also controls main form)").at(1080, 0, 1815, 495).hidden());
    return t;
}

} // namespace

PacketSpotfrm::PacketSpotfrm(logbook::MainWindow& main, Spots& spots)
    : DoneDialog(main.widget(), QStringLiteral("PacketSpotfrm"), QStringLiteral(" DX Spotting Setup"))
    , main_(main)
    , spots_(spots)
    , reception_(
          received_, [this] { return chkDX && chkDX->isChecked(); },
          [this](const QString& freq, const QString& call, const QString& line) {
              ForwardSpot(freq, call, line);
          })
{
    setFont(platform::designFont(kDesignFont));
    design_.build(this, packetSpotDesignTable(), kDesignFont);
    setFixedSize(platform::twipsToPixels(kClientWidth), platform::twipsToPixels(kClientHeight));
    doneButton()->setText(QStringLiteral("&Done"));
    doneButton()->setFont(platform::designFont(kDesignFont, true));
    doneButton()->setGeometry(platform::twipsToPixels(8640), platform::twipsToPixels(120),
        platform::twipsToPixels(735), platform::twipsToPixels(500));

    Timer1 = platform::makeTimer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Ms);
    txtUnProcessed = control<QPlainTextEdit>(QStringLiteral("txtUnProcessed"));
    txtSent = control<QLineEdit>(QStringLiteral("txtSent"));
    chkDX = control<QCheckBox>(QStringLiteral("chkDX"));
    Label4 = control<QLabel>(QStringLiteral("Label4"));
    // The fixed-pitch face keeps the columns of the cluster's lines.
    design_.find(QStringLiteral("txtUnProcessed"))->setFontName(QStringLiteral("DejaVu Sans Mono"));
    view_ = std::make_unique<ReceiveView>(received_, txtUnProcessed);

    connect(Timer1, &platform::Timer::timeout, this, [this] { Timer1_Timer(); });
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
        [this] { Command1_Click(); });
    keys_ = new platform::KeyPreview(this);
    keys_->setFormKeyDown([this](int& code, int shift) { Form_KeyDown(code, shift); });
    keys_->setKeyPress(txtSent, [this](int& ascii) { txtSent_KeyPress(ascii); });
    connect(txtSent, &QLineEdit::textChanged, this, [this] { txtSent_Change(); });

    setLink(QLatin1String(kTncLink), std::make_unique<TncLink>(*this));
    setLink(QLatin1String(kAgwLink), std::make_unique<AgwLink>(*this));
}

PacketSpotfrm::~PacketSpotfrm() = default;

bool PacketSpotfrm::transportIs(const char* name) const
{
    return SpotTransport.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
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

void PacketSpotfrm::ForwardSpot(const QString& freq, const QString& call, const QString& line)
{
    SpotIdleTicks = 0;
    spots_.BandMapSpots(call, freq, spotLineComment(line));
}

void PacketSpotfrm::Command1_Click()
{
    received_.replace(QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    // The serial port is closed whichever link is chosen, so that a TNC
    // left behind by a change of link lets go of its port.
    if (SpotLink* tnc = link(QLatin1String(kTncLink)))
        tnc->close();
    if (noLinkChosen())
        return;
    setListening(true);
    if (isVisible())
        txtSent->setFocus();
    if (SpotLink* l = chosenLink())
        l->open();
}

void PacketSpotfrm::Command2_Click()
{
    if (!isListening())
        return;
    setListening(false);
    appendReceived(QStringLiteral("\r\n\r\n** Port Closed **"));
    TrimReceiveWindow();
    for (auto& [name, l] : links_) {
        if (l)
            l->close();
    }
    Timer1->setEnabled(false);
}

void PacketSpotfrm::Command3_Click() { }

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

void PacketSpotfrm::keyPressEvent(QKeyEvent* event)
{
    // Esc is the TNC's command-mode key and the AGW engine's command colon;
    // it never closes this window, which the operator leaves with Done.
    if (event->key() == Qt::Key_Escape)
        return;
    DoneDialog::keyPressEvent(event);
}

void PacketSpotfrm::txtSent_KeyPress(int& KeyAscii)
{
    if (KeyAscii == platform::key::Return) {
        if (!isListening())
            Command1_Click();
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
