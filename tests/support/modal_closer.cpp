/*
 * Closes the next modal dialog once armed, from a one-millisecond timer that runs whenever the
 * event loop does, such as inside the dialog's modal wait. The dialog is left by a Done or Close
 * button, or closed outright when it has none.
 */
#include "support/modal_closer.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace testing {

void ModalCloser::arm()
{
    if (!poll_) {
        poll_ = new QTimer(this);
        poll_->setInterval(1);
        connect(poll_, &QTimer::timeout, this, [this] { closeActive(); });
    }
    poll_->start();
}

bool ModalCloser::waiting() const
{
    return closing_ || (poll_ && poll_->isActive());
}

void ModalCloser::closeActive()
{
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!w)
        return;
    // The poll stops before anything else, so each arm() takes at most one window; a test arms
    // again for the next.
    poll_->stop();
    ++seen;
    window = w;
    name = w->objectName();
    caption = w->windowTitle();
    modal = w->isModal();
    // Keeps waiting() true while beforeDone and Done run, since the poll has already stopped by
    // then.
    closing_ = true;
    if (beforeDone)
        beforeDone(w);
    if (QPushButton* done = doneButton(w))
        done->click();
    else
        w->close();
    closing_ = false;
}

QPushButton* doneButton(QWidget* window)
{
    // Done before Close: a window with both (the WinKey window's Close
    // closes its device) leaves by Done.
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    for (const char* caption : {"Done", "&Done", "Close"}) {
        for (QPushButton* b : buttons) {
            if (b->text() == QLatin1String(caption))
                return b;
        }
    }
    return nullptr;
}

} // namespace testing
