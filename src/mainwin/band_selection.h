#pragma once
// Band selection: the six contest bands, the Band menu's items and their
// ticks, the band label Label30 (a click steps to the next band) and the rig
// frequency that moves the band and is kept for the next logged contact.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>
#include <utility>

class QAction;
class QLabel;
class QWidget;

namespace rig {
class RigPoller;
struct TuneOutcome;
} // namespace rig

namespace mainwin {

struct SubsystemCalls;

struct ContestBand {
    QString band; // CurBand text
    QString menuItem; // objectName of its Band menu item
    QString next; // the band a click on the band label steps to
};

// The six bands, in the order every test of them runs.
const std::array<ContestBand, 6>& contestBands();

// The band whose window holds the frequency (logbook::contestBandOf);
// nothing outside all six.
std::optional<QString> bandForFrequency(float mhz);

// The rig frequency as a contact carries it: MHz with three decimals
// ("14.025"); empty when no frequency is known (0 or below).
QString rigFrequencyText(float mhz);

class BandSelection : public QObject {
    Q_OBJECT
public:
    // Drives the band menu items and the labels found by objectName among
    // the children of `window` (mnu160 ... mnu10, Label30, lblDX, txtDX),
    // and the band map through `calls`.
    BandSelection(QWidget* window, SubsystemCalls& calls);

    // The Click of a band's menu item. A failure to save the band is
    // reported; the band is in use all the same.
    void chooseBand(const QString& band);
    void Label30_Click();
    // Called by the rig poll with the last decoded frequency in MHz.
    void BandFreqConversion(float frequency);
    // Called by the rig poll with the decoded mode; the mode is not used.
    void ModeSelection(QString& mode);
    // Follows the rig: each reading the poller publishes goes through
    // BandFreqConversion while "Use Frequency" is ticked; a frequency the
    // poller withdraws (no longer current, the rig lost or another chosen)
    // leaves none for the next contact. A frequency the program itself asks
    // the rig for is followed the same way at once, before the rig has
    // tuned; with "Use Frequency" unticked such a frequency moves no band,
    // but the one kept is no longer the rig's. Changes that end without
    // reaching the rig put back what they changed here, and nothing else: a
    // band the operator chose since stays, and a frequency a logged contact
    // has taken is not given again. Apart from the logging, which uses the
    // frequency once, this is the one place that sets it.
    void followRig(rig::RigPoller& poller);
    // How the frequency changes ended (the poller's follower): what is put
    // back, and whether contacts were logged meanwhile on a band the rig is
    // not on, which the notice must name.
    bool followTuneOutcome(const rig::TuneOutcome& outcome);
    // The words every notice of the rig ends with: the contacts named to be
    // mended that the operator has not yet acknowledged by closing the
    // notice, empty for none.
    QString unacknowledgedContacts();

    // Start-up: the band label shows CurBand and only its menu item is
    // ticked; nothing is saved and the time on band is not restarted.
    void showCurrentBand();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps every way of choosing a band shares; false when the band
    // could not be saved.
    bool selectBand(const QString& band);
    // Forgets the contacts named once the notice that named them is closed.
    void dropAcknowledged();
    void tickBand(const QString& band);
    QWidget* control(const char* name) const;

    QPointer<QWidget> window_;
    SubsystemCalls& calls_;
    QPointer<QLabel> label30_;
    std::array<QPointer<QAction>, 6> items_;
    bool labelPressed_ = false;
    // A band a change put in use: when, and by which change (its number as
    // the poller gave it).
    struct BandPut {
        QString band;
        QDateTime at;
        int change = 0;
    };
    // What the frequency changes not yet ended changed here.
    struct TuneChanges {
        // The band in use at the first change, and since when.
        QString bandBefore;
        QDateTime bandStartBefore;
        // The frequency kept for the next contact at the first change.
        QString keptBefore;
        // Each band a change put in use, in order.
        QList<BandPut> bandsPut;
        // The band in use, since when, and the frequency kept right after the
        // last change, and whether "Use Frequency" was ticked then (the band
        // followed it).
        QString bandAfterLast;
        QDateTime bandStartAfterLast;
        QString keptAfterLast;
        bool useFrequencyTicked = true;
        // The log's length at the first change: contacts after it were
        // logged meanwhile.
        int logLengthBefore = 0;
    };
    std::optional<TuneChanges> tunes_;
    // A contact logged on a band the rig did not reach, as a notice named
    // it, with the band the rig was on then (empty: none of the six).
    struct NamedContact {
        QString call;
        QString band;
        QString serial;
        QString rigBand;
    };
    // The contacts named and not yet acknowledged: a notice that takes the
    // place of one still standing names them again.
    QList<NamedContact> unacknowledged_;
    // They have been shown in a notice: once none stands, the operator has
    // read and closed it.
    bool namedShown_ = false;
};

} // namespace mainwin
