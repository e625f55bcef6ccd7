#include "mainwin/form1.h"

#include "keying/voice_navigation.h"
#include "log/dupe_check.h"
#include "log/entry_row.h"
#include "log/logging.h"
#include "log/section_grid.h"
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
    view_ = logbook::MainView::fromForm(this, design_);
    wireConcerns();
    resize(platform::twipsToPixels(platform::kDesignWidth), platform::twipsToPixels(platform::kDesignHeight));
}

Form1::~Form1() = default;

void Form1::wireConcerns()
{
    logger_ = std::make_unique<logbook::ContactLogger>(view_, procedures_);
    procedures_.Mains = [this] { entryRow_->whileLogging([this] { logger_->Mains(); }); };
    procedures_.mnuopen2 = [this] { logger_->mnuopen2(); };
    logbook::buildSectionTable(view_);

    voiceNavigation_ = std::make_unique<keying::VoiceNavigation>();
    procedures_.BlindKeyPhone = [this](const QString& name) { voiceNavigation_->BlindKeyPhone(name); };
    procedures_.BlindFrmPlaying = [this] { return voiceNavigation_->isPlaying(); };

    dupes_ = std::make_unique<logbook::DupeCheck>(view_, procedures_);
    procedures_.dupcheck = [this] { dupes_->dupcheck(); };
    procedures_.PartialCheck = [this](int key) { dupes_->PartialCheck(key); };
    procedures_.DupeHold = [this] { dupes_->DupeHold(); };

    entryRow_ = std::make_unique<logbook::EntryRow>(view_, procedures_, *keys_);
    entryRow_->setDupeLabelControl(design_.find(QStringLiteral("lblDupe")));
    procedures_.ClearEntryFields = [this] { entryRow_->ClearEntryFields(); };
}

void Form1::Mains()
{
    logbook::Procedures::call(procedures_.Mains);
}
void Form1::mnuopen2()
{
    logbook::Procedures::call(procedures_.mnuopen2);
}

QAction* Form1::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

} // namespace mainwin
