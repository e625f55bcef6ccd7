/*
 * The summary-sheet dialog: its visible controls choose the Cabrillo category, power and assisted
 * status and hold the operator's details, and a hidden older summary-sheet form sits beside them.
 * The constructor builds every control from form2DesignTable, restricts what the boxes accept and
 * wires the buttons, and Form_Load then fills the saved details and checks the default options.
 * summaryInfo and oldSheetInfo read the controls into plain structs at the moment a writer needs
 * them. WriteCabrilloFile asks for a path and writes the file; only when that succeeds does it
 * thank the operator and save the details to the settings store and to the shared XML preferences.
 */
#include "reports/summary_dialog.h"

#include "log/entry_row.h"
#include "log/main_window.h"
#include "log/records.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "reports/report_file.h"
#include "start/data_folders.h"
#include "start/folders.h"
#include "start/shared_preferences.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace reports {

namespace {

// The window's outer size on the design screen.
constexpr double kSummaryDialogWidth = 9360;
constexpr double kSummaryDialogHeight = 5220;

// The operator's details: the dialog's box, the settings-store value that
// keeps it and the shared XML element that the maker's other programs read.
struct SavedDetail {
    // Object name of the QLineEdit in form2DesignTable.
    const char* box;
    // Value name under the application's settings section.
    const char* storeKey;
    // Element name passed to start::SetXMLValue.
    const char* xmlKey;
};
// Each row ties one box to both stores: Form_Load reads only storeKey, while saveOperatorDetails
// writes both storeKey and xmlKey, so adding a saved detail needs only a new row here.
constexpr SavedDetail kSavedDetails[] = {
    {"Text5", "UserAddressName", "OWN_ADDRESS_NAME"},
    {"Text6", "UserAddressLine1", "OWN_ADDRESS_Line1"},
    {"Text7", "UserAddressLine2", "OWN_ADDRESS_Line2"},
    {"Text8", "UserEMail", "OWN_EMAIL"},
    {"Text10", "UserClubName", "OWN_CLUB_NAME"},
};

// The value kept in the settings store; empty when there is none.
QString storedDetail(const SavedDetail& d)
{
    // Reads from kStoreApplication and kStoreSection, the same place saveOperatorDetails writes,
    // so details saved with one Cabrillo file appear at the next opening.
    return platform::settingsStore().value(QLatin1String(platform::kStoreApplication),
        QLatin1String(platform::kStoreSection), QLatin1String(d.storeKey));
}

// Positions are in twips, relative to the frame named by .in() where there is one. The visible
// entry comes first, then the controls of the hidden older sheet.
std::vector<platform::ControlSpec> form2DesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    // The entry.
    t.push_back(frame(QStringLiteral("Frame5"), QStringLiteral("Category:")).at(120, 60, 9000, 615));
    t.push_back(optionButton(QStringLiteral("Option11"), QStringLiteral("Single-Op"))
                    .at(120, 270, 1260, 255)
                    .in(QStringLiteral("Frame5"))
                    .tab(0));
    // Option12 is hidden and shares Option13's place, so Single-Op-Assisted is never offered;
    // assistance comes from Frame7 instead.
    t.push_back(optionButton(QStringLiteral("Option12"), QStringLiteral("Single-Op-Assisted"))
                    .at(1500, 270, 1260, 255)
                    .in(QStringLiteral("Frame5"))
                    .hidden()
                    .tab(1));
    t.push_back(optionButton(QStringLiteral("Option13"), QStringLiteral("Multi-Op"))
                    .at(1500, 270, 1260, 255)
                    .in(QStringLiteral("Frame5"))
                    .tab(2));
    // Multi-Two and Multi-Multi are shown but disabled; summaryInfo still asks them in turn.
    t.push_back(optionButton(QStringLiteral("Option14"), QStringLiteral("Multi-Two"))
                    .at(2880, 270, 1320, 255)
                    .in(QStringLiteral("Frame5"))
                    .disabled()
                    .tab(3));
    t.push_back(optionButton(QStringLiteral("Option15"), QStringLiteral("Multi-Multi"))
                    .at(4320, 270, 1380, 255)
                    .in(QStringLiteral("Frame5"))
                    .disabled()
                    .tab(4));
    t.push_back(optionButton(QStringLiteral("Option16"), QStringLiteral("School-Club"))
                    .at(5820, 270, 1560, 255)
                    .in(QStringLiteral("Frame5"))
                    .tab(5));
    t.push_back(optionButton(QStringLiteral("Option17"), QStringLiteral("Checklog"))
                    .at(7560, 270, 1320, 255)
                    .in(QStringLiteral("Frame5"))
                    .tab(6));
    t.push_back(
        label(QStringLiteral("Label6"), QStringLiteral("If multioperator, list calls of all operators:"))
            .at(120, 780, 5400, 255));
    // Text2 holds the operator list; the key preview set up in the constructor capitalises what is
    // typed into it.
    t.push_back(textBox(QStringLiteral("Text2")).at(120, 1035, 9000, 315).tab(7));
    t.push_back(frame(QStringLiteral("Frame6"), QStringLiteral("Power Category:")).at(120, 1440, 4380, 615));
    t.push_back(optionButton(QStringLiteral("Option20"), QStringLiteral("QRP"))
                    .at(240, 270, 1200, 255)
                    .in(QStringLiteral("Frame6"))
                    .tab(8));
    t.push_back(optionButton(QStringLiteral("Option19"), QStringLiteral("Low"))
                    .at(1620, 270, 1200, 255)
                    .in(QStringLiteral("Frame6"))
                    .tab(9));
    t.push_back(optionButton(QStringLiteral("Option18"), QStringLiteral("High"))
                    .at(3000, 270, 1200, 255)
                    .in(QStringLiteral("Frame6"))
                    .tab(10));
    t.push_back(
        frame(QStringLiteral("Frame7"), QStringLiteral("Category Assisted:")).at(4740, 1440, 4380, 615));
    // optCatNo and OptCatYes carry tab numbers 19 and 20, after Done's 18, although they sit above
    // the operator's boxes.
    t.push_back(optionButton(QStringLiteral("optCatNo"), QStringLiteral("No"))
                    .at(240, 270, 1200, 255)
                    .in(QStringLiteral("Frame7"))
                    .tab(19));
    t.push_back(optionButton(QStringLiteral("OptCatYes"), QStringLiteral("Yes"))
                    .at(1620, 270, 1200, 255)
                    .in(QStringLiteral("Frame7"))
                    .tab(20));
    // The operator.
    t.push_back(label(QStringLiteral("Label7"), QStringLiteral("Your Name:")).at(120, 2220, 1440, 255));
    // Text5 to Text8 and Text10 are the boxes that kSavedDetails fills and saves.
    t.push_back(textBox(QStringLiteral("Text5")).at(1620, 2160, 2520, 315).tab(11));
    t.push_back(label(QStringLiteral("Label8"), QStringLiteral("Address Line 1:")).at(120, 2640, 1440, 255));
    t.push_back(textBox(QStringLiteral("Text6")).at(1620, 2580, 2520, 315).tab(12));
    t.push_back(label(QStringLiteral("Label9"), QStringLiteral("Address Line 2:")).at(120, 3060, 1440, 255));
    t.push_back(textBox(QStringLiteral("Text7")).at(1620, 3000, 2520, 315).tab(13));
    t.push_back(label(QStringLiteral("Label12"), QStringLiteral("       ARRL Affiliated Club:"))
                    .at(4260, 2220, 2400, 255));
    t.push_back(textBox(QStringLiteral("Text10")).at(6720, 2160, 2400, 315).tab(14));
    t.push_back(label(QStringLiteral("Label13"), QStringLiteral("Email Address:")).at(4260, 2640, 2400, 255));
    t.push_back(textBox(QStringLiteral("Text8")).at(6720, 2580, 2400, 315).tab(15));
    t.push_back(label(QStringLiteral("Label14"),
        QStringLiteral("Soapbox - add any comments you would like to make about the contest):"))
                    .at(120, 3480, 9000, 255));
    // Text11, the soapbox, has no row in kSavedDetails, so it starts empty at every opening, as
    // does Text2.
    t.push_back(textBox(QStringLiteral("Text11")).at(120, 3735, 9000, 315).tab(16));
    t.push_back(button(QStringLiteral("Command4"), QStringLiteral("Write Cabrillo File"))
                    .at(3600, 4260, 2160, 435)
                    .tab(17));
    t.push_back(button(QStringLiteral("Command3"), QStringLiteral("Done")).at(7380, 4260, 1740, 435).tab(18));

