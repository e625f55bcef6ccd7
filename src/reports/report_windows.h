#pragma once
// The report windows as the main window opens them: each is
// shown modally and unloaded when it closes. Stand-ins until the reports are
// built: a caption and a Done button.

#include "platform/done_dialog.h"

namespace reports {

// "Summary Sheet Information": the summary sheet and Cabrillo file.
class Form2 : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent);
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
