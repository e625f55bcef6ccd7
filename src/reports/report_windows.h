#pragma once
// The report windows as the main window opens them: each is shown modally
// and unloaded when it closes. The section map below is a stand-in until its
// report is built: a caption and a Done button.

#include "platform/done_dialog.h"
#include "reports/privileges_window.h"

namespace logbook {
class MainWindow;
}

namespace reports {

// " Section Map": the map of worked sections.
class SectionMap : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit SectionMap(logbook::MainWindow& main);
};

} // namespace reports
