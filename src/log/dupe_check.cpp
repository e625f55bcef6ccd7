#include "log/dupe_check.h"

#include "log/entry_row.h"
#include "log/log_file.h"
#include "log/message_line.h"
#include "log/recent_contacts.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace logbook {

namespace {

// A prompt player that never reports the end of its sound must not freeze
// the program for good.
constexpr int kDupePromptLimitMs = 5000;
constexpr int kDupeHoldSeconds = 3;
constexpr int kWaitSliceMs = 20;
constexpr int kPartialListLimit = 125;

// Keys that can extend a call: the full stop, "/", digits, ":" to "@" and
// capital letters.
bool extendsCall(int key)
{
    return key > 45 && key < 91;
}

bool digitOrSlash(QChar c)
{
    return c.unicode() >= 47 && c.unicode() <= 57;
}

} // namespace

QString duplicateMessage(const LogRecord& r, int row)
{
    return QStringLiteral("Duplicate ") + r.LogCall + ' ' + r.LogSec + ' ' + listDateText(r.LogDate) + ' '
        + r.LogTime + QStringLiteral(" ON ") + r.LogBand + QStringLiteral("  Rec# ") + signedNumber(row)
        + QStringLiteral("  Serial Rcvd: ") + r.LogNumRec;
}

std::vector<int> rowsWithCall(const ContactLog& log, const QString& call)
{
    std::vector<int> rows;
    log.callIndex.rowsBeginningWith(log, call, [&](int row) {
        if (log.row(row).LogCall.size() == call.size())
            rows.push_back(row);
        return true;
    });
    return rows;
}

QString partialCallList(const ContactLog& log, const QString& typed)
{
    // The list is built newest first, but the matches are taken from the
    // oldest row on, so a long log shows its oldest matches.
    std::vector<const QString*> matches;
    qsizetype length = 0;
    log.callIndex.rowsBeginningWith(log, typed, [&](int row) {
        const QString& call = log.row(row).LogCall;
        matches.push_back(&call);
        length += call.size() + 1;
        return length <= kPartialListLimit;
    });
    QString list;
    list.reserve(length);
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        list += **it;
        list += ' ';
    }
    return list;
}

DupeCheck::DupeCheck(MainView& view, Procedures& procedures)
    : v_(view)
    , p_(procedures)
{
    if (v_.cmdDup)
        QObject::connect(v_.cmdDup, &QPushButton::clicked, v_.cmdDup, [this] { cmdDup_Click(); });
}

void DupeCheck::waitForDupePrompt()
{
    // The prompt's end arrives as an event; the operator's keys wait, so
    // that none of them is taken while the entry row is about to be emptied.
    (void)platform::waitWithoutInput([this] { return p_.BlindFrmPlaying(); }, kDupePromptLimitMs);
}

void DupeCheck::dupcheck()
{
    EntryState& e = entryState();
    e.DupeFlag = 0;
    if (!v_.txtCall)
        return;
    const ContactLog& log = contactLog();
    // The message names the oldest contact with the call.
    const std::vector<int> rows = rowsWithCall(log, v_.txtCall->text());
    if (!rows.empty()) {
        const int i = rows.front();
        showDuplicate(i);
        openDuplicate_ = i;
        openDuplicateRevision_ = log.revision;
        // Painted now: the line must name the earlier contact while the
        // keyboard is held, whatever the key that found the duplicate does
        // to the line afterwards.
        if (v_.lblDialog)
            v_.lblDialog->repaint();
        platform::prompts().beep();
        // The prompt is asked for whatever the voice navigation level; only
        // an operator who navigates by ear waits for it to be heard.
        p_.BlindKeyPhone(QStringLiteral("Dupe"));
        if (preferences().VoiceNavLevel > 0)
            waitForDupePrompt();
        e.DupeFlag = 1;
        e.DupeTime = platform::clock().localNow();
    }
    if (e.DupeFlag != 1)
        return;
    // Unlike the other commands, a begin-field option that is none of the
    // three (a spoiled settings file) leaves the focus where it is.
    if (e.TabOrder >= 1 && e.TabOrder <= 3)
        focusBeginField(v_);
    emptyEntryFields(v_);
}