    // The older text summary sheet: hidden, reached by no command.
    t.push_back(frame(QStringLiteral("Frame1"), QStringLiteral("Your License Class:"))
                    .at(120, 60, 4380, 615)
                    .hidden());
    // The options in Frame1 to Frame4 need no .hidden() of their own: a hidden parent frame keeps
    // its children out of sight.
    t.push_back(optionButton(QStringLiteral("Option1"), QStringLiteral("Novice"))
                    .at(240, 270, 1200, 255)
                    .in(QStringLiteral("Frame1")));
    ControlSpec technician = optionButton(QStringLiteral("Option2"), QStringLiteral("Technician"))
                                 .at(1500, 270, 1380, 255)
                                 .in(QStringLiteral("Frame1"));
    // With index 0 the control is named as an array element, which is why oldSheetInfo looks it up
    // as "Option2_0".
    technician.index = 0;
    t.push_back(technician);
    t.push_back(optionButton(QStringLiteral("Option3"), QStringLiteral("Other"))
                    .at(3000, 270, 1200, 255)
                    .in(QStringLiteral("Frame1")));
    t.push_back(
        label(QStringLiteral("Label1"), QStringLiteral("Call of operator if different from call used: "))
            .at(120, 780, 3600, 255)
            .hidden());
    t.push_back(textBox(QStringLiteral("Text1")).at(3720, 720, 1560, 315).hidden());
    t.push_back(
        frame(QStringLiteral("Frame2"), QStringLiteral("Operator license class if different from call used:"))
            .at(4740, 60, 4380, 615)
            .hidden());
    t.push_back(optionButton(QStringLiteral("Option4"), QStringLiteral("Novice"))
                    .at(240, 270, 1200, 255)
                    .in(QStringLiteral("Frame2")));
    t.push_back(optionButton(QStringLiteral("Option8"), QStringLiteral("Technician"))
                    .at(1500, 270, 1380, 255)
                    .in(QStringLiteral("Frame2")));
    t.push_back(optionButton(QStringLiteral("Option5"), QStringLiteral("Other"))
                    .at(3000, 270, 1200, 255)
                    .in(QStringLiteral("Frame2")));
    t.push_back(
        frame(QStringLiteral("Frame3"), QStringLiteral("Operator")).at(120, 1440, 2160, 615).hidden());
    t.push_back(optionButton(QStringLiteral("Option6"), QStringLiteral("Single"))
                    .at(120, 270, 960, 255)
                    .in(QStringLiteral("Frame3")));
    t.push_back(optionButton(QStringLiteral("Option7"), QStringLiteral("Multiple"))
                    .at(1080, 270, 1020, 255)
                    .in(QStringLiteral("Frame3")));
    t.push_back(frame(QStringLiteral("Frame4"), QStringLiteral("Club Participation?"))
                    .at(2400, 1440, 2100, 615)
                    .hidden());
    t.push_back(optionButton(QStringLiteral("Option9"), QStringLiteral("Yes"))
                    .at(120, 270, 900, 255)
                    .in(QStringLiteral("Frame4")));
    t.push_back(optionButton(QStringLiteral("Option10"), QStringLiteral("No"))
                    .at(1080, 270, 900, 255)
                    .in(QStringLiteral("Frame4")));
    t.push_back(
        label(QStringLiteral("Label2"), QStringLiteral("Equipment Desc:")).at(120, 3480, 1440, 255).hidden());
    t.push_back(label(QStringLiteral("Label3"), QStringLiteral("Rigs:")).at(120, 3780, 720, 255).hidden());
    t.push_back(textBox(QStringLiteral("Text3")).at(840, 3720, 3660, 315).hidden());
    t.push_back(
        label(QStringLiteral("Label4"), QStringLiteral("Antennas:")).at(4620, 3780, 900, 255).hidden());
    t.push_back(textBox(QStringLiteral("Text4")).at(5520, 3720, 3600, 315).hidden());
    t.push_back(label(QStringLiteral("Label5"), QStringLiteral("Power:")).at(120, 4320, 720, 255).hidden());
    t.push_back(textBox(QStringLiteral("Text9")).at(840, 4260, 1200, 315).hidden());
    t.push_back(
        button(QStringLiteral("Command1"), QStringLiteral("Write Sum File (ASCIISum.txt - old format)"))
            .at(120, 4260, 3360, 435)
            .hidden());
    t.push_back(button(QStringLiteral("Command2"), QStringLiteral("Print Sum Form"))
                    .at(5880, 4260, 1380, 435)
                    .hidden());
    return t;
}

} // namespace

