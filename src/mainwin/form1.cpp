#include "mainwin/form1.h"

#include "log/log_maintenance.h"
#include "log/logging.h"
#include "log/op_time.h"
#include "log/preferences_file.h"
#include "log/rates.h"
#include "log/recent_contacts.h"
#include "log/section_grid.h"
#include "mainwin/band_selection.h"
#include "platform/keys.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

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
    procedures_.Mains = [this] { logger_->Mains(); };
    procedures_.mnuopen2 = [this] { logger_->mnuopen2(); };
    procedures_.SavePref = [] { (void)logbook::SavePref(); };
    logbook::buildSectionTable(view_);
    bands_ = new BandSelection(this);

    recentContacts_ = std::make_unique<logbook::RecentContacts>(view_, procedures_, design_);
    procedures_.ListContacts = [this] { recentContacts_->ListContacts(); };
    if (QAction* copy = menuItem(QStringLiteral("mnuCopyListtoClipboard")))
        connect(copy, &QAction::triggered, recentContacts_.get(),
            [this] { recentContacts_->mnuCopyListtoClipboard_Click(); });

    operatingTime_ = std::make_unique<logbook::OperatingTime>(view_, procedures_);
    procedures_.TimeStats = [this] { logbook::TimeStats(view_); };
    procedures_.cmdLogOn_Click = [this] { operatingTime_->cmdLogOn_Click(false); };
    auto timer = [this](const char* name) {
        platform::Control* c = design_.find(QString::fromLatin1(name));
        return c ? qobject_cast<QTimer*>(c->object()) : nullptr;
    };
    operatingTime_->connectTimers(timer("Timer1"), timer("Timer2"));

    maintenance_ = std::make_unique<logbook::LogMaintenance>(view_, procedures_);
    maintenance_->setSelectedRec([this] { return recentContacts_->selectedRecNumber(); });
    auto onMenu = [this](const char* name, void (logbook::LogMaintenance::*command)()) {
        if (QAction* a = menuItem(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, command] { (maintenance_.get()->*command)(); });
    };
    onMenu("mnuNew", &logbook::LogMaintenance::mnuNew_Click);
    onMenu("mnuArchive", &logbook::LogMaintenance::mnuArchive_Click);
    onMenu("mnuRestore", &logbook::LogMaintenance::mnuRestore_Click);
    if (view_.cmdEdit)
        connect(view_.cmdEdit, &QPushButton::clicked, this, [this] { maintenance_->cmdEdit_Click(); });
    if (view_.cmdDelete)
        connect(view_.cmdDelete, &QPushButton::clicked, this, [this] { maintenance_->cmdDelete_Click(); });

    // Enter in an entry field logs the contact.
    for (QWidget* field : { (QWidget*)view_.txtNum, (QWidget*)view_.txtPre, (QWidget*)view_.txtCall,
             (QWidget*)view_.txtCK, (QWidget*)view_.txtSec }) {
        if (!field)
            continue;
        keys_->setKeyPress(field, [this](int& ascii) {
            if (ascii == 13) {
                ascii = 0;
                Mains();
            }
        });
    }
}

void Form1::Mains() { logbook::Procedures::call(procedures_.Mains); }
void Form1::mnuopen2() { logbook::Procedures::call(procedures_.mnuopen2); }
void Form1::BandFreqConversion(float& frequency) { bands_->BandFreqConversion(frequency); }
void Form1::ModeSelection(QString& mode) { bands_->ModeSelection(mode); }

QAction* Form1::menuItem(const QString& name) const { return findChild<QAction*>(name); }

} // namespace mainwin
