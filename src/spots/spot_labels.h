#pragma once
// The fifty spot labels of a map, lblDXSpot_0 to lblDXSpot_49, label i
// showing the spot of slot i of the spot table. A redraw sets only what
// changed: as the table moves down by a spot, each label hands its widget
// on to the slot its spot moved to, so that a new spot draws one label
// afresh instead of fifty, and a caption, tool tip, colour, place or
// visibility that stays the same is not set again.

#include "spots/spot_table.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QObject;

namespace platform {
class Control;
class DesignedForm;
} // namespace platform

namespace spots {

class SpotLabels {
public:
    SpotLabels() = default;
    // The labels of the design, found once by name.
    explicit SpotLabels(platform::DesignedForm& design);

    // True when the design has all fifty.
    bool complete() const;

    // Brings the labels up to the table: where the table moved down since
    // the last call, each label goes along with its spot to the spot's new
    // slot (and its name with it), the labels of the spots that left serve
    // the new ones and come to the front, the newest topmost.
    void follow(const SpotTable& table);

    platform::Control* control(int slot) const { return controls_[size_t(slot)]; }
    QLabel* label(int slot) const { return labels_[size_t(slot)]; }
    // The slot a label widget shows; -1 for none of them.
    int slotOf(const QObject* widget) const;

    void setCaption(int slot, const QString& text);
    // The spot's tool tip, made anew only when the spot, its frequency or
    // the station's offset from UTC changed since it was last made.
    void setToolTip(int slot, const SpotTable& table, float utcOffsetHours);
    // The label's top left corner, in twips.
    void place(int slot, QPointF topLeft);
    void setColour(int slot, const QColor& colour);
    void setShown(int slot, bool shown);
    // One drawing pass of a map: follows the table, lets `placeSpots` place
    // the spots it can and mark them shown, and hides every other label, as
    // after a pass that ends early.
    template<typename PlaceSpots> void redraw(const SpotTable& table, PlaceSpots&& placeSpots)
    {
        std::array<bool, kSpotSlots> shown {};
        follow(table);
        placeSpots(shown);
        if (!complete())
            return;
        for (int i = 0; i < kSpotSlots; ++i)
            setShown(i, shown[size_t(i)]);
    }
    // Where a map puts the label of a spot: not at all, leaving the label
    // as it was (Skip); hidden, though captioned (Hidden); at a place
    // (At); or the pass ends here (Stop).
    struct Placement {
        enum class Kind { Skip, Hidden, At, Stop } kind = Kind::Skip;
        QPointF topLeft; // twips, for At
    };
    // Captions, places and colours the labels newest first: `placeOf(slot,
    // mhz)` says where the spot goes. Spots are filed in order, so the first
    // one an hour old ends the pass: every older one is older still.
    template<typename PlaceOf>
    void placeNewestFirst(const SpotTable& table, float utcOffsetHours, qint64 nowSecs,
        std::array<bool, kSpotSlots>& shown, PlaceOf&& placeOf)
    {
        using Kind = Placement::Kind;
        for (int i = kNewestSlot; i >= 0; --i) {
            const Placement p = placeOf(i, table.SpotFreq[size_t(i)]);
            if (p.kind == Kind::Skip)
                continue;
            if (p.kind == Kind::Stop)
                return;
            setToolTip(i, table, utcOffsetHours);
            setCaption(i, table.SpotPrefix[size_t(i)]);
            if (p.kind == Kind::At)
                place(i, p.topLeft);
            const std::optional<QColor> colour = ageColour(i, nowSecs);
            if (!colour)
                return;
            setColour(i, *colour);
            shown[size_t(i)] = p.kind == Kind::At;
        }
    }
    // Runs `draw` once the event being handled is over, however often it
    // is asked for until then: a read that brings many spots draws the map
    // once. `owner` is the map; should it go first, nothing is drawn.
    void redrawSoon(QObject* owner, std::function<void()> draw);
    // The colour of the slot's spot at `nowSecs` seconds since 1970 UTC, by
    // its age (spotAgeColour); nothing for a slot never filled or a spot
    // an hour old.
    std::optional<QColor> ageColour(int slot, qint64 nowSecs) const;

private:
    // What a label shows, kept with its widget.
    struct Drawn {
        // The spot: its call and filing time (local wall clock).
        QString call;
        qint64 day = 0;
        int msecs = -1;
        std::optional<qint64> filedSecs; // since 1970 UTC; none for an empty slot
        // The tool tip made for it, and from what.
        bool tipMade = false;
        float tipFreq = 0;
        float tipOffset = 0;
        QColor colour;
    };
    bool sameSpot(const Drawn& d, const SpotTable& table, int slot) const;
    void take(Drawn& d, const SpotTable& table, int slot);

    std::array<platform::Control*, kSpotSlots> controls_ {};
    std::array<QLabel*, kSpotSlots> labels_ {};
    std::array<Drawn, kSpotSlots> drawn_;
    bool redrawPending_ = false;
};

} // namespace spots
