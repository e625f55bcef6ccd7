#pragma once
// The spotting windows as the main window opens them. Stand-ins until
// spotting is built: a caption, a Done button and the one command the main
// window calls, which has nothing to spot until a link is built.

#include "platform/done_dialog.h"

namespace logbook {
class MainWindow;
}

namespace spots {

// " DX Spotting Setup": stays loaded once shown; Done hides it.
class PacketSpotfrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit PacketSpotfrm(logbook::MainWindow& main);

    // "&Spot Last": a spot of the last logged contact into the send box.
    void Command3_Click();
};

// " HF Spectrum Map": shown modally, unloaded when it closes.
class SpectrumMap : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit SpectrumMap(logbook::MainWindow& main);
};

} // namespace spots
