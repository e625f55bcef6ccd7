#pragma once
// The procedures of the keyers and of spotting that the main window's own
// concerns call: its keys, its menus and its band selection. The main window
// wires each to the subsystem that owns it, so that a concern holds a typed
// call rather than the subsystem's window, and a test can watch the calls.

#include "log/main_view.h"

#include <cstdint>

namespace mainwin {

struct SubsystemCalls {
    template<class Signature> using Hook = logbook::Hook<Signature>;

    // The CW keyer (its settings window).
    Hook<void(int& KeyCode)> FKeyCW {"FKeyCW"};
    Hook<void()> LoopThroughCWBuffer {"LoopThroughCWBuffer"};
    Hook<void()> UpDown1_UpClick {"UpDown1_UpClick"};
    Hook<void()> UpDown1_DownClick {"UpDown1_DownClick"};
    // The voice keyer.
    Hook<void(int& KeyCode)> FKeyPhone {"FKeyPhone"};
    // The WinKey keyer device.
    Hook<int32_t()> wk_getstatus {"wk_getstatus"};
    Hook<void()> wk_clearbuf {"wk_clearbuf"};
    Hook<void()> wk_backspace {"wk_backspace"};
    // Spotting: the spotting window's "&Spot Last", and through the main
    // window's spot concern the needed-section marking, the band map and
    // the spectrum map.
    Hook<void()> Command3_Click {"Command3_Click"};
    Hook<void()> MarkNeededSpots {"MarkNeededSpots"};
    Hook<void()> SetBandMapScale {"SetBandMapScale"};
    Hook<void()> DisplayBandMapLabels {"DisplayBandMapLabels"};
    Hook<void()> ShowSpectrumMap {"ShowSpectrumMap"};
};

} // namespace mainwin
