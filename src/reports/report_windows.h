#pragma once
// The report windows as the main window opens them: each is shown modally
// and unloaded when it closes. The frequency-privileges window is built; the
// others below are stand-ins until their reports are: a caption and a Done
// button.

#include "platform/done_dialog.h"
#include "reports/privileges_window.h"

namespace logbook {
class MainWindow;
}

namespace reports {

// "Summary Sheet Information": the summary sheet and Cabrillo file.
class Form2 : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit Form2(logbook::MainWindow& main);
};

// " Section Map": the map of worked sections.
class SectionMap : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit SectionMap(logbook::MainWindow& main);
};

} // namespace reports