// The window is built at its design size first, then its boxes are restricted and its buttons
// wired; Form_Load runs last, once every control exists.
Form2::Form2(logbook::MainWindow& main)
    : platform::SettingsWindow(main.widget())
    , main_(main)
{
    // Modal: the main window takes no input while the summary is filled in.
    setModal(true);
    platform::buildWindow(this, design_, QStringLiteral("Form2"), QStringLiteral("Summary Sheet Information"),
        form2DesignTable());
    // Places the window at the origin at 9360 x 5220 twips, before ResizeToScreen runs in
    // Form_Load.
    design_.window().setRect(0, 0, kSummaryDialogWidth, kSummaryDialogHeight);

    // A line break would split a header line of the file in two, and a
    // character the single-byte file cannot hold would be written as "?".
    for (const char* name : {"Text2", "Text5", "Text6", "Text7", "Text8", "Text10", "Text11", "Text1",
             "Text3", "Text4", "Text9"}) {
        // The hidden old-sheet boxes Text1, Text3, Text4 and Text9 get the same validator, because
        // the old sheet writes them too.
        auto* box = control<QLineEdit>(QLatin1String(name));
        // The whole text may hold any character except CR, LF and code points from U+0100 up,
        // which is Latin-1 without line breaks; an edit that would add one such character is
        // refused.
        box->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[^\\r\\n\\x{100}-\\x{10ffff}]*")), box));
    }

    // Enter belongs to the boxes: no button writes a file or closes the
    // dialog unless it is pressed itself.
    for (const char* name : {"Command4", "Command3", "Command1", "Command2"}) {
        auto* b = control<QPushButton>(QLatin1String(name));
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Command1 and Command2 are connected although they are hidden; both of their slots call
    // warnOldFormat first.
    connect(control<QPushButton>(QStringLiteral("Command4")), &QPushButton::clicked, this,
        &Form2::WriteCabrilloFile);
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this,
        &Form2::Command3_Click);
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
        &Form2::WriteSummaryFile);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
        &Form2::PrintSummarySheet);
    // Leaving Text1 runs Text1_LostFocus, which checks or clears the operator's licence class
    // according to what Text1 holds.
    platform::onFocus(control<QLineEdit>(QStringLiteral("Text1")), {}, [this] { Text1_LostFocus(); });

    auto* keys = new platform::KeyPreview(this);
    // Capital gets the key code by reference and may change it before Text2 sees it, so the
    // operator list is typed in capitals.
    keys->setKeyPress(control<QLineEdit>(QStringLiteral("Text2")), [](int& key) { logbook::Capital(key); });

    // Form_Load writes into controls that buildWindow has just created, so it has to come after
    // it.
    Form_Load();
}

