#include "log/edit_contact_dialog.h"

#include "log/band_edges.h"
#include "log/dupe_check.h"
#include "log/entry_row.h"
#include "log/records.h"
#include "log/section_grid.h"
#include "log/typed_date_time.h"
#include "platform/close_leads.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/prompts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// The dialog as designed for the 640 x 480 screen, in twips:
//
//   Edit Contact:
//   Num Sent    [________]
//   Num Rec     [________]
//   Precedence  [________]
//   Callsign    [________]  Dupe!
//   Check       [________]
//   Section     [________]  Invalid!
//   Date        [________]
//   Time        [________]
//   Band        [________]  Invalid!
//               [  Done  ]  [Delete Dupe]

namespace logbook {

namespace {

constexpr double kWindowWidth = 4800;
constexpr double kWindowHeight = 5160;

constexpr double kLabelLeft = 240;
constexpr double kLabelWidth = 1200;
constexpr double kFieldLeft = 1560;
constexpr double kFieldWidth = 1440;
constexpr double kRowHeight = 285;
constexpr double kFirstRowTop = 540;
constexpr double kRowPitch = 390;
constexpr double kWarnLeft = 3120;
constexpr double kWarnWidth = 1440;
constexpr double kButtonTop = 4200;
constexpr double kButtonHeight = 420;

const QColor kDarkRed(128, 0, 0);
const QColor kWhite(255, 255, 255);

struct FieldRow {
    const char* field;
    const char* label;
    const char* caption;
};

// The nine fields in tab order.
constexpr FieldRow kFields[] = {
    {"txtEditNumSent", "lblEditNumSent", "Num Sent"},
    {"txtEditNum", "lblEditNum", "Num Rec"},
    {"txtEditPre", "lblEditPre", "Precedence"},
    {"txtEditCall", "lblEditCall", "Callsign"},
    {"txtEditCk", "lblEditCk", "Check"},
    {"txtEditSec", "lblEditSec", "Section"},
    {"txtEditDate", "lblEditDate", "Date"},
    {"txtEditTime", "lblEditTime", "Time"},
    {"txtEditBnd", "lblEditBnd", "Band"},
};

double rowTop(int i)
{
    return kFirstRowTop + i * kRowPitch;
}

// What the key filters let through, also for pasted text: a pasted quote or
// line break would break the log's record format, and a pasted letter in the
// serial would leave a log that cannot be loaded again. The pattern is
// anchored at the very end, because "$" also matches before a final line
// break.
QValidator* keepOnly(const char* pattern, QObject* parent)
{
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QString::fromLatin1(pattern))), parent);
}

} // namespace

std::vector<platform::ControlSpec> frmEditConDesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(label(QStringLiteral("lblEditTitle"), QStringLiteral("Edit Contact:"))
                    .at(kLabelLeft, 120, 2400, kRowHeight)
                    .font(9.75, true));
    int tab = 0;
    for (const FieldRow& f : kFields) {
        const double top = rowTop(tab);
        t.push_back(label(QString::fromLatin1(f.label), QString::fromLatin1(f.caption))
                        .at(kLabelLeft, top, kLabelWidth, kRowHeight));
        t.push_back(textBox(QString::fromLatin1(f.field))
                        .at(kFieldLeft, top - 30, kFieldWidth, kRowHeight + 30)
                        .tab(tab));
        ++tab;
    }
    // The serial sent: room for far more than any log, short of a number too
    // large to count on from.
    t[2].maxLen(9);
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral(" Dupe!"))
                    .at(kWarnLeft, rowTop(3), kWarnWidth, kRowHeight)
                    .colors(kWhite, kDarkRed)
                    .font(platform::kDesignFontPoints, true)
                    .hidden());
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("   Invalid!"))
                    .at(kWarnLeft, rowTop(5), kWarnWidth, kRowHeight)
                    .colors(kWhite, kDarkRed)
                    .font(platform::kDesignFontPoints, true)
                    .hidden());
    // A band the contest does not use is refused as an unknown section is,
    // with the same word beside its own field.
    t.push_back(label(QStringLiteral("lblEditBndInvalid"), QStringLiteral("   Invalid!"))
                    .at(kWarnLeft, rowTop(8), kWarnWidth, kRowHeight)
                    .colors(kWhite, kDarkRed)
                    .font(platform::kDesignFontPoints, true)
                    .hidden());
    t.push_back(button(QStringLiteral("cmdDone"), QStringLiteral("Done"))
                    .at(kFieldLeft, kButtonTop, kFieldWidth, kButtonHeight)
                    .tab(tab++));
    t.push_back(button(QStringLiteral("cmdDeleteDupe"), QStringLiteral("Delete Dupe"))
                    .at(kWarnLeft, kButtonTop, kWarnWidth, kButtonHeight)
                    .tab(tab++)
                    .hidden());
    return t;
}