void DupeCheck::showDuplicate(int row)
{
    if (v_.lblDialog) {
        v_.lblDialog->setText(duplicateMessage(contactLog().row(row), row));
        platform::setBackColor(v_.lblDialog, duplicateRed());
    }
    if (v_.lblDupe) {
        platform::setBackColor(v_.lblDupe, buttonFace());
        v_.lblDupe->clear();
    }
}

int DupeCheck::takeOpenDuplicate()
{
    const int row = openDuplicate_;
    openDuplicate_ = 0;
    const ContactLog& log = contactLog();
    // A log changed since (an edit, a delete, a reload) may no longer hold
    // the row the message would name.
    if (row == 0 || log.revision != openDuplicateRevision_ || row > log.QSOCount)
        return 0;
    return row;
}

void DupeCheck::refuseRestOfDuplicate(int row)
{
    showDuplicate(row);
    focusBeginField(v_);
    emptyEntryFields(v_);
}

void DupeCheck::PartialCheck(int key)
{
    if (!v_.txtCall || !v_.lblDialog || !v_.lblDupe)
        return;
    platform::setBackColor(v_.lblDialog, messageTeal());

    const QString text = v_.txtCall->text();
    const bool extends = extendsCall(key);
    const QString typed = extends ? text + QChar(key) : text;

    // The label is emptied and refilled in one step: nothing is painted in
    // between, and the key need not pay for a colour it never shows.
    QString list;
    if (entryState().ShowPartials == 1 && extends)
        list = partialCallList(contactLog(), typed);
    platform::setBackColor(v_.lblDupe, list.isEmpty() ? buttonFace() : messageTeal());
    v_.lblDupe->setText(list);

    // The field's own text must already hold three characters, so the
    // warning starts with the fourth typed one.
    if (!list.isEmpty() && text.size() > 2)
        v_.lblDialog->setText(QStringLiteral("Possible Duplicate!"));
    else if (opTimeState().TimeOn == 1)
        v_.lblDialog->setText(QStringLiteral(" "));

    // Almost every call has a digit, or a portable "/", among its second and
    // third characters.
    if (extends && typed.size() == 3) {
        if (!digitOrSlash(typed.at(1)) && !digitOrSlash(typed.at(2))) {
            platform::prompts().beep();
            v_.lblDialog->setText(QStringLiteral("The second or third character is not numeric!"));
        } else {
            v_.lblDialog->setText(QStringLiteral(" "));
        }
    }
}

void DupeCheck::DupeHold()
{
    EntryState& e = entryState();
    // The clock is read in whole seconds, so the hold ends two to three
    // seconds after the duplicate. The time left, read once, also bounds the
    // sleep, so a clock set back meanwhile cannot make it longer.
    platform::Clock& clock = platform::clock();
    const QDateTime limit = e.DupeTime.addSecs(kDupeHoldSeconds);
    const qint64 left = std::clamp<qint64>(clock.localNow().msecsTo(limit), 0, kDupeHoldSeconds * 1000);
    const qint64 start = clock.tickMs();
    while (clock.localNow() < limit && clock.tickMs() - start < left)
        clock.sleepMs(int(std::min<qint64>(kWaitSliceMs, left - (clock.tickMs() - start))));
    e.DupeFlag = 0;
}

void DupeCheck::cmdDup_Click()
{
    EntryState& e = entryState();
    if (v_.lblDupe)
        platform::setBackColor(v_.lblDupe, buttonFace());
    const bool turnOn = e.ShowPartials != 1;
    e.ShowPartials = turnOn ? 1 : 0;
    if (v_.cmdDup)
        v_.cmdDup->setText(turnOn ? QStringLiteral("On") : QStringLiteral("Off"));
    focusBeginField(v_);
}

} // namespace logbook
