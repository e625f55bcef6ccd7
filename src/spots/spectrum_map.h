#pragma once
// " HF Spectrum Map": the spots of the spot table on eleven bands at once,
// 160 m at the top to 2 m at the bottom. Each band row is a small band map:
// a navy strip, a white line, five scale captions under the line and the
// spot labels standing on it, coloured by age. A right click on a spot
// tunes the rig to it, puts its call into the entry row and closes the map;
// any other click deletes the spot. The main window's spot concern
// (spots.h) shows it modally and unloads it when it closes; it stores
// nothing between openings.

#include "platform/forms.h"
#include "spots/map_scale.h"
#include "spots/spot_labels.h"
#include "spots/spot_table.h"

#include <QDialog>
#include <array>

class QLabel;

namespace logbook {
class MainWindow;
}

namespace spots {

class Spots;

// The fixed frequency window of a band row, in MHz: a spot belongs to the
// row when its frequency lies strictly between the two ends.
struct SpectrumRow {
    float low;
    float high;
};
constexpr int kSpectrumRows = 11;
// Rows 0 (160 m) to 10 (2 m), in order of frequency.
extern const std::array<SpectrumRow, kSpectrumRows> kSpectrumWindows;
// The row whose window holds `mhz`; -1 for none.
int spectrumRowOf(float mhz);

class SpectrumMap : public QDialog {
    Q_OBJECT
public:
    // Builds and loads the window: scaled to the screen, every row's scale
    // set from the spot table, stretched over the desktop work area.
    SpectrumMap(logbook::MainWindow& main, Spots& spots);
    ~SpectrumMap() override;

    platform::DesignedForm& design() { return design_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

    // Every row's displayed window, narrowed to its spots, into its five
    // scale captions, each centred under its quarter point of the line.
    void SetSpectrumScale();
    // Stretches the window over the work area from the screen's top left
    // corner, every control in proportion; fonts stay.
    void ResizeSpectrumMap();
    // Places, captions and colours the spot labels from the spot table;
    // a new spot calls it while the map is shown.
    void BandMapLabelDisplay();
    // The same once the event being handled is over, however often it is
    // asked for until then.
    void redrawSoon();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    // Captions, places and colours the labels of the spots, newest first,
    // and marks those to be shown.
    void placeSpots(std::array<bool, kSpotSlots>& shown);
    void lblDXSpot_MouseDown(int index, Qt::MouseButton button);
    platform::Control* lineHF(int row);
    platform::Control* lblFreqSpot(int index);
    platform::Control* lblDXSpot(int index);

    logbook::MainWindow& main_;
    Spots& spots_;
    platform::DesignedForm design_;
    SpotLabels labels_;
    // Each row's scale as its captions show it.
    std::array<MapScale, kSpectrumRows> rowScales_;
};

} // namespace spots
