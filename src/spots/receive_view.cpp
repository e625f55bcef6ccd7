#include "spots/receive_view.h"

#include "spots/receive_text.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

namespace spots {

QString shownText(const QString& text, qsizetype& caret)
{
    QString shown;
    shown.reserve(text.size());
    qsizetype shownCaret = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == caret)
            shownCaret = shown.size();
        const QChar c = text.at(i);
        if (c == u'\r') {
            shown += u'\n';
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                if (i + 1 == caret)
                    shownCaret = shown.size() - 1;
                ++i;
            }
        } else {
            shown += c;
        }
    }
    caret = shownCaret >= 0 ? shownCaret : shown.size();
    return shown;
}

ReceiveView::ReceiveView(ReceiveText& text, QPlainTextEdit* box)
    : text_(text)
    , box_(box)
{
    box->setReadOnly(true);
    text_.setChangeListener([this] { schedule(); });
    render();
}

ReceiveView::~ReceiveView()
{
    text_.setChangeListener({});
}

void ReceiveView::schedule()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { render(); });
}

void ReceiveView::render()
{
    pending_ = false;
    if (!box_)
        return;
    qsizetype caret = text_.caret();
    const QString shown = shownText(text_.text(), caret);
    box_->setPlainText(shown);
    QTextCursor cursor = box_->textCursor();
    cursor.setPosition(int(caret));
    box_->setTextCursor(cursor);
    // The newest text is what the operator watches; a caret put near the
    // start (the help) shows the start instead.
    if (caret + 2 >= shown.size()) {
        box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
    } else {
        box_->verticalScrollBar()->setValue(0);
        box_->ensureCursorVisible();
    }
}

} // namespace spots
