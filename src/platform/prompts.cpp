#include "platform/prompts.h"

#include "platform/installed.h"
#include "platform/screen.h"
#include "platform/window_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>

namespace platform {

namespace {

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

// Answers a message box as soon as the letter of one of its buttons (the
// underlined Y of Yes, N of No) is pressed. Qt shows the button pressed for
// a moment first and clicks it only then: the box stayed up that long, and
// the keys the operator typed next went into it instead of the window
// beneath.
class AnswerByLetterAtOnce : public QObject {
public:
    explicit AnswerByLetterAtOnce(QMessageBox& box)
        : QObject(&box)
        , box_(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The box takes the letters no button of it took, as Qt's own
        // handling does: held alone, without Alt (an access key, clicked at
        // once elsewhere), Ctrl or Meta.
        const auto* e = static_cast<const QKeyEvent*>(event);
        if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;
        for (QAbstractButton* button : box_.buttons()) {
            const QKeySequence shortcut = button->shortcut();
            if (!shortcut.isEmpty() && shortcut[0].key() == e->key()) {
                button->click();
                return true;
            }
        }
        return false;
    }

private:
    QMessageBox& box_;
};

QPointer<QWidget>& mainWindowSlot()
{
    static QPointer<QWidget> window;
    return window;
}

// The main window, whatever window is active: a notice comes from work done
// in the background, often while the operator is in another program or has
// this one minimised, when no window of the program is active. Over the main
// window too when a dialog is active, not over the dialog, which may close
// (and take its children with it) while the notice stands. Before the main
// window is made, over whatever window is active.
QWidget* noticeOwner()
{
    if (QWidget* main = mainWindowSlot())
        return main;
    QWidget* owner = activeParent();
    while (owner && owner->parentWidget())
        owner = owner->parentWidget()->window();
    return owner;
}

// A warning that stands until the operator closes it, without taking the
// keys from the window being typed in, in the top right corner of the main
// window: not in its middle, where the entry row is, and the notice would
// hide the fields the operator is typing into.
class NoticeBox final : public QMessageBox {
public:
    explicit NoticeBox(QWidget* owner)
        : QMessageBox(owner)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setTextFormat(Qt::PlainText);
        setStandardButtons(QMessageBox::Ok);
        setIcon(QMessageBox::Warning);
        setWindowModality(Qt::NonModal);
        // Shown without being made the active window, so that the keys of an
        // exchange being typed stay in the entry row; the window manager is
        // told the same (a user time of 0), and the operator closes the
        // notice with the mouse or reaches it like any other window.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The frame is known only once the window manager has framed the
        // box, after it is first shown; the box is placed again then, and
        // whenever the frame or its size changes, so that it stays whole on
        // the screen. The window system may tell a size late, even the one
        // the box was made with before it had its text: a place worked out
        // from that size is put right as the box takes its own size back.
        // The operator's own moves are not followed.
        watchWindowFrame(this, [this] {
            if (isVisible() && (windowFrame(this) != placedWith_ || size() != placedSize_))
                place();
        });
    }

    // Shows `text` under `title`; one still standing takes them in place of
    // its own.
    void tell(const QString& text, const QString& title)
    {
        setWindowTitle(title);
        // A box on the screen takes its new size here; one not shown yet
        // takes it as it is shown.
        setText(text);
        if (!isVisible()) {
            show();
            return;
        }
        // A longer text widens the box to the right: it is placed again so
        // that it stays whole, its OK button in reach.
        place();
        raise();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box sizes itself to its text here, before the window appears:
        // the place is worked out from that size, not from the one before.
        QMessageBox::showEvent(event);
        place();
    }

private:
    // At the main window's top right inside its edges, and whole in the
    // screen's work area with the frame the window manager drew around it;
    // the work area wins where the main window runs off the screen. With no
    // owner, in the middle of the work area.
    void place()
    {
        constexpr int kMargin = 8;
        placedWith_ = windowFrame(this);
        placedSize_ = size();
        const QSize whole = placedSize_.grownBy(placedWith_);
        QWidget* owner = parentWidget();
        const QRect area = platform::screen().workAreaPixels(owner ? owner : this);
        QPoint at = area.center() - QPoint(whole.width() / 2, whole.height() / 2);
        if (owner) {
            const QRect main = owner->geometry();
            at = QPoint(main.right() + 1 - kMargin - whole.width(), main.top() + kMargin);
        }
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
        // The inside goes inside the frame just read: move() would place the
        // box by the widget's own copy of the frame, which may be older.
        setGeometry(QRect(at + QPoint(placedWith_.left(), placedWith_.top()), size()));
    }

    QMargins placedWith_;
    QSize placedSize_;
};

class DialogPrompts final : public Prompts {
public:
    MsgResult messageBox(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
    {
        QMessageBox box(activeParent());
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setWindowTitle(title);
        switch (icon) {
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::None:
            break;
        }
        switch (buttons) {
        case MsgButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgButtons::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        }
        new AnswerByLetterAtOnce(box);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        default:
            return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::OK;
        }
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        QInputDialog box(activeParent());
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        // A prompt of a few sentences breaks into lines instead of widening
        // the box past the screen.
        for (QLabel* label : box.findChildren<QLabel*>())
            label->setWordWrap(true);
        return box.exec() == QDialog::Accepted ? box.textValue() : QString();
    }

    QString openFileName(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(activeParent(), title, folder, filter);
    }

    QString saveFileName(const QString& title, const QString& folder, const QString& defaultName,
        const QString& filter) override
    {
        const QString start = defaultName.isEmpty() ? folder : folder + u'/' + defaultName;
        return QFileDialog::getSaveFileName(activeParent(), title, start, filter);
    }

    std::optional<QColor> chooseColor(const QColor& initial) override
    {
        const QColor c = QColorDialog::getColor(initial, activeParent());
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    void beep() override { QApplication::beep(); }

    void notice(const QString& text, const QString& title) override
    {
        if (!notice_)
            notice_ = new NoticeBox(noticeOwner());
        QApplication::beep();
        notice_->tell(text, title);
    }

    bool noticeStanding() const override { return notice_ && notice_->isVisible(); }

private:
    QPointer<NoticeBox> notice_;
};

DialogPrompts realPrompts;

} // namespace

void reportUnwritten(const QString& text)
{
    prompts().messageBox(text, QStringLiteral("Unable to write file."), MsgButtons::OK, MsgIcon::Exclamation);
}

void setMainWindow(QWidget* window)
{
    mainWindowSlot() = window;
}

Prompts& prompts()
{
    return installedOr<Prompts>(realPrompts);
}
void setPrompts(Prompts* p)
{
    installedDouble<Prompts>() = p;
}

} // namespace platform
