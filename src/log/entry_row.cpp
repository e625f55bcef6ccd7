#include "log/entry_row.h"

#include "log/dupe_check.h"
#include "log/log_file.h"
#include "log/logging.h"
#include "log/message_line.h"
#include "log/post_contest_mode.h"
#include "log/preferences_file.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "platform/forms.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "platform/quoted_text.h"
#include "platform/screen.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

namespace logbook {

namespace {

namespace key = platform::key;

bool isDigit(int key)
{
    return key >= '0' && key <= '9';
}

} // namespace

void Capital(int& key)
{
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
}

void number(int& key)
{
    if (key != key::Back && !isDigit(key))
        key = 0;
}

namespace {

// The five fields of an entry, in their order.
std::array<QLineEdit*, 5> entryFields(const MainView& v)
{
    return {v.txtNum, v.txtPre, v.txtCall, v.txtCK, v.txtSec};
}

} // namespace

void emptyEntryFields(const MainView& v)
{
    for (QLineEdit* f : entryFields(v)) {
        if (f)
            f->clear();
    }
}

QLineEdit* beginField(const MainView& view)
{
    const uint8_t order = entryState().TabOrder;
    return order == 2 || order == 3 ? view.txtCall : view.txtNum;
}

void focusBeginField(const MainView& view)
{
    if (QLineEdit* field = beginField(view))
        field->setFocus();
}

void focusEntryRow(const MainView& view, QWidget* last)
{
    for (QLineEdit* f : entryFields(view)) {
        if (f && f == last) {
            f->setFocus();
            return;
        }
    }
    focusBeginField(view);
}

// Runs the fields' got-focus and lost-focus handlers inside the focus change.
// A field that only lost the focus to a popup (its context menu, the menu
// bar) or to another window keeps it as far as the entry rules go: the
// operator has not moved on.
class EntryRow::FocusWatch : public QObject {
public:
    struct Handlers {
        std::function<void()> got;
        std::function<void()> lost;
    };

    void watch(QLineEdit* field, Handlers h)
    {
        if (!field)
            return;
        handlers_[field] = std::move(h);
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::FocusOut)
            return false;
        auto it = handlers_.find(watched);
        if (it == handlers_.end())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            return false;
        if (type == QEvent::FocusOut) {
            if (reason == Qt::ActiveWindowFocusReason) {
                heldAtDeactivation_ = watched;
                return false;
            }
            heldAtDeactivation_ = nullptr;
            if (it->second.lost)
                it->second.lost();
            return false;
        }
        if (reason == Qt::ActiveWindowFocusReason && watched == heldAtDeactivation_) {
            heldAtDeactivation_ = nullptr;
            return false;
        }
        heldAtDeactivation_ = nullptr;
        QPointer<QObject> guard(watched);
        if (it->second.got)
            it->second.got();
        // A handler that sent the focus on: the field must not go on to
        // show a caret it no longer has.
        return !guard || QApplication::focusWidget() != guard.data();
    }

private:
    std::unordered_map<QObject*, Handlers> handlers_;
    QObject* heldAtDeactivation_ = nullptr;
};

