#include "platform/prompts.h"

#include "platform/installed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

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
        // Over the program's main window, not over a dialog that may close
        // (and take its children with it) while the notice stands.
        QWidget* owner = activeParent();
        while (owner && owner->parentWidget())
            owner = owner->parentWidget()->window();
        if (!notice_) {
            notice_ = new QMessageBox(owner);
            notice_->setAttribute(Qt::WA_DeleteOnClose);
            notice_->setTextFormat(Qt::PlainText);
            notice_->setStandardButtons(QMessageBox::Ok);
            notice_->setIcon(QMessageBox::Warning);
            notice_->setWindowModality(Qt::NonModal);
            // Shown without being made the active window, so that the keys
            // of an exchange being typed stay in the entry row; the window
            // manager is told the same (a user time of 0), and the operator
            // closes the notice with the mouse or reaches it like any other
            // window.
            notice_->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        notice_->setWindowTitle(title);
        notice_->setText(text);
        QApplication::beep();
        if (notice_->isVisible()) {
            notice_->raise();
            return;
        }
        // In the main window's top right corner, not in its middle: that is
        // where the entry row is, and the notice would hide the fields the
        // operator is typing into.
        if (owner) {
            notice_->adjustSize();
            const QRect area = owner->geometry();
            constexpr int kMargin = 8;
            notice_->move(area.right() - notice_->frameGeometry().width() - kMargin, area.top() + kMargin);
        }
        notice_->show();
    }

private:
    QPointer<QMessageBox> notice_;
};

DialogPrompts realPrompts;

} // namespace

void reportUnwritten(const QString& text)
{
    prompts().messageBox(text, QStringLiteral("Unable to write file."), MsgButtons::OK, MsgIcon::Exclamation);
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
