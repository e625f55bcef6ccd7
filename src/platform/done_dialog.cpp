#include "platform/done_dialog.h"

#include <QPushButton>

namespace platform {

namespace {
// A small window is enough for what these windows show; their own designs
// set their sizes.
constexpr int kWidth = 360, kHeight = 200;
constexpr int kButtonWidth = 81, kButtonHeight = 25, kMargin = 12;
} // namespace

DoneDialog::DoneDialog(QWidget* parent, const QString& name, const QString& caption, const QString& doneName)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(kWidth, kHeight);
    done_ = new QPushButton(QStringLiteral("Done"), this);
    done_->setObjectName(doneName);
    done_->setGeometry(
        kWidth - kButtonWidth - kMargin, kHeight - kButtonHeight - kMargin, kButtonWidth, kButtonHeight);
    connect(done_, &QPushButton::clicked, this, [this] { doneClicked(); });
}

void DoneDialog::doneClicked()
{
    hide();
}

} // namespace platform