EntryRow::EntryRow(MainView& view, platform::KeyPreview& keys, ContactLogger& logger, DupeCheck& dupes,
    Procedures& procedures)
    : v_(view)
    , logger_(logger)
    , dupes_(dupes)
    , p_(procedures)
    , watch_(std::make_unique<FocusWatch>())
{
    using Handler = void (EntryRow::*)(int&);
    const std::pair<QLineEdit*, Handler> keyHandlers[] = {
        {v_.txtNum, &EntryRow::txtNum_KeyPress},
        {v_.txtPre, &EntryRow::txtPre_KeyPress},
        {v_.txtCall, &EntryRow::txtCall_KeyPress},
        {v_.txtCK, &EntryRow::txtCK_KeyPress},
        {v_.txtSec, &EntryRow::txtSec_KeyPress},
    };
    for (const auto& [field, handler] : keyHandlers) {
        if (!field)
            continue;
        // (Captured by copy under another name: clang 14 cannot capture a
        // structured binding.)
        keys.setKeyPress(field, [this, f = field, h = handler](int& key) {
            // A key typed in the begin field begins a new exchange; whatever
            // followed a duplicate before it was the duplicate's.
            if (key != key::Return && f == beginField(v_))
                dupes_.endDuplicateExchange();
            (this->*h)(key);
        });
        // log.txt holds each field between quotes.
        platform::keepQuotable(field);
    }

    watch_->watch(v_.txtNum, {[this] { txtNum_GotFocus(); }, {}});
    watch_->watch(v_.txtPre, {[this] { txtPre_GotFocus(); }, {}});
    watch_->watch(v_.txtCall, {[this] { txtCall_GotFocus(); }, [this] { txtCall_LostFocus(); }});
    watch_->watch(v_.txtCK, {[this] { txtCK_GotFocus(); }, {}});
    watch_->watch(v_.txtSec, {[this] { txtSec_GotFocus(); }, {}});

    // The CW macro "$" sends the call as it stands in the field.
    if (v_.txtCall) {
        QObject::connect(v_.txtCall, &QLineEdit::textChanged, watch_.get(),
            [](const QString& text) { entryState().CurCall = text; });
    }
    if (v_.cmdClear)
        QObject::connect(v_.cmdClear, &QPushButton::clicked, watch_.get(), [this] { cmdClear_Click(); });

    if (v_.window) {
        numopt_ = v_.window->findChild<QAction*>(QStringLiteral("numopt"));
        callopt_ = v_.window->findChild<QAction*>(QStringLiteral("callopt"));
        mnuCallTwice_ = v_.window->findChild<QAction*>(QStringLiteral("mnuCallTwice"));
    }
    const std::pair<QAction*, void (EntryRow::*)()> menuHandlers[] = {
        {numopt_, &EntryRow::numopt_Click},
        {callopt_, &EntryRow::callopt_Click},
        {mnuCallTwice_, &EntryRow::mnuCallTwice_Click},
    };
    for (const auto& [action, handler] : menuHandlers) {
        if (!action)
            continue;
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, watch_.get(), [this, h = handler] { (this->*h)(); });
    }
}

EntryRow::~EntryRow() = default;

// ---- helpers ----------------------------------------------------------------

int EntryRow::order() const
{
    const uint8_t o = entryState().TabOrder;
    return o == 2 || o == 3 ? o : 1;
}

void EntryRow::focus(QLineEdit* field)
{
    if (field)
        field->setFocus();
}

void EntryRow::receiveCarry(QLineEdit* field, int key)
{
    // Set the text and the caret explicitly: a field reached by Tab has all
    // its text selected, and the carried key replaces the field's text.
    if (field) {
        field->setText(key != 0 ? QString(QChar(key)) : QString());
        field->setCursorPosition(int(field->text().size()));
    }
    entryState().CarryState = NoCarry;
}

void EntryRow::prompt(const char* name)
{
    p_.BlindKeyPhone(QString::fromLatin1(name));
}

void EntryRow::timeOnReminder()
{
    if (opTimeState().TimeOn != 0)
        return;
    if (v_.lblDialog)
        v_.lblDialog->setText(QStringLiteral("Click Log \"Time On\"!"));
    platform::prompts().beep();
}

void EntryRow::scaleDupeLabelFont()
{
    const double points
        = 9.0 * (platform::screen().sizeTwips().width() / 9600.0) * (preferences().FormSize / 100.0);
    if (dupeLabel_) {
        dupeLabel_->setFontSize(points);
    } else if (v_.lblDupe) {
        QFont f = v_.lblDupe->font();
        f.setPointSizeF(std::max(1.0, points));
        v_.lblDupe->setFont(f);
    }
}

std::optional<LogOutcome> EntryRow::logOnEnter(int& key)
{
    if (key != key::Return)
        return std::nullopt;
    key = 0;
    return logger_.Mains();
}

void EntryRow::startCarry(int key, Carry state)
{
    EntryState& e = entryState();
    e.CarryKey = key;
    e.CarryState = state;
}

void EntryRow::blankMessageAndList()
{
    if (v_.lblDialog) {
        platform::setBackColor(v_.lblDialog, messageTeal());
        v_.lblDialog->setText(QStringLiteral(" "));
    }
    if (v_.lblDupe) {
        platform::setBackColor(v_.lblDupe, buttonFace());
        v_.lblDupe->clear();
    }
}

void EntryRow::chooseTabOrder(uint8_t tabOrder)
{
    entryState().TabOrder = tabOrder;
    setTabPositions(tabOrder);
    focusBeginField(v_);
    if (!SavePref())
        reportPrefUnsaved(QStringLiteral("tab order"));
    tickTabOrderMenu();
}

// ---- key handlers -----------------------------------------------------------

