#include "reports/report_windows.h"

namespace reports {

Form2::Form2(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("Form2"), QStringLiteral("Summary Sheet Information"),
        QStringLiteral("Command3"))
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
