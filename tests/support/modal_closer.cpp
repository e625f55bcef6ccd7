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

void ModalCloser::closeActive()
{
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!w)
        return;
    poll_->stop();
    ++seen;
    window = w;
    name = w->objectName();
    caption = w->windowTitle();
    modal = w->isModal();
    if (beforeDone)
        beforeDone(w);
    if (QPushButton* done = doneButton(w))
        done->click();
    else
        w->close();
}

QPushButton* doneButton(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const QString text = b->text();
        if (text == QLatin1String("Done") || text == QLatin1String("&Done") || text == QLatin1String("Close"))
            return b;
    }
    return nullptr;
}

} // namespace testing
