#include "reports/report_windows.h"

namespace reports {

Form2::Form2(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("Form2"), QStringLiteral("Summary Sheet Information"),
        QStringLiteral("Command3"))
{
}

frmbndstats::frmbndstats(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("frmbndstats"), QStringLiteral("   Band Statistics"),
        QStringLiteral("Command1"))
{
}

GraphQSO::GraphQSO(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("GraphQSO"),
        QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"))
{
}

SectionMap::SectionMap(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("SectionMap"), QStringLiteral(" Section Map"))
{
}

} // namespace reports
