#include "log/station_dialog.h"

#include "log/records.h"
#include "log/utc_offset_check.h"
#include "platform/close_leads.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "start/data_folders.h"
#include "start/folders.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>

namespace logbook {

namespace {

// The window's outer size on the design screen, frame and title bar included.
constexpr double kStationDialogWidth = 5250;
constexpr double kStationDialogHeight = 4170;

std::vector<platform::ControlSpec> stationIDDesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(image(QStringLiteral("Image1")).at(120, 120, 480, 480));
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("Please Enter your Call Sign:"))
                    .at(720, 240, 2640, 255));
    t.push_back(textBox(QStringLiteral("Text1")).at(3420, 180, 1575, 315).tab(0));
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("Precedence:")).at(120, 840, 1215, 255));
    t.push_back(textBox(QStringLiteral("Text3")).at(1380, 780, 495, 315).tab(1));
    t.push_back(
        label(QStringLiteral("Label3"), QStringLiteral("(Q, A, B, U, M, or S)")).at(1980, 840, 3000, 255));
    t.push_back(label(QStringLiteral("Label4"), QStringLiteral("Check:")).at(120, 1320, 1215, 255));
    t.push_back(textBox(QStringLiteral("Text4")).at(1380, 1260, 495, 315).tab(2));
    t.push_back(label(QStringLiteral("Label5"), QStringLiteral("(Last 2 digits of year licensed)"))
                    .at(1980, 1320, 3000, 255));
    t.push_back(label(QStringLiteral("Label6"), QStringLiteral("Section:")).at(120, 1800, 1215, 255));
    t.push_back(textBox(QStringLiteral("Text5")).at(1380, 1740, 735, 315).tab(3));
    t.push_back(label(QStringLiteral("Label7"), QStringLiteral("(ARRL Section: ENY, MDC, etc.)"))
                    .at(2220, 1800, 2760, 255));
    t.push_back(
        label(QStringLiteral("Label8"), QStringLiteral("Hours added for UTC:")).at(120, 2280, 1815, 255));
    t.push_back(textBox(QStringLiteral("Text6")).at(1980, 2220, 735, 315).maxLen(7).tab(4));
    t.push_back(frame(QStringLiteral("Frame1"), QStringLiteral("Contest:")).at(120, 2700, 3000, 735));
    t.push_back(optionButton(QStringLiteral("Option1"), QStringLiteral("CW"))
                    .at(240, 330, 1020, 255)
                    .in(QStringLiteral("Frame1"))
                    .tab(5));
    t.push_back(optionButton(QStringLiteral("Option2"), QStringLiteral("Phone"))
                    .at(1500, 330, 1260, 255)
                    .in(QStringLiteral("Frame1"))
                    .tab(6));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Done")).at(3660, 2880, 1215, 435).tab(7));
    return t;
}

} // namespace

void Cap3(int& key)
{
    if (key == '"')
        key = 0;
    else if (key >= 'a' && key <= 'z')
        key = key - 'a' + 'A';
}

void numberr(int& key)
{
    if (key == platform::key::Back)
        return;
    if (key < '-' || key > '9')
        key = 0;
}

bool holdsNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    return number.match(text).hasMatch();
}

// Watches the UTC box for the focus leaving it inside the dialog.
class frmStationID::OffsetBoxWatch : public QObject {
public:
    explicit OffsetBoxWatch(frmStationID* dialog)
        : QObject(dialog)
        , dialog_(dialog)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // Another window taking the activation (the message box of the
            // check itself among them) is not the operator leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                dialog_->scheduleOffsetCheck();
        }
        return false;
    }

private:
    frmStationID* dialog_;
};

frmStationID::frmStationID(StationSetupHooks hooks, QWidget* parent)
    : platform::SettingsWindow(parent)
    , hooks_(std::move(hooks))
{
    setModal(true);
    platform::buildWindow(this, design_, QStringLiteral("frmStationID"),
        QStringLiteral(" Amateur Station I.D."), stationIDDesignTable());
    design_.window().setRect(0, 0, kStationDialogWidth, kStationDialogHeight);

    if (auto* icon = design_.get<QLabel>(QStringLiteral("Image1")))
        icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    Text1 = design_.get<QLineEdit>(QStringLiteral("Text1"));
    Text3 = design_.get<QLineEdit>(QStringLiteral("Text3"));
    Text4 = design_.get<QLineEdit>(QStringLiteral("Text4"));
    Text5 = design_.get<QLineEdit>(QStringLiteral("Text5"));
    Text6 = design_.get<QLineEdit>(QStringLiteral("Text6"));
    control<QRadioButton>(QStringLiteral("Option1"))->setChecked(true);

    auto* done = control<QPushButton>(QStringLiteral("Command1"));
    // Enter belongs to the boxes, which run Done themselves; no button is
    // pressed by Enter on its own.
    done->setAutoDefault(false);
    done->setDefault(false);
    connect(done, &QPushButton::clicked, this, &frmStationID::Command1_Click);

    auto* keys = new platform::KeyPreview(this);
    for (QLineEdit* box : {Text1, Text3, Text4, Text5}) {
        keys->setKeyPress(box, [this](int& key) {
            if (key == platform::key::Return) {
                key = 0;
                Command1_Click();
                return;
            }
            Cap3(key);
        });
    }
    keys->setKeyPress(Text6, [this](int& key) {
        if (key == platform::key::Return) {
            key = 0;
            Command1_Click();
            return;
        }
        numberr(key);
    });
    Text6->installEventFilter(new OffsetBoxWatch(this));

    Form_Load();
}

