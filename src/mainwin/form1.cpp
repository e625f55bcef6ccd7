#include "mainwin/form1.h"

#include "platform/keys.h"

#include <QAction>
#include <QMenuBar>

namespace mainwin {

QString form1Caption()
{
    // The title bar shows the program's name and version in a field of 50.
    return QStringLiteral("Tesmar's Quenda 4.7").leftJustified(50, ' ');
}

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(form1Caption());
    setFont(platform::designFont(kForm1DesignFont));
    buildForm1Menus(menuBar());
    surface_ = new QWidget(this);
    surface_->setObjectName(QStringLiteral("Form1Surface"));
    setCentralWidget(surface_);
    design_.build(surface_, form1DesignTable(), kForm1DesignFont);
    keys_ = new platform::KeyPreview(this);
    resize(platform::twipsToPixels(platform::kDesignWidth), platform::twipsToPixels(platform::kDesignHeight));
}

Form1::~Form1() = default;

QAction* Form1::menuItem(const QString& name) const { return findChild<QAction*>(name); }

} // namespace mainwin
