#include "mainwin/help_page.h"

#include "platform/form_scaling.h"
#include "platform/seqfile.h"
#include "start/folders.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

namespace mainwin {

namespace {
constexpr double kHelpPageWidth = 8400, kHelpPageHeight = 6480;
} // namespace

Form5::Form5(QWidget* parent)
    : QDialog(parent)
{
    using namespace platform;
    buildWindow(this, design_, QStringLiteral("Form5"), QStringLiteral("Quenda Help Page"),
        {
            textBox(QStringLiteral("Text1")).multiLine().at(120, 120, 8160, 5580).font(9).tab(0),
            button(QStringLiteral("Command1"), QStringLiteral("Close")).at(3540, 5850, 1320, 450).tab(1),
        });
    Text1 = design_.get<QPlainTextEdit>(QStringLiteral("Text1"));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    design_.find(QStringLiteral("Text1"))->setFontName(QStringLiteral("DejaVu Sans Mono"));
    // Nothing saves what would be typed here, so the page only reads.
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    Form_Load();
}

void Form5::Form_Load()
{
    // The page scales to the screen as a dialog does, but is centred exactly
    // and its own font follows the width. A failure ends the load quietly,
    // before the file is read; the page opens all the same.
    if (platform::scaleFixedDialogToScreen(design_, kHelpPageWidth, kHelpPageHeight, false))
        return;

    Text1->clear();
    // A missing or unreadable file leaves the page empty, without a message:
    // the operator still gets the window and closes it.
    const std::optional<QByteArray> bytes
        = platform::readWholeFile(start::workFile(QStringLiteral("readns.txt")));
    if (!bytes)
        return;
    // The file is single-byte text with CR LF line ends; the text box breaks
    // lines at LF alone.
    QString text = QString::fromLatin1(*bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Text1->setPlainText(text);
}

void mnuHelp_Click(QWidget* parent)
{
    Form5 page(parent);
    page.exec();
}

} // namespace mainwin