Form2::~Form2() = default;

void Form2::Form_Load()
{
    platform::ResizeToScreen(design_);
    // A detail that was never saved leaves its box empty, since storedDetail returns empty text
    // then.
    for (const SavedDetail& d : kSavedDetails)
        control<QLineEdit>(QLatin1String(d.box))->setText(storedDetail(d));
    // Frame1 is hidden, yet its title still carries the station's own call; for example, an
    // OwnCall of X1ABC gives "X1ABC's License Class:".
    control<QGroupBox>(QStringLiteral("Frame1"))
        ->setTitle(logbook::stationInfo().OwnCall + QStringLiteral("'s License Class:"));
    // Defaults: Single-Op, Low power and not assisted, and on the hidden sheet Other, Single and
    // no club. Each option is in a group of its own, so one of each group is checked.
    for (const char* name : {"Option11", "Option19", "optCatNo", "Option3", "Option6", "Option10"})
        control<QRadioButton>(QLatin1String(name))->setChecked(true);
}

// Both helpers look the control up by its design-table name on every call, so they return what the
// control holds at that moment.
bool Form2::optionChosen(const char* name)
{
    return control<QRadioButton>(QLatin1String(name))->isChecked();
}

QString Form2::boxText(const char* name)
{
    return control<QLineEdit>(QLatin1String(name))->text();
}

