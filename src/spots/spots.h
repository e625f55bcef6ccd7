#pragma once
// The main window's spot concern: the one way into the spot table. A spot
// handed in by the spotting window raises the own-call alert, is filtered,
// tagged and filed, redraws the band maps that are shown, runs the
// needed-section marking and heads the spot list. The main window makes one
// and calls the band map and the needed-section marking through it; it also
// keeps track of the spectrum map while that is open.

#include "log/main_view.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace logbook {
class MainWindow;
}

namespace spots {

class BandMap;
class NeededSpots;
class SpectrumMap;
class SpotPanel;
struct ScreenedSpot;
struct SpotLine;

// "DX spotting stopped: " and `cause`: how the operator is told the spot
// link was lost, on the message line and over the spots.
QString spottingStopped(const QString& cause);
// The message line's word that a lost spot link works again.
QString spottingRunningAgain();

class Spots : public QObject {
    Q_OBJECT
public:
    template<class Signature> using Hook = logbook::Hook<Signature>;

    // The redraws and the marking that a filed spot sets off, each wired to
    // the concern that owns it; a test may watch them.
    struct Calls {
        Hook<void()> SetBandMapScale {"SetBandMapScale"};
        Hook<void()> DisplayBandMapLabels {"DisplayBandMapLabels"};
        Hook<void()> MarkNeededSpots {"MarkNeededSpots"};
        // The open spectrum map's redraw of its spot labels.
        Hook<void()> BandMapLabelDisplay {"BandMapLabelDisplay"};
        // The spotting window's Done lays out the main window's spot area:
        // the link chosen in its list, and true for the spot list, false for
        // the band map.
        Hook<void(const QString& link, bool list)> PacketResize {"PacketResize"};
        // Tunes the rig to a spot's frequency in MHz while it is polled.
        Hook<void(float)> ChangeFrequency {"ChangeFrequency"};
    };

    // Works on the main window's view and design (the spot list, the
    // message line, the band-map panel).
    explicit Spots(logbook::MainWindow& main);
    ~Spots() override;

    // A spot line from the spotting window, cut into its fields.
    void BandMapSpots(const SpotLine& spot);

    // The band map: its scale for the current band, and its spot labels
    // (nothing while the band map is not shown).
    void SetBandMapScale() { calls_.SetBandMapScale(); }
    void DisplayBandMapLabels() { calls_.DisplayBandMapLabels(); }
    // True while the band-map panel is the spot area shown.
    bool bandMapShown() const;
    // The needed-section marking of the section grid from the spots held.
    void MarkNeededSpots() { calls_.MarkNeededSpots(); }

    // Shows the spectrum map modally and unloads it when it closes.
    void showSpectrumMap();
    // The spectrum map while it is open, else null; asking never makes one.
    SpectrumMap* spectrumMap() const;
    bool spectrumMapShown() const;

    // The spot list shows new rows at most this often: a spot that comes
    // after a quiet spell heads it at once, while those of a busy channel
    // or a backlog wait, a fraction of a second at the most, and go in
    // together, so that the list is laid out once for them.
    static constexpr int kSpotListIntervalMs = 50;
    // Puts the rows still waiting into the spot list now.
    void showWaitingSpotRows();

    // The spot link was lost (`what` names it and the cause) or is back.
    // While it is lost the spot list and the band map say so above the
    // spots they still show, and the main window is told (linkLost), so
    // that it can keep a mark in sight until the link is back (linkBack).
    void setLinkLost(const QString& what);
    void setLinkBack();
    // What the spot list and the band map show while the link is lost.
    QString lostLinkNotice() const;

    Calls& calls() { return calls_; }
    BandMap& bandMap() { return *bandMap_; }
    SpotPanel& panel() { return *panel_; }
    NeededSpots& neededSpots() { return *needed_; }

signals:
    void linkLost(const QString& what);
    void linkBack();

private:
    void showLinkNotice();
    void alertOwnCall(const QString& comment);
    void addSpotListRow(const ScreenedSpot& spot);

    logbook::MainWindow& main_;
    Calls calls_;
    std::unique_ptr<BandMap> bandMap_;
    std::unique_ptr<SpotPanel> panel_;
    std::unique_ptr<NeededSpots> needed_;
    QPointer<SpectrumMap> spectrumMap_;
    // True while a spot is filed: the redraws it asks for wait until the
    // read that brought it has been handled.
    bool drawLater_ = false;
    // Rows for the spot list, the oldest first, and when rows last went in.
    std::deque<QStringList> waitingRows_;
    // The program clock's tick when rows last went in; none yet.
    std::optional<qint64> rowsShownMs_;
    QTimer rowsTimer_;
    QString lostLink_;
    // The notice over the spot list, made the first time it is needed.
    QPointer<QLabel> listNotice_;
};

} // namespace spots
