#include "reports/report_windows.h"

#include "log/main_window.h"

namespace reports {

frmbndstats::frmbndstats(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmbndstats"), QStringLiteral("   Band Statistics"),
        QStringLiteral("Command1"))
{
}

GraphQSO::GraphQSO(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("GraphQSO"),
        QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"))
{
}

SectionMap::SectionMap(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("SectionMap"), QStringLiteral(" Section Map"))
{
}

} // namespace reports
