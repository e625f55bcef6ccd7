#include "mainwin/form_size.h"

#include "log/preferences_file.h"
#include "log/records.h"
#include "platform/form_scaling.h"
#include "platform/prompts.h"
#include "platform/screen.h"

#include <QAction>
#include <algorithm>
#include <cmath>

namespace mainwin {

using platform::ControlProperty;
using platform::ControlScaling;
using platform::Refusal;

namespace {

// The recent-contacts list's columns with their design widths in twips.
const QList<QPair<QString, double>>& recentContactsColumns()
{
    static const QList<QPair<QString, double>> columns = {
        {QStringLiteral("Rec#"), 520},
        {QStringLiteral("Ns"), 520},
        {QStringLiteral("Nr"), 520},
        {QStringLiteral("P"), 340},
        {QStringLiteral("Call"), 920},
        {QStringLiteral("Ck"), 420},
        {QStringLiteral("Sec"), 620},
        {QStringLiteral("Date"), 720},
        {QStringLiteral("Time"), 720},
        {QStringLiteral("Bnd"), 520},
    };
    return columns;
}

// Multiplies every column of a list view; a missing list has none.
Refusal scaleColumns(platform::Control* list, double factor)
{
    if (!list)
        return std::nullopt;
    const int columns = list->columnCount();
    for (int col = 0; col < columns; ++col) {
        if (Refusal r = list->trySetColumnWidth(col, list->columnWidth(col) * factor))
            return r;
    }
    return std::nullopt;
}

// Both options of the Appearance menu act only at exactly full size.
bool atFullSize()
{
    return logbook::preferences().FormSize == 100.0f;
}

} // namespace

WindowSizing::WindowSizing(platform::DesignedForm& form, QAction* mnuTaskbar)
    : form_(form)
    , mnuTaskbar_(mnuTaskbar)
{
}

Refusal WindowSizing::ScaleMainWindowToScreen()
{
    platform::FormGeometry& w = form_.window();
    const QSizeF screen = platform::screen().sizeTwips();
    // Unlike a dialog, the main window takes the whole screen, centred with
    // no lift, and its own font follows the width alone.
    if (Refusal r = w.setWidth(screen.width()))
        return r;
    if (Refusal r = w.setHeight(screen.height()))
        return r;
    if (Refusal r = w.setLeft((screen.width() - w.width()) / 2))
        return r;
    if (Refusal r = w.setTop((screen.height() - w.height()) / 2))
        return r;
    if (Refusal r = w.setFontSize(w.fontSize() * w.width() / platform::kDesignWidth))
        return r;

    ControlScaling how;
    how.kinds = ControlScaling::Kinds::MainWindow;
    how.widthFactor = w.width() / platform::kDesignWidth;
    how.heightFactor = w.height() / platform::kDesignHeight;
    how.fontFactor = how.heightFactor < how.widthFactor ? how.heightFactor : how.widthFactor;
    how.order = {ControlProperty::Height, ControlProperty::Top, ControlProperty::Left, ControlProperty::Width,
        ControlProperty::FontSize};
    return platform::scaleControls(form_, how);
}

void WindowSizing::ApplyFormSize()
{
    platform::FormGeometry& w = form_.window();
    const QSizeF screen = platform::screen().sizeTwips();
    const double s = logbook::preferences().FormSize / 100.0;
    const double widthFactor = screen.width() / platform::kDesignWidth;

    auto reduce = [&]() -> Refusal {
        w.hide();
        if (Refusal r = w.setWidth(screen.width() * s))
            return r;
        if (Refusal r = w.setHeight(screen.height() * s))
            return r;
        if (Refusal r = w.setLeft((screen.width() - w.width()) / 2))
            return r;
        if (Refusal r = w.setTop((screen.height() - w.height()) / 2))
            return r;
        if (Refusal r = w.setFontSize(w.fontSize() * s))
            return r;

        ControlScaling how;
        how.kinds = ControlScaling::Kinds::MainWindow;
        how.widthFactor = how.heightFactor = how.fontFactor = s;
        how.order = {ControlProperty::FontSize, ControlProperty::Height, ControlProperty::Left,
            ControlProperty::Top, ControlProperty::Width};
        if (Refusal r = platform::scaleControls(form_, how))
            return r;

        // The recent-contacts list gets its columns afresh at their design
        // widths scaled to this screen and size.
        if (platform::Control* list = form_.find(QStringLiteral("ListView1"))) {
            QList<QPair<QString, double>> columns = recentContactsColumns();
            for (auto& c : columns)
                c.second *= widthFactor * s;
            if (Refusal r = list->trySetColumns(columns))
                return r;
        }
        return scaleColumns(form_.find(QStringLiteral("txtDX")), s);
    };

    if (reduce()) {
        // What was changed stays; the next start comes up at full size.
        // Start-up goes on quietly, even when that cannot be saved.
        logbook::preferences().FormSize = 100;
        (void)logbook::SavePref();
    }
    w.show();
}

void WindowSizing::FitMainWindow()
{
    const logbook::Preferences& prefs = logbook::preferences();
    showTaskbarTick();
    if (!atFullSize())
        return;
    platform::FormGeometry& w = form_.window();
    w.hide();
    // From here a property that cannot be set is passed over: the window is
    // shown again whatever happens.
    const double formerHeight = w.height();
    const double formerWidth = w.width();
    const QSizeF target
        = prefs.TaskbarOption == 1 ? platform::screen().workAreaTwips() : platform::screen().sizeTwips();
    (void)w.setWidth(target.width());
    (void)w.setHeight(target.height());
    // The top-left corner, wherever the taskbar is.
    (void)w.setLeft(0);
    (void)w.setTop(0);

    ControlScaling how;
    how.kinds = ControlScaling::Kinds::Any;
    how.widthFactor = w.width() / formerWidth;
    how.heightFactor = w.height() / formerHeight;
    how.order
        = {ControlProperty::Height, ControlProperty::Top, ControlProperty::Left, ControlProperty::Width};
    how.passOverFailures = true;
    (void)platform::scaleControls(form_, how);

    // The spot list's columns follow the width; the recent-contacts list's
    // keep theirs.
    if (platform::Control* spots = form_.find(QStringLiteral("txtDX"))) {
        const int columns = spots->columnCount();
        for (int col = 0; col < columns; ++col)
            (void)spots->trySetColumnWidth(col, spots->columnWidth(col) * how.widthFactor);
    }
    w.show();
}

void WindowSizing::mnuFormSize_Click()
{
    logbook::Preferences& prefs = logbook::preferences();
    const QString answer = platform::prompts().inputBox(
        QStringLiteral("Enter the % of the screen you would like the form to cover.  Try between 90 and 100 "
                       "for best results.  Values below 75 do not display well."),
        QStringLiteral("Please enter screen percentage."), QString::number(double(prefs.FormSize)));
    bool numeric = false;
    double percent = answer.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(percent)) {
        platform::prompts().messageBox(QStringLiteral("Please enter only numeric values."),
            QStringLiteral("Numeric Values Required"), platform::MsgButtons::OK);
        return;
    }
    percent = std::clamp(percent, 30.0, 100.0);
    prefs.FormSize = float(percent);
    platform::prompts().messageBox(
        QStringLiteral("This program must be closed and restarted for this setting to take effect."),
        QStringLiteral("For this setting to take effect please restart this program."),
        platform::MsgButtons::OK);
    // The size holds for this run either way; the operator learns when the
    // next start will not see it.
    logbook::SavePrefReporting(QStringLiteral("form size"));
}

void WindowSizing::mnuTaskbar_Click()
{
    logbook::Preferences& prefs = logbook::preferences();
    if (!atFullSize()) {
        platform::prompts().messageBox(
            QStringLiteral("The form size must be set to 100% to use the taskbar display option."),
            QStringLiteral("Please set your form size to 100% to use this option."),
            platform::MsgButtons::OK);
        // A checkable menu item ticks itself when clicked; it shows the
        // stored option again.
        showTaskbarTick();
        return;
    }
    prefs.TaskbarOption = prefs.TaskbarOption == 0 ? 1 : 0;
    const bool saved = logbook::SavePref();
    // The window follows the option at once, saved or not.
    FitMainWindow();
    if (!saved)
        platform::reportUnwritten(QStringLiteral("The taskbar option could not be saved in \"nspref.txt\"."));
}

void WindowSizing::showTaskbarTick()
{
    if (!mnuTaskbar_)
        return;
    mnuTaskbar_->setCheckable(true);
    mnuTaskbar_->setChecked(logbook::preferences().TaskbarOption != 0);
}

} // namespace mainwin
