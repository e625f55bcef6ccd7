#include "spots/receive_view.h"

#include "spots/receive_text.h"
#include "spots/text_cuts.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

namespace spots {

namespace {

// The far end's control characters (a bell, an escape sequence's ESC, a
// NUL) are not shown; its tabs and line ends are.
bool isShown(QChar c)
{
    return !isControlCharacter(c) || c == u'\t' || c == u'\r' || c == u'\n';
}

// How many characters the box shows for `text`: a CR LF is one.
qsizetype shownLength(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (isShown(text[i]))
            ++n;
    }
    return n;
}

} // namespace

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
        } else if (isShown(c)) {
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
    // The box is written only from here: an undo history would only keep
    // every line ever received.
    box->document()->setUndoRedoEnabled(false);
    box->installEventFilter(this);
    text_.setChangeListener([this] { schedule(); });
    render();
}

ReceiveView::~ReceiveView()
{
    text_.setChangeListener({});
}

bool ReceiveView::eventFilter(QObject* watched, QEvent* e)
{
    // Shown again: what came while it was hidden, before it is painted.
    if (watched == box_ && e->type() == QEvent::Show)
        render();
    return QObject::eventFilter(watched, e);
}

void ReceiveView::schedule()
{
    if (pending_ || !box_ || !box_->isVisible())
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { render(); });
}

void ReceiveView::render()
{
    pending_ = false;
    if (!box_ || !box_->isVisible())
        return;
    if (!renderChanges())
        renderAll();
}

void ReceiveView::renderAll()
{
    qsizetype caret = text_.caret();
    const QString shown = shownText(text_.text(), caret);
    box_->setPlainText(shown);
    drawn_ = true;
    generation_ = text_.generation();
    shownFrom_ = text_.trimmed();
    shownTo_ = shownFrom_ + text_.length();
    shownChars_ = shown.size();
    endsInCr_ = text_.text().endsWith(u'\r');
    placeCaret();
}

bool ReceiveView::renderChanges()
{
    if (!drawn_ || generation_ != text_.generation())
        return false;
    QTextDocument* doc = box_->document();
    const QString& text = text_.text();
    const qint64 start = text_.trimmed();
    const qint64 end = start + text.size();
    // A trim that took text the box never showed, or a box that holds
    // something else than what it was given: everything anew.
    if (shownTo_ < start || shownTo_ > end || shownChars_ != doc->characterCount() - 1)
        return false;
    QTextCursor cursor(doc);
    if (start > shownFrom_) {
        // The trimmed start goes; the rest of what the box shows stays.
        const qsizetype kept = shownLength(QStringView(text).left(qsizetype(shownTo_ - start)));
        const qsizetype removed = shownChars_ - kept;
        if (removed > 0) {
            cursor.setPosition(0);
            cursor.setPosition(int(removed), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            shownChars_ -= removed;
        }
        shownFrom_ = start;
    }
    if (end > shownTo_) {
        QStringView more = QStringView(text).mid(qsizetype(shownTo_ - start));
        // The LF of a CR LF that came in two reads: the CR already broke
        // the line.
        if (endsInCr_ && more.startsWith(u'\n'))
            more = more.mid(1);
        qsizetype ignored = 0;
        const QString shown = shownText(more.toString(), ignored);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(shown);
        shownChars_ += shown.size();
        shownTo_ = end;
        endsInCr_ = text.endsWith(u'\r');
    }
    placeCaret();
    return true;
}

void ReceiveView::placeCaret()
{
    // The caret from the end: only the text after it is looked at.
    const QString& text = text_.text();
    const qsizetype caret = std::clamp<qsizetype>(text_.caret(), 0, text.size());
    const qsizetype shown = shownChars_ - shownLength(QStringView(text).mid(caret));
    QTextCursor cursor = box_->textCursor();
    cursor.setPosition(int(shown));
    box_->setTextCursor(cursor);
    // The newest text is what the operator watches; a caret put near the
    // start (the help) shows the start instead.
    if (shown + 2 >= shownChars_) {
        box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
    } else {
        box_->verticalScrollBar()->setValue(0);
        box_->ensureCursorVisible();
    }
}

} // namespace spots