frmEditCon::frmEditCon(int rec, QWidget* parent)
    : QDialog(parent)
    , EditRow(rec)
{
    setModal(true);
    platform::buildWindow(this, design_, QStringLiteral("frmEditCon"), QStringLiteral("Edit Contact Entry"),
        frmEditConDesignTable());

    txtEditNumSent = control<QLineEdit>(QStringLiteral("txtEditNumSent"));
    txtEditNum = control<QLineEdit>(QStringLiteral("txtEditNum"));
    txtEditPre = control<QLineEdit>(QStringLiteral("txtEditPre"));
    txtEditCall = control<QLineEdit>(QStringLiteral("txtEditCall"));
    txtEditCk = control<QLineEdit>(QStringLiteral("txtEditCk"));
    txtEditSec = control<QLineEdit>(QStringLiteral("txtEditSec"));
    txtEditDate = control<QLineEdit>(QStringLiteral("txtEditDate"));
    txtEditTime = control<QLineEdit>(QStringLiteral("txtEditTime"));
    txtEditBnd = control<QLineEdit>(QStringLiteral("txtEditBnd"));
    Label1 = control<QLabel>(QStringLiteral("Label1"));
    Label2 = control<QLabel>(QStringLiteral("Label2"));
    lblEditBndInvalid = control<QLabel>(QStringLiteral("lblEditBndInvalid"));
    cmdDone = control<QPushButton>(QStringLiteral("cmdDone"));
    cmdDeleteDupe = control<QPushButton>(QStringLiteral("cmdDeleteDupe"));

    // Enter in a field is Done's, never the dialog's default button.
    cmdDone->setAutoDefault(false);
    cmdDeleteDupe->setAutoDefault(false);

    fitToScreen();
    fillFields();
    wireKeys();
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(cmdDeleteDupe, &QPushButton::clicked, this, [this] { cmdDeleteDupe_Click(); });
    txtEditDate->installEventFilter(this);
    txtEditTime->installEventFilter(this);
    txtEditNumSent->setFocus();
}

frmEditCon::~frmEditCon() = default;

void frmEditCon::fitToScreen()
{
    design_.window().setRect(0, 0, kWindowWidth, kWindowHeight);
    platform::ResizeToScreen(design_);
}

void frmEditCon::fillFields()
{
    const ContactLog& log = contactLog();
    if (EditRow < 1 || EditRow > log.QSOCount)
        return;
    const LogRecord& r = log.row(EditRow);
    txtEditNumSent->setText(r.LogNumSent);
    txtEditNum->setText(r.LogNumRec);
    txtEditPre->setText(r.LogPre);
    txtEditCall->setText(r.LogCall);
    txtEditCk->setText(r.LogCk);
    txtEditSec->setText(r.LogSec);
    txtEditDate->setText(r.LogDate);
    txtEditTime->setText(r.LogTime);
    txtEditBnd->setText(r.LogBand);
}

void frmEditCon::wireKeys()
{
    keys_ = new platform::KeyPreview(this);
    // Every field: Enter is Done. Then the field's own filter.
    auto onEnterDone = [this](QLineEdit* field, std::function<void(int&)> filter) {
        keys_->setKeyPress(field, [this, filter](int& ascii) {
            if (ascii == platform::key::Return) {
                ascii = 0;
                cmdDone_Click();
                return;
            }
            if (ascii == '"') {
                ascii = 0;
                return;
            }
            filter(ascii);
        });
    };
    // The entry row's filters: letters to capitals, digits only.
    for (QLineEdit* f : {txtEditNum, txtEditPre, txtEditCall, txtEditCk, txtEditSec, txtEditBnd}) {
        onEnterDone(f, Capital);
        f->setValidator(keepOnly(R"([^"\r\n\x{100}-\x{10ffff}]*)", f));
    }
    onEnterDone(txtEditNumSent, number);
    txtEditNumSent->setValidator(keepOnly("[0-9]*", txtEditNumSent));
    onEnterDone(txtEditDate, [](int& ascii) { dateTimeKey(ascii, '/'); });
    txtEditDate->setValidator(keepOnly("[0-9/]*", txtEditDate));
    onEnterDone(txtEditTime, [](int& ascii) { dateTimeKey(ascii, ':'); });
    txtEditTime->setValidator(keepOnly("[0-9:]*", txtEditTime));
}

