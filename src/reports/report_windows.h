#pragma once
// The report and statistics windows as the main window opens them: each is
// shown modally and unloaded when it closes. The frequency-privileges window
// and the summary sheet (summary_dialog.h) are built; the others below are
// stand-ins until their reports are: a caption
// and a Done button.

#include "platform/done_dialog.h"
#include "reports/privileges_window.h"

namespace logbook {
class MainWindow;
}

namespace reports {

// "   Band Statistics": contacts per band.
class frmbndstats : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmbndstats(logbook::MainWindow& main);
};

// The contact-rate graph.
class GraphQSO : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit GraphQSO(logbook::MainWindow& main);
};

// " Section Map": the map of worked sections.
class SectionMap : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit SectionMap(logbook::MainWindow& main);
};

} // namespace reports
