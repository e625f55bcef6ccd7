#include "reports/report_windows.h"

namespace reports {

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

frmBandPlan::frmBandPlan(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("frmBandPlan"), QStringLiteral("Frequency Privileges"),
        QStringLiteral("Command7"))
{
}

} // namespace reports