bool frmEditCon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut || !isVisible() || checkingField_)
        return false;
    // A message box or a menu taking the focus for a moment is not the
    // operator leaving the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    checkingField_ = true;
    if (watched == txtEditDate)
        (void)checkDate();
    else if (watched == txtEditTime)
        (void)checkTime();
    checkingField_ = false;
    return false;
}

bool frmEditCon::refuseField(QLineEdit* field, const QString& text, const QString& title)
{
    platform::prompts().beep();
    const platform::CloseLeadsTo back(field);
    platform::prompts().messageBox(text, title);
    return false;
}

bool frmEditCon::checkTime()
{
    return editedTimeText(txtEditTime->text())
        || refuseField(txtEditTime, QStringLiteral("You have entered an invalid time format!"),
            QStringLiteral("Invalid Time Format!"));
}

bool frmEditCon::checkDate()
{
    return logDateText(txtEditDate->text())
        || refuseField(txtEditDate, QStringLiteral("You have entered an invalid date format!"),
            QStringLiteral("Invalid Date Format!"));
}

void frmEditCon::showWarning(QLabel* warning, bool refused)
{
    // A warning tells what the last Done found: one left beside a field the
    // operator has since corrected would send him looking for a fault that
    // is no longer there, while another field holds the dialog open.
    warning->setVisible(refused);
}

bool frmEditCon::isDupe()
{
    bool dupe = false;
    // The contact's own row never counts; every other one beeps.
    for (int row : rowsWithCall(contactLog(), txtEditCall->text())) {
        if (row == EditRow)
            continue;
        dupe = true;
        platform::prompts().beep();
    }
    showWarning(Label1, dupe);
    cmdDeleteDupe->setVisible(dupe);
    return dupe;
}

bool frmEditCon::sectionIsKnown()
{
    const bool known = sectionIndexOf(txtEditSec->text()) != 0;
    showWarning(Label2, !known);
    if (!known)
        platform::prompts().beep();
    return known;
}

bool frmEditCon::bandIsContestBand()
{
    const bool contestBand = isContestBand(txtEditBnd->text());
    showWarning(lblEditBndInvalid, !contestBand);
    if (!contestBand)
        platform::prompts().beep();
    return contestBand;
}

void frmEditCon::saveRow()
{
    ContactLog& log = contactLog();
    if (EditRow < 1 || EditRow > log.QSOCount)
        return;
    LogRecord& r = log.row(EditRow);
    r.LogNumSent = txtEditNumSent->text();
    r.LogNumRec = txtEditNum->text();
    r.LogPre = txtEditPre->text();
    r.LogCall = txtEditCall->text();
    r.LogCk = txtEditCk->text();
    r.LogSec = txtEditSec->text();
    // The rates, the exports and the list read the log's own forms.
    r.LogDate = logDateText(txtEditDate->text()).value_or(txtEditDate->text());
    r.LogTime = editedTimeText(txtEditTime->text()).value_or(txtEditTime->text());
    // The frequency is not shown here: a band corrected away from the one the
    // rig was on must not leave that band's frequency beside it. An edit that
    // leaves the band alone leaves the frequency as it was logged.
    const QString band = txtEditBnd->text();
    if (band != r.LogBand)
        r.LogFreq = frequencyOnBand(r.LogFreq, band);
    r.LogBand = band;
    log.rowsChanged();
}

void frmEditCon::cmdDone_Click()
{
    // The field checks would run again as the focus leaves; Done has its own.
    checkingField_ = true;
    const bool timeOk = checkTime();
    const bool dateOk = timeOk && checkDate();
    checkingField_ = false;
    if (!dateOk)
        return;
    if (txtEditNumSent->text().isEmpty())
        txtEditNumSent->setText(QStringLiteral("0"));
    // Every check runs, so all their warnings can show at once.
    const bool dupe = isDupe();
    const bool sectionOk = sectionIsKnown();
    const bool bandOk = bandIsContestBand();
    if (dupe || !sectionOk || !bandOk)
        return;
    saveRow();
    outcome_ = Outcome::Saved;
    checkingField_ = true; // hiding moves the focus; nothing is left to check
    done(QDialog::Accepted);
}

void frmEditCon::cmdDeleteDupe_Click()
{
    outcome_ = Outcome::DeleteDupe;
    checkingField_ = true;
    done(QDialog::Accepted);
}

} // namespace logbook
