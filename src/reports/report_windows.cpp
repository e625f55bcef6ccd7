#include "reports/report_windows.h"

#include "log/main_window.h"

namespace reports {

SectionMap::SectionMap(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("SectionMap"), QStringLiteral(" Section Map"))
{
}

} // namespace reports