void EntryRow::txtCall_KeyPress(int& key)
{
    EntryState& e = entryState();
    scaleDupeLabelFont();
    if (key == '"')
        key = 0;

    // A digit typed after a complete call (a digit after the first character
    // with a suffix behind it) is the first digit of the next field. A "/",
    // "-" or blank after the first character stops this, so that portable
    // calls can be typed.
    if (v_.txtCall) {
        const QString text = v_.txtCall->text();
        bool anyDigit = false, belowZero = false;
        qsizetype lastDigit = -1;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const ushort c = text.at(i).unicode();
            if (c >= '0' && c <= '9') {
                anyDigit = true;
                lastDigit = i;
            }
            if (c < '0')
                belowZero = true;
        }
        if (text.size() >= 3 && anyDigit && lastDigit != text.size() - 1 && !belowZero && isDigit(key)
            && v_.txtCall->cursorPosition() == text.size()) {
            startCarry(key, CarryFromCall);
            if (order() == 1) {
                focus(v_.txtCK);
                txtCK_KeyPress(key);
            } else {
                focus(v_.txtNum);
                txtNum_KeyPress(key);
            }
            key = key::Space;
        }
    }

    if (v_.txtCall && v_.txtCall->text().size() < 3 && opTimeState().TimeOn == 1 && v_.lblDialog)
        v_.lblDialog->setText(QStringLiteral(" "));
    timeOnReminder();
    if (e.CarryState == CarryFromPre)
        key = e.CarryKey;
    const std::optional<LogOutcome> entered = logOnEnter(key);
    if (!entered && key == key::Space && e.CarryState != CarryFromCall) {
        key = 0;
        focus(order() == 2 ? v_.txtNum : v_.txtCK);
    }
    Capital(key);
    // A contact refused for a missing or invalid field keeps its reason on
    // the line: the call did not change, so the list has nothing to follow.
    // A duplicate has emptied the row, and the list follows that.
    if (entered != LogOutcome::FieldMissing && entered != LogOutcome::BadSection)
        dupes_.PartialCheck(key);
    if (e.CarryState == CarryFromPre)
        receiveCarry(v_.txtCall, key);
    if (e.DupeFlag == 1)
        dupes_.DupeHold();
}

void EntryRow::txtNum_KeyPress(int& key)
{
    EntryState& e = entryState();
    const ContactLog& log = contactLog();
    if (log.QSOCount > 0)
        setNumCurCon(v_, QStringLiteral("  ") + QString::number(nextSerial(log)));
    blankMessageAndList();
    timeOnReminder();

    // A letter is the precedence: it goes to the precedence field.
    if (key > '9' && e.CarryState == NoCarry) {
        startCarry(key, CarryNumToPre);
        if (v_.txtPre)
            v_.txtPre->clear();
        txtPre_KeyPress(key);
        key = key::Space;
    }
    if (e.CarryState == CarryFromCall)
        key = e.CarryKey;
    if (!logOnEnter(key)) {
        if (key == key::Space)
            focus(v_.txtPre);
        number(key);
    }
    if (e.CarryState == CarryFromCall)
        receiveCarry(v_.txtNum, key);
    if (e.DupeFlag == 1)
        dupes_.DupeHold();
}

void EntryRow::txtPre_KeyPress(int& key)
{
    EntryState& e = entryState();
    if (key == key::Space && e.CarryState == NoCarry) {
        key = 0;
        focus(order() == 2 ? v_.txtCK : v_.txtCall);
        return;
    }

    // The precedence is one letter; whatever follows it belongs to the field
    // after it.
    if (v_.txtPre && v_.txtPre->text().size() == 1 && key >= '0') {
        startCarry(key, CarryFromPre);
        if (order() == 1) {
            focus(v_.txtCall);
            txtCall_KeyPress(key);
        } else {
            focus(v_.txtCK);
            if (key < 'A') {
                txtCK_KeyPress(key);
            } else {
                // No letter can begin a check.
                key = 0;
                e.CarryKey = 0;
                e.CarryState = NoCarry;
            }
        }
        key = key::Space;
    }
    if (e.CarryState == CarryNumToPre)
        key = e.CarryKey;
    if (!logOnEnter(key))
        Capital(key);
    switch (key) {
    case 'A':
    case 'B':
    case 'M':
    case 'Q':
    case 'S':
    case 'U':
    case key::Back:
        break;
    default:
        key = 0;
    }
    if (e.CarryState == CarryNumToPre)
        receiveCarry(v_.txtPre, key);
}

void EntryRow::txtCK_KeyPress(int& key)
{
    EntryState& e = entryState();
    // The check is two digits; a letter begins the section.
    if (key > '9' && e.CarryState != CarryFromPre) {
        startCarry(key, CarryCheckToSec);
        txtSec_KeyPress(key);
        key = key::Space;
    }
    const bool receiving = e.CarryState == CarryFromCall || e.CarryState == CarryFromPre;
    if (receiving)
        key = e.CarryKey;
    if (!logOnEnter(key)) {
        if (key == key::Space)
            focus(v_.txtSec);
        number(key);
    }
    if (receiving)
        receiveCarry(v_.txtCK, key);
}