frmStationID::~frmStationID() = default;

void frmStationID::Form_Load()
{
    hooks_.ResizeToScreen(design_);
    const StationInfo& s = stationInfo();
    Text1->setText(s.OwnCall);
    Text3->setText(s.OwnPrecedence);
    Text4->setText(s.OwnCheck);
    Text5->setText(s.OwnSection);
    Text6->setText(offsetText(s.UTCOffset));
    if (s.ContestMode == 1)
        control<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);
}

void frmStationID::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Text1->setFocus(Qt::OtherFocusReason);
}

void frmStationID::scheduleOffsetCheck()
{
    // The check runs once the focus has settled, never inside the focus
    // change, so that its message box cannot start a second focus change
    // (and a second check) before the first one is done.
    if (checkPending_ || checkingOffset_)
        return;
    checkPending_ = true;
    QTimer::singleShot(0, this, [this] {
        checkPending_ = false;
        Text6_LostFocus();
    });
}

void frmStationID::Text6_LostFocus()
{
    if (checkingOffset_ || done_ || !isVisible())
        return;
    QWidget* now = QApplication::focusWidget();
    // Back in the box already, or on its way to Done, whose own rule turns a
    // non-number into "0".
    if (now == Text6 || now == control<QPushButton>(QStringLiteral("Command1")))
        return;
    if (holdsNumber(Text6->text()))
        return;
    checkingOffset_ = true;
    QPointer<frmStationID> guard(this);
    platform::prompts().beep();
    {
        // The box is the operator's again as the message closes.
        const platform::CloseLeadsTo back(Text6);
        platform::prompts().messageBox(
            QStringLiteral("Please enter a numerical value."), QStringLiteral("Numerical value required."));
    }
    if (guard)
        checkingOffset_ = false;
}

void frmStationID::Command1_Click()
{
    if (done_)
        return;
    stationInfo().StationIDDone = 1;
    if (!holdsNumber(Text6->text()))
        Text6->setText(QStringLiteral("0"));

    bool written = true;
    auto set = [&](const char* key, const QLineEdit* box, uint8_t save) {
        if (!hooks_.SetXMLValue(QString::fromLatin1(key), box->text(), save))
            written = false;
    };
    set("OWN_CALL", Text1, 0);
    set("OWN_ARRL_SECTION", Text5, 0);
    set("OWN_UTC", Text6, 0);
    set("OWN_PRECEDENCE", Text3, 0);
    set("OWN_CHECK", Text4, 1);

    done_ = true;
    hide();
    // The values are kept in memory whatever became of the file, so the
    // operator is told but not held in the dialog; told once, when the
    // start-up has already said why the file's folder is missing.
    if (!written && !start::folderFailureShown(QFileInfo(start::folders().XMLFile).path()))
        platform::reportUnwritten(
            QStringLiteral("The station details could not be written to \"SharedUserPreferences.xml\"."));
    done(QDialog::Accepted);
}

void mnuSetup_Click(MainView& v, const StationSetupHooks& hooks)
{
    auto dialog = std::make_unique<frmStationID>(hooks, v.window);
    dialog->exec();
    // A close through the close box unloaded the dialog without Done: the
    // values are taken from it loaded afresh, that is from what is held.
    if (!dialog->doneClicked())
        dialog = std::make_unique<frmStationID>(hooks, v.window);

    StationInfo& s = stationInfo();
    s.OwnCall = dialog->control<QLineEdit>(QStringLiteral("Text1"))->text();
    s.OwnPrecedence = dialog->control<QLineEdit>(QStringLiteral("Text3"))->text();
    s.OwnCheck = dialog->control<QLineEdit>(QStringLiteral("Text4"))->text();
    s.OwnSection = dialog->control<QLineEdit>(QStringLiteral("Text5"))->text();
    s.UTCOffset = float(QLocale::c().toDouble(dialog->control<QLineEdit>(QStringLiteral("Text6"))->text()));
    s.ContestMode = dialog->control<QRadioButton>(QStringLiteral("Option2"))->isChecked() ? 1 : 0;

    if (v.Label1)
        v.Label1->setText(s.OwnPrecedence);
    if (v.Label2)
        v.Label2->setText(s.OwnCall);
    if (v.Label3)
        v.Label3->setText(s.OwnCheck);
    if (v.Label4)
        v.Label4->setText(s.OwnSection);

    dialog.reset();
    if (!hooks.SavePref())
        platform::reportUnwritten(
            QStringLiteral("The station details could not be saved in \"nspref.txt\"."));
}

} // namespace logbook
