#include "support/modal_guard.h"

#include "platform/prompts.h"
#include "support/fakes.h"
#include "support/modal_closer.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testing {

void ModalGuard::arm()
{
    if (!poll_) {
        poll_ = new QTimer(this);
        poll_->setInterval(1);
        connect(poll_, &QTimer::timeout, this, [this] { check(); });
    }
    // The timer runs only while the event loop does: in a modal wait, or
    // while the test itself waits.
    poll_->start();
}

void ModalGuard::disarm()
{
    if (poll_)
        poll_->stop();
    closer_ = nullptr;
}

void ModalGuard::leaveTo(ModalCloser& closer)
{
    closer_ = &closer;
}

void ModalGuard::check()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        return;
    // The test's own closer has not yet acted on the window: it is expected.
    if (closer_ && closer_->waiting())
        return;
    const bool afterDone = closer_ && closer_->window == w;
    QString line = QStringLiteral("%1 \"%2\" %3; closed by the test's modal guard.")
                       .arg(w->objectName(), w->windowTitle(),
                           afterDone ? QStringLiteral("stayed up, modal, after the test's Done")
                                     : QStringLiteral("came up modally, unexpected"));
    if (auto* prompts = dynamic_cast<FakePrompts*>(&platform::prompts())) {
        const QStringList told = prompts->messageTexts();
        if (!told.isEmpty())
            line += QStringLiteral(" Told before: \"%1\".").arg(told.join(QStringLiteral("\" / \"")));
    }
    // Closed, not left by its Done: a Done that refuses would keep it up.
    w->close();
    QTest::qFail(qPrintable(line), __FILE__, __LINE__);
}

} // namespace testing
