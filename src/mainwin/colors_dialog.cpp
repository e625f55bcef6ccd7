#include "mainwin/colors_dialog.h"

#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/form_scaling.h"
#include "platform/prompts.h"

#include <QLabel>
#include <QPushButton>

namespace mainwin {

namespace {
constexpr double kColorsDialogWidth = 6600, kColorsDialogHeight = 3330;
} // namespace

Form6::Form6(QWidget* parent)
    : QDialog(parent)
{
    using namespace platform;
    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    buildWindow(this, design_, QStringLiteral("Form6"), QStringLiteral(" Modify Multiplier Color Selections"),
        {
            button(QStringLiteral("Command1"), QStringLiteral("Change \"Remaining\" Color"))
                .at(300, 300, 2700, 495)
                .tab(0),
            label(QStringLiteral("Label2"), QStringLiteral("Appearance of multiplier remaining"))
                .at(300, 1035, 2700, 900)
                .font(9.75, true)
                .align(centred)
                .wrap(),
            button(QStringLiteral("Command3"), QStringLiteral("Change \"Worked\" Color"))
                .at(3600, 300, 2700, 495)
                .tab(1),
            label(QStringLiteral("Label1"), QStringLiteral("Appearance of multiplier worked"))
                .at(3600, 1035, 2700, 900)
                .font(9.75, true)
                .align(centred)
                .wrap(),
            button(QStringLiteral("Command6"), QStringLiteral("Done")).at(2700, 2550, 1200, 450).tab(2),
            line(QStringLiteral("Line1"), 120, 2310, 6480, 2310),
            line(QStringLiteral("Line2"), 3300, 120, 3300, 2190),
            other(QStringLiteral("cmdColor")),
        });
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    Label2 = design_.get<QLabel>(QStringLiteral("Label2"));
    Command3 = design_.get<QPushButton>(QStringLiteral("Command3"));
    Label1 = design_.get<QLabel>(QStringLiteral("Label1"));
    Command6 = design_.get<QPushButton>(QStringLiteral("Command6"));
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &QDialog::accept);
    Form_Load();
}

void Form6::Form_Load()
{
    // The dialog scales to the screen as a dialog does, but is centred
    // exactly, and its own font and its labels' and buttons' fonts follow the
    // width. Nothing in it can refuse the scaling.
    (void)platform::scaleFixedDialogToScreen(design_, kColorsDialogWidth, kColorsDialogHeight, true);

    const logbook::SectionTable& t = logbook::sectionTable();
    platform::setForeColor(Label1, platform::fromColorValue(t.ColorWorked));
    platform::setForeColor(Label2, platform::fromColorValue(t.ColorRemaining));
}

void Form6::chooseColor(int32_t& value, QLabel* sample)
{
    // The dialog opens on the colour in use, and Cancel leaves it in use:
    // backing out of the dialog must not blacken half of the grid.
    const std::optional<QColor> chosen = platform::prompts().chooseColor(platform::fromColorValue(value));
    if (!chosen || !chosen->isValid())
        return;
    value = platform::toColorValue(*chosen);
    platform::setForeColor(sample, platform::fromColorValue(value));
}

void Form6::Command1_Click()
{
    chooseColor(logbook::sectionTable().ColorRemaining, Label2);
}

void Form6::Command3_Click()
{
    chooseColor(logbook::sectionTable().ColorWorked, Label1);
}

void mnuColors_Click(Form1& form)
{
    {
        Form6 dialog(&form);
        dialog.exec();
    }
    // Colours that cannot be stored still serve for this run; the operator
    // learns that they will not come back at the next start.
    logbook::SavePrefReporting(QStringLiteral("colors"));
    // The reload repaints every section of the grid in the colours now set.
    form.mnuopen2();
}

} // namespace mainwin
