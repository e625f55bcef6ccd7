#pragma once
// " HF Spectrum Map": the spots of every band at once. A stand-in until the
// map is drawn: a caption and a Done button. It is shown modally through
// the main window's spot concern (spots.h), which unloads it when it closes.

#include "platform/done_dialog.h"

namespace logbook {
class MainWindow;
}

namespace spots {

class SpectrumMap : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit SpectrumMap(logbook::MainWindow& main);

    // Places the spot labels on the band rows; a new spot calls it while
    // the map is shown. Nothing to place until the rows are drawn.
    void BandMapLabelDisplay();
};

} // namespace spots