// Nothing is cached: every call reads the controls afresh, so a writer sees the edits made up to
// the moment it calls.
SummaryInfo Form2::summaryInfo()
{
    using C = SummaryInfo::Category;
    using P = SummaryInfo::Power;
    const auto on = [this](const char* name) { return optionChosen(name); };
    const auto text = [this](const char* name) { return boxText(name); };

    SummaryInfo s;
    // The options are asked in the order of the header's choices; the first
    // selected one is the category.
    const std::pair<const char*, C> categories[] = {{"Option11", C::SingleOp},
        {"Option12", C::SingleOpAssisted}, {"Option13", C::MultiOp}, {"Option14", C::MultiTwo},
        {"Option15", C::MultiMulti}, {"Option16", C::SchoolClub}, {"Option17", C::Checklog}};
    // None stays only when no Frame5 option is checked; after Form_Load's default, the exclusive
    // options keep one of them checked.
    s.category = C::None;
    // The break keeps the first match; with Option13 checked, for example, the loop stops at
    // MultiOp.
    for (const auto& [name, category] : categories) {
        if (on(name)) {
            s.category = category;
            break;
        }
    }
    // Power is asked in the order High, Low, QRP, and P::None is the result when none of them is
    // checked.
    s.power = on("Option18") ? P::High : on("Option19") ? P::Low : on("Option20") ? P::QRP : P::None;
    // Assisted is true only for Yes; No, or neither option, gives false.
    s.assisted = on("OptCatYes");
    // Texts are taken as typed, untrimmed; only saveOperatorDetails trims, and only what it
    // stores.
    s.OperatorList = text("Text2");
    s.YourName = text("Text5");
    s.AddressLine1 = text("Text6");
    s.AddressLine2 = text("Text7");
    s.EmailAddress = text("Text8");
    s.ClubName = text("Text10");
    s.Soapbox = text("Text11");
    return s;
}

// The values come from the controls of the hidden older sheet, which start from Form_Load's
// defaults.
OldSheetInfo Form2::oldSheetInfo()
{
    const auto on = [this](const char* name) { return optionChosen(name); };
    const auto text = [this](const char* name) { return boxText(name); };
    // The caption of the option chosen in a group; nothing when none is.
    const auto chosen = [this, on](std::initializer_list<const char*> names) {
        // Options are asked in the order given and the caption of the first checked one is
        // returned; after Form_Load, for example, the licence class is "Other".
        for (const char* name : names) {
            if (on(name))
                return control<QRadioButton>(QLatin1String(name))->text();
        }
        return QString();
    };

    OldSheetInfo o;
    o.licenseClass = chosen({"Option1", "Option2_0", "Option3"});
    o.otherOperatorCall = text("Text1");
    o.operatorLicenseClass = chosen({"Option4", "Option8", "Option5"});
    // True only when Option6 (Single) is checked; Multiple, or neither option, gives false.
    o.singleOperator = on("Option6");
    o.clubParticipation = on("Option9");
    o.rigs = text("Text3");
    o.antennas = text("Text4");
    o.powerOutput = text("Text9");
    return o;
}

