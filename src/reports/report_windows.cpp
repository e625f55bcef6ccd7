#include "reports/report_windows.h"

#include "log/main_window.h"

namespace reports {

Form2::Form2(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("Form2"), QStringLiteral("Summary Sheet Information"),
        QStringLiteral("Command3"))
{
}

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
