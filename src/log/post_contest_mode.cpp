#include "log/post_contest_mode.h"

#include "log/entry_row.h"
#include "log/logging.h"
#include "log/typed_date_time.h"
#include "platform/clock.h"
#include "platform/keys.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace logbook {

PostContestMode::PostContestMode(
    MainView& view, ContactLogger& logger, platform::KeyPreview& keys, QAction* menuItem)
    : v_(view)
    , logger_(logger)
    , menuItem_(menuItem)
{
    if (menuItem_) {
        menuItem_->setCheckable(true);
        QObject::connect(menuItem_, &QAction::triggered, menuItem_, [this] { mnuPostContest_Click(); });
    }
    if (v_.txtPostConTime) {
        keys.setKeyPress(v_.txtPostConTime, [this](int& k) { txtPostConTime_KeyPress(k); });
        platform::onFocus(v_.txtPostConTime, [this] { txtPostConTime_GotFocus(); });
    }
    if (v_.txtPostConDate) {
        keys.setKeyPress(v_.txtPostConDate, [this](int& k) { txtPostConDate_KeyPress(k); });
        platform::onFocus(v_.txtPostConDate, [this] { txtPostConDate_GotFocus(); });
    }
}

bool postContestOn(const MainView& view)
{
    return view.txtPostConTime && !view.txtPostConTime->isHidden();
}

bool PostContestMode::isOn() const
{
    return postContestOn(v_);
}

void PostContestMode::mnuPostContest_Click()
{
    // The fields' visibility is the mode; the tick only shows it, and Qt has
    // already flipped it when the item was chosen. Hiding keeps the texts, so
    // switching the mode on again brings back the last late contact's date.
    const bool on = !isOn();
    QWidget* const controls[] = {v_.lblPostConTime, v_.txtPostConTime, v_.lblPostConDate, v_.txtPostConDate};
    for (QWidget* w : controls) {
        if (w)
            w->setVisible(on);
    }
    if (menuItem_)
        menuItem_->setChecked(on);
}

void PostContestMode::txtPostConTime_GotFocus()
{
    // Typing replaces the previous contact's time; the caret stays at the
    // start of the selection.
    QLineEdit* f = v_.txtPostConTime;
    f->setSelection(int(f->text().size()), -int(f->text().size()));
}

void PostContestMode::txtPostConDate_GotFocus()
{
    // A late contact is most often from today: offer the local date, ready to
    // be typed over. A date already there is kept for the next contact.
    QLineEdit* f = v_.txtPostConDate;
    if (!f->text().isEmpty())
        return;
    f->setText(platform::clock().localNow().date().toString(QStringLiteral("yyyy/MM/dd")));
    f->selectAll();
}

void PostContestMode::txtPostConTime_KeyPress(int& keyAscii)
{
    // On to the date at once, not by a Tab sent to the window: keys typed
    // ahead are already queued before a posted Tab, and would land in the
    // time field (a second Space would then carry the focus past the date).
    // The Tab reason selects a kept date, as a Tab does, so that a new date
    // replaces it.
    if (keyAscii == platform::key::Space) {
        keyAscii = 0;
        if (v_.txtPostConDate)
            v_.txtPostConDate->setFocus(Qt::TabFocusReason);
        return;
    }
    fieldKeyPress(keyAscii, ':');
}

void PostContestMode::txtPostConDate_KeyPress(int& keyAscii)
{
    // The exchange comes after the date: a Space leads into it, so that a
    // late contact is typed as one stream (time, date, exchange) and never
    // reaches the Clear button, where the exchange would go nowhere.
    if (keyAscii == platform::key::Space) {
        keyAscii = 0;
        focusBeginField(v_);
        return;
    }
    fieldKeyPress(keyAscii, '/');
}

void PostContestMode::fieldKeyPress(int& keyAscii, char separator)
{
    if (keyAscii == platform::key::Return) {
        keyAscii = 0;
        logger_.Mains();
        return;
    }
    dateTimeKey(keyAscii, separator);
}

} // namespace logbook