// An operator named here has a licence class of their own to give; without
// one, the operator's class is cleared again.
void Form2::Text1_LostFocus()
{
    // Any non-empty text counts, even blanks alone: Other (Option5) then takes the focus and is
    // checked.
    if (!control<QLineEdit>(QStringLiteral("Text1"))->text().isEmpty()) {
        auto* other = control<QRadioButton>(QStringLiteral("Option5"));
        other->setFocus(Qt::OtherFocusReason);
        other->setChecked(true);
        return;
    }
    // Focus moves to Option6 before the three class options are cleared.
    control<QRadioButton>(QStringLiteral("Option6"))->setFocus(Qt::OtherFocusReason);
    for (const char* name : {"Option4", "Option8", "Option5"}) {
        // Exclusive options refuse to be cleared one by one.
        auto* option = control<QRadioButton>(QLatin1String(name));
        // Exclusivity is switched off only around setChecked(false) and then back on, so the three
        // options act as one group again afterwards.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

// Called after a file is written or a sheet printed, so that Done holds the focus.
void Form2::focusDone()
{
    control<QPushButton>(QStringLiteral("Command3"))->setFocus(Qt::OtherFocusReason);
}

// Writes the older sheet to ASCIISum.txt in the work folder, after warnOldFormat. Both info
// structs, the figures and the sponsor details are gathered at the time of the call.
void Form2::WriteSummaryFile()
{
    warnOldFormat();
    // SheetForm::File selects the file layout of the sheet, and reportFileBytes turns it into the
    // bytes that are written.
    const PaperReport sheet
        = summarySheet(SheetForm::File, summaryInfo(), oldSheetInfo(), sheetFigures(), sponsorDetails());
    // A failure is told as the Cabrillo file's is, and the writer stops there.
    if (writeReportFile(start::workFile(QStringLiteral("ASCIISum.txt")), reportFileBytes(sheet)))
        focusDone();
}

void Form2::PrintSummarySheet()
{
    warnOldFormat();
    // The printer made here is kept for the whole call, and printReport is given the printer
    // itself.
    const auto printer = platform::makePrinter();
    const PaperReport sheet
        = summarySheet(SheetForm::Printout, summaryInfo(), oldSheetInfo(), sheetFigures(), sponsorDetails());
    // A printer that fails ends the printout without a word; the dialog
    // stays open.
    if (printReport(sheet, *printer))
        focusDone();
}

// The order matters: the path is asked first, so a cancel writes nothing. The file is then built
// from the current controls, and only a written file leads to the messages, the focus on Done and
// the saving of the details.
void Form2::WriteCabrilloFile()
{
    logbook::StationInfo& station = logbook::stationInfo();
    // The trim is stored back into the shared station record, so it lasts beyond this file.
    station.OwnCall = station.OwnCall.trimmed();
    // The proposed name is CallForFileName of the call plus ".log".
    const QString baseName = start::CallForFileName(station.OwnCall) + QStringLiteral(".log");
    // The dialog starts in the data folder; a cancelled dialog gives an empty path.
    const QString path = platform::prompts().saveFileName(
        QString(), start::folders().DataDir, baseName, QStringLiteral("LOG Files (*.log)"));
    if (path.isEmpty())
        return;

    // The main window's caption is passed to cabrilloFile together with the category choices, the
    // station details and the whole contact log.
    const QByteArray bytes
        = cabrilloFile(summaryInfo(), cabrilloStation(), logbook::contactLog(), main_.caption());
    // writeReportFile has already beeped and shown the reason; after a failed write the details
    // are not saved.
    if (!writeReportFile(path, bytes))
        return;

    platform::prompts().messageBox(
        QStringLiteral("The file was successfully written to the directory:\r\n\r\n") + path
            + QStringLiteral(
                ".\r\n\r\nAttach this file to an e-mail addressed for contest submission.  If you "
                "wish to print this file, you can open it with Notepad or Wordpad to print."),
        QStringLiteral("File Written Successfully."));
    platform::prompts().messageBox(
        QStringLiteral(
            "Thanks for using this program.  I hope that you enjoyed it!  If so, please tell a friend!"),
        QStringLiteral("  Thanks!"));
    // The details are saved last, after the two messages, so any failure to store them is reported
    // after the thanks.
    focusDone();
    saveOperatorDetails();
}

void Form2::saveOperatorDetails()
{
    // setValue comes before the && so that it runs for all five rows; one failure only clears
    // stored and skips none of the later rows.
    bool stored = true;
    for (const SavedDetail& d : kSavedDetails) {
        const QString value = control<QLineEdit>(QLatin1String(d.box))->text().trimmed();
        stored = platform::settingsStore().setValue(QLatin1String(platform::kStoreApplication),
                     QLatin1String(platform::kStoreSection), QLatin1String(d.storeKey), value)
            && stored;
    }
    bool shared = true;
    for (const SavedDetail& d : kSavedDetails) {
        const QString value = control<QLineEdit>(QLatin1String(d.box))->text().trimmed();
        // The shared file is written once, with the last of the five.
        const uint8_t save = &d == &kSavedDetails[std::size(kSavedDetails) - 1] ? 1 : 0;
        // Here too the call comes before the &&, so every element is set even after an earlier one
        // has failed.
        shared = start::SetXMLValue(QLatin1String(d.xmlKey), value, save) && shared;
    }
    // The file went out; the operator only has to type the details again
    // next time, but should know that.
    if (!stored)
        platform::reportUnwritten(QStringLiteral(
            "Your name, address, e-mail address and club could not be saved for the next time."));
    // The two stores are reported apart, so the operator learns which of them missed the details.
    if (!shared)
        platform::reportUnwritten(QStringLiteral("Your name, address, e-mail address and club could not be "
                                                 "written to \"SharedUserPreferences.xml\"."));
}

// Done only hides the dialog and saves nothing; the details are saved only after a Cabrillo file
// has been written.
void Form2::Command3_Click()
{
    hide();
}

} // namespace reports
