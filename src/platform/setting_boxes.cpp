#include "platform/setting_boxes.h"

#include "platform/close_leads.h"
#include "platform/keys.h"
#include "platform/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

namespace platform {

void refuseSetting(const QString& text, QWidget* box)
{
    // As the message closes the box is the operator's again, its text
    // selected, so that he types the value anew.
    const CloseLeadsTo back(box, true);
    prompts().messageBox(text, QStringLiteral("Invalid setting."), MsgButtons::OK, MsgIcon::Exclamation);
}

namespace {

// A move of the focus that is no move within the window: another program or
// a menu took the keyboard for a while.
bool movedWithinTheWindow(const QEvent* event)
{
    const Qt::FocusReason why = static_cast<const QFocusEvent*>(event)->reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

} // namespace

SettingBoxes::SettingBoxes(QObject* parent)
    : QObject(parent)
{
}

void SettingBoxes::watch(QLineEdit* box, Judge judge, Left left, Judged when)
{
    if (boxes_.contains(box))
        return;
    order_.append(box);
    boxes_.insert(box,
        Watched {std::move(judge), std::move(left), when, box->text(), false, false, box->text(), false});
    box->installEventFilter(this);
    // A key of his is told as an edit before the change it makes; any
    // change, the texts the program puts in among them, marks the text as
    // not the one taken.
    connect(box, &QLineEdit::textEdited, this, [this, box] {
        if (const auto it = boxes_.find(box); it != boxes_.end())
            it->typed = it->edited = true;
    });
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        if (const auto it = boxes_.find(box); it != boxes_.end())
            it->put = true;
    });
    connect(box, &QObject::destroyed, this, [this, box] {
        boxes_.remove(box);
        order_.removeAll(box);
    });
}

void SettingBoxes::take(QLineEdit* box)
{
    if (const auto it = boxes_.find(box); it != boxes_.end()) {
        it->taken = box->text();
        it->typed = it->put = false;
    }
}

void SettingBoxes::takeAll()
{
    for (QLineEdit* box : std::as_const(order_))
        take(box);
}

bool SettingBoxes::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut)
        return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto it = box ? boxes_.find(box) : boxes_.end();
    if (it == boxes_.end())
        return false;
    Watched& w = *it;
    if (in) {
        // Coming back from another program goes on with what he typed;
        // otherwise a text the program put in since the box was last taken
        // (a step of the speed, a preset) is what a refusal puts back.
        if (w.put && !w.typed)
            take(box);
        if (!w.edited)
            w.entered = box->text();
        return false;
    }
    if (!movedWithinTheWindow(event))
        return false;
    if (leave(box, w, static_cast<QFocusEvent*>(event)->reason()))
        return false;
    // The refusal gave the box the focus back: it was not left after all.
    return box->hasFocus();
}

bool SettingBoxes::leave(QLineEdit* box, Watched& w, Qt::FocusReason why)
{
    // What he changed since he entered the box is his, however an action
    // judged and took it on the way (Enter taking Test).
    const bool changed = w.edited && box->text() != w.entered;
    if (!endEdit(box, w, why))
        return false;
    w.edited = false;
    w.entered = box->text();
    if (w.left)
        w.left(changed);
    return true;
}

bool SettingBoxes::judge(QLineEdit* box, Watched& w)
{
    const std::optional<QString> refusal = w.judge(box->text());
    if (!refusal) {
        w.taken = box->text();
        w.typed = w.put = false;
        return true;
    }
    w.typed = false;
    // Put back before the message: whatever runs while it is shown finds
    // the value that works.
    box->setText(w.taken);
    w.put = false;
    refuseSetting(*refusal, box);
    return false;
}

bool SettingBoxes::endEdit(QLineEdit* box, Watched& w, Qt::FocusReason why)
{
    if (!judgedWhenLeft(w) || !w.typed)
        return true;
    // A button's key (Alt+T) moves the focus to it and then presses it:
    // refused on the way, the press runs nothing, whichever button it is,
    // and the keys that follow stay in the box, as after a click that the
    // refusal's message interrupted. The operator's next press is his own.
    auto* to = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (judge(box, w))
        return true;
    if (to && why == Qt::ShortcutFocusReason)
        spendAccessKeyPress(to);
    return false;
}

bool SettingBoxes::use(QLineEdit* box)
{
    const auto it = boxes_.find(box);
    if (it == boxes_.end())
        return true;
    if (!judgedWhenUsed(*it)) {
        take(box);
        return true;
    }
    return judge(box, *it);
}

bool SettingBoxes::usable(bool changedOnly)
{
    for (QLineEdit* box : std::as_const(order_)) {
        Watched& w = boxes_[box];
        if (!judgedWhenUsed(w) || (changedOnly && box->text() == w.taken))
            continue;
        if (!judge(box, w))
            return false;
    }
    // The box still being typed in: the window closes without it being
    // left, so it is left now, judged if it is judged only then, and set up
    // as the operator changed it.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const auto it = box ? boxes_.find(box) : boxes_.end();
    return it == boxes_.end() || leave(box, *it, Qt::OtherFocusReason);
}

bool SettingBoxes::allUsable()
{
    return usable(false);
}

bool SettingBoxes::changedUsable()
{
    return usable(true);
}

bool SettingBoxes::finishEditing()
{
    // Taken here, what he changed is set up here, before the action uses
    // it, exactly as leaving would set it up; the focus leaving the box
    // afterwards finds nothing changed since and sets up nothing again
    // (a port opened twice would go over under the message keyed on it).
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const auto it = box ? boxes_.find(box) : boxes_.end();
    return it == boxes_.end() || leave(box, *it, Qt::OtherFocusReason);
}

QStringList SettingBoxes::refusals() const
{
    QStringList told;
    for (QLineEdit* box : order_) {
        const Watched& w = boxes_[box];
        if (!judgedWhenUsed(w))
            continue;
        if (const std::optional<QString> refusal = w.judge(box->text()))
            told << *refusal;
    }
    return told;
}

void SettingBoxes::tellLoaded(const QString& what) const
{
    const QStringList told = refusals();
    if (told.isEmpty())
        return;
    prompts().messageBox(
        QStringLiteral(
            "%1 hold values that cannot work.  They are kept as saved until you change them.\n\n%2")
            .arg(what, told.join(u'\n')),
        QStringLiteral("Saved settings that cannot work."), MsgButtons::OK, MsgIcon::Exclamation);
}

} // namespace platform
