/*
 * Builds the summary-sheet and section-map windows as plain dialogs with a form name and caption;
 * Form2 also names Command3 as its button.
 */
#include "reports/report_windows.h"

#include "log/main_window.h"

namespace reports {

Form2::Form2(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("Form2"), QStringLiteral("Summary Sheet Information"),
        QStringLiteral("Command3"))
{
}

SectionMap::SectionMap(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("SectionMap"), QStringLiteral(" Section Map"))
{
}

} // namespace reports