void EntryRow::txtSec_KeyPress(int& key)
{
    EntryState& e = entryState();
    if (key == '"')
        key = 0;
    if (e.CarryState == CarryCheckToSec)
        key = e.CarryKey;
    if (!logOnEnter(key)) {
        // A Space keeps the operator in the row: after the contest on to
        // the contact's time, else back where the exchange began, so that
        // the next Enter logs it and no key lands on a button.
        if (key == key::Space) {
            key = 0;
            if (order() == 3)
                e.CKFocusSeen = 0;
            if (postContestOn(v_))
                focus(v_.txtPostConTime);
            else
                focusBeginField(v_);
        }
        Capital(key);
    }
    if (e.CarryState == CarryCheckToSec)
        receiveCarry(v_.txtSec, key);
}

// ---- focus rules ------------------------------------------------------------

void EntryRow::txtCall_GotFocus()
{
    hideEditAndDelete(v_);
    if (preferences().VoiceNavLevel >= 1)
        prompt("Call");
}

void EntryRow::txtNum_GotFocus()
{
    EntryState& e = entryState();
    // The first field of the window's tab order gets the focus when the
    // program starts; an operator who begins in the call field starts there.
    if (e.NumFocusSeen == 0) {
        e.NumFocusSeen = 1;
        if (e.TabOrder == 3)
            focus(v_.txtCall);
    }
    hideEditAndDelete(v_);
    if (preferences().VoiceNavLevel == 2)
        prompt("Number");
}

void EntryRow::txtPre_GotFocus()
{
    if (preferences().VoiceNavLevel == 2)
        prompt("Prec");
}

void EntryRow::txtCK_GotFocus()
{
    EntryState& e = entryState();
    // Passing through the call field twice: the first arrival at the check
    // goes back for the serial number and the precedence first.
    if (e.CKFocusSeen == 0 && e.TabOrder == 3 && e.DupeFlag == 0) {
        e.CKFocusSeen = 1;
        focus(v_.txtNum);
        return;
    }
    if (preferences().VoiceNavLevel == 2)
        prompt("Check");
}

void EntryRow::txtSec_GotFocus()
{
    if (preferences().VoiceNavLevel == 2)
        prompt("Section");
}

void EntryRow::txtCall_LostFocus()
{
    // A duplicate is announced as soon as the operator leaves the call.
    if (!logger_.logging() && v_.txtCall && !v_.txtCall->text().isEmpty())
        dupes_.dupcheck();
}

// ---- begin-field options -------------------------------------------------------

void EntryRow::setTabPositions(int tabOrder)
{
    const std::array<QLineEdit*, 5> chain = tabOrder == 2
        ? std::array<QLineEdit*, 5> {v_.txtCall, v_.txtNum, v_.txtPre, v_.txtCK, v_.txtSec}
        : std::array<QLineEdit*, 5> {v_.txtNum, v_.txtPre, v_.txtCall, v_.txtCK, v_.txtSec};
    for (size_t i = 1; i < chain.size(); ++i) {
        if (chain[i - 1] && chain[i])
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void EntryRow::tickTabOrderMenu()
{
    const uint8_t o = entryState().TabOrder;
    if (o < 1 || o > 3)
        return;
    const std::pair<QAction*, int> items[] = {{numopt_, 1}, {callopt_, 2}, {mnuCallTwice_, 3}};
    for (const auto& [action, value] : items) {
        if (action)
            action->setChecked(o == value);
    }
}

void EntryRow::numopt_Click()
{
    chooseTabOrder(1);
}

void EntryRow::callopt_Click()
{
    chooseTabOrder(2);
}

void EntryRow::mnuCallTwice_Click()
{
    // A fresh pass: the first arrival at the check goes back for the
    // number again.
    entryState().CKFocusSeen = 0;
    chooseTabOrder(3);
}

void EntryRow::giveFirstFocus()
{
    // The number field's first focus of the run is the window's first focus:
    // under "call twice" it goes on to the call field, and every later arrival
    // at the number field stays there. Start-up opens the window in the begin
    // field directly, so it uses that first focus up itself; left unused, the
    // first number typed after the call would be sent back to the call.
    entryState().NumFocusSeen = 1;
    focusBeginField(v_);
}

// ---- Clear ------------------------------------------------------------------

void EntryRow::cmdClear_Click()
{
    entryState().CKFocusSeen = 0;
    dupes_.endDuplicateExchange();
    emptyEntryFields(v_);
    blankMessageAndList();
    focusBeginField(v_);
}

} // namespace logbook
