#pragma once
// The report and statistics windows as the main window opens them: each is
// shown modally and unloaded when it closes. Stand-ins until the reports are
// built: a caption and a Done button. The summary sheet is summary_dialog.h.

#include "platform/done_dialog.h"

namespace reports {

// "   Band Statistics": contacts per band.
class frmbndstats : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmbndstats(QWidget* parent);
};

// The contact-rate graph.
class GraphQSO : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit GraphQSO(QWidget* parent);
};

// " Section Map": the map of worked sections.
class SectionMap : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit SectionMap(QWidget* parent);
};

// "Frequency Privileges": the band plan.
class frmBandPlan : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmBandPlan(QWidget* parent);
};

} // namespace reports
