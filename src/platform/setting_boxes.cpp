#include "platform/setting_boxes.h"

#include "platform/close_leads.h"
#include "platform/prompts.h"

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

SettingBoxes::SettingBoxes(QObject* parent)
    : QObject(parent)
{
}

void SettingBoxes::watch(QLineEdit* box, Judge judge, std::function<void()> left)
{
    boxes_.insert(box, Watched {std::move(judge), std::move(left), box->text(), false});
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, box] {
        if (const auto it = boxes_.find(box); it != boxes_.end())
            it->typed = true;
    });
    connect(box, &QObject::destroyed, this, [this, box] { boxes_.remove(box); });
}

bool SettingBoxes::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut)
        return false;
    auto* box = static_cast<QLineEdit*>(watched);
    const auto it = boxes_.find(box);
    if (it == boxes_.end())
        return false;
    Watched& w = *it;
    if (in) {
        // Coming back from another program goes on with what he typed;
        // otherwise the box holds what the program put in last.
        if (!w.typed)
            w.earlier = box->text();
        return false;
    }
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
        return false;
    if (endEdit(box, w)) {
        if (w.left)
            w.left();
        return false;
    }
    // The refusal gave the box the focus back: it was not left after all.
    return box->hasFocus();
}

bool SettingBoxes::endEdit(QLineEdit* box, Watched& w)
{
    const bool typed = std::exchange(w.typed, false);
    if (!typed || box->text() == w.earlier)
        return true;
    const std::optional<QString> refusal = w.judge(box->text());
    if (!refusal) {
        w.earlier = box->text();
        return true;
    }
    // Put back before the message: whatever runs while it is shown finds
    // the value that works.
    box->setText(w.earlier);
    refuseSetting(*refusal, box);
    return false;
}

bool SettingBoxes::finishEditing()
{
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const auto it = box ? boxes_.find(box) : boxes_.end();
    return it == boxes_.end() || endEdit(box, *it);
}

} // namespace platform
