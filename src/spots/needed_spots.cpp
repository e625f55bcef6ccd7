#include "spots/needed_spots.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "spots/spot_call_entry.h"
#include "spots/spot_table.h"
#include "spots/spots.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <algorithm>
#include <charconv>

namespace spots {

namespace {

const QColor kNeededGreen(0, 192, 0);
const char* const kGridBands[] = {"160", "80", "40", "20", "15", "10"};

QString framed(const QString& abbr)
{
    return u' ' + abbr + u' ';
}

// The newest slot naming each word that stands between two blanks in the
// comments held: one pass over the fifty comments answers every section,
// where a search per section would read them all 83 times. The words are
// views into the table, which must not change while this is in use. Words
// longer than `longest` (the longest abbreviation asked for) are passed by.
class NamingSlots {
public:
    NamingSlots(const SpotTable& table, qsizetype longest)
    {
        // " ON ", the province, names the Ontario sections.
        const qsizetype kept = std::max<qsizetype>(longest, 2);
        for (int j = kNewestSlot; j >= 0; --j) {
            const QStringView c(table.SpotComment[size_t(j)]);
            const qsizetype n = c.size();
            for (qsizetype blank = c.indexOf(u' '); blank >= 0 && blank < n;) {
                qsizetype end = blank + 1;
                while (end < n && c[end] != u' ')
                    ++end;
                if (end < n && end > blank + 1 && end - blank - 1 <= kept) {
                    const QStringView word = c.mid(blank + 1, end - blank - 1);
                    if (!newest_.contains(word))
                        newest_.insert(word, j);
                }
                blank = end;
            }
        }
    }

    // As newestSpotNaming(table, abbr) answers.
    int newestNaming(const SpotTable& table, const QString& abbr) const
    {
        // A word with a blank in it is searched for as it stands.
        if (abbr.isEmpty() || abbr.contains(u' '))
            return newestSpotNaming(table, abbr);
        int j = newest_.value(QStringView(abbr), -1);
        if (isOntarioSection(abbr))
            j = std::max(j, newest_.value(QStringView(u"ON"), -1));
        return j;
    }

private:
    QHash<QStringView, int> newest_;
};

} // namespace

bool isOntarioSection(const QString& abbr)
{
    for (const char* s : {"ONN", "ONS", "ONE", "GTA"}) {
        if (abbr == QLatin1String(s))
            return true;
    }
    return false;
}

int newestSpotNaming(const SpotTable& table, const QString& abbr, bool liveOnly)
{
    const QString word = framed(abbr);
    // A VE3 or VA3 call is tagged " ON ", the province: it may be in any of
    // the four Ontario sections, so the spot names each of them.
    const bool ontario = isOntarioSection(abbr);
    const QString province = QStringLiteral(" ON ");
    for (int j = kNewestSlot; j >= 0; --j) {
        if (liveOnly && table.SpotFreq[size_t(j)] == 0)
            continue;
        const QString& comment = table.SpotComment[size_t(j)];
        if (comment.contains(word) || (ontario && comment.contains(province)))
            return j;
    }
    return -1;
}

std::array<int, 6> sectionBandCounts(const logbook::ContactLog& log, const QString& abbr)
{
    std::array<int, 6> counts {};
    for (int r = 1; r <= log.QSOCount; ++r) {
        const logbook::LogRecord& row = log.row(r);
        if (row.LogSec != abbr)
            continue;
        for (size_t b = 0; b < counts.size(); ++b) {
            if (row.LogBand == QLatin1String(kGridBands[b])) {
                ++counts[b];
                break;
            }
        }
    }
    return counts;
}

QString plainFrequencyText(float mhz)
{
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, mhz);
    return r.ec == std::errc() ? QString::fromLatin1(buffer, r.ptr - buffer) : QString();
}

NeededSpots::NeededSpots(logbook::MainWindow& main, Spots& spots)
    : main_(main)
    , spots_(spots)
    , mnuDXSpotsColor_(main.widget()->findChild<QAction*>(QStringLiteral("mnuDXSpotsColor")))
{
    setObjectName(QStringLiteral("NeededSpots"));
    auto* window = qobject_cast<QMainWindow*>(main.widget());
    surface_ = window && window->centralWidget() ? window->centralWidget() : main.widget();
    surface_->setMouseTracking(true);
    surface_->installEventFilter(this);
    const logbook::MainView& v = main.view();
    for (int s = 1; s <= logbook::kSecCount; ++s) {
        if (QLabel* l = v.Label10[size_t(s)]) {
            l->setMouseTracking(true);
            l->installEventFilter(this);
        }
    }
}

void NeededSpots::MarkNeededSpots()
{
    SpotTable& table = spotTable();
    table.SpotNeeded[kNewestSlot].clear();
    if (!mnuDXSpotsColor_ || !mnuDXSpotsColor_->isChecked())
        return;
    const logbook::SectionTable& sections = logbook::sectionTable();
    const QColor worked = platform::fromColorValue(sections.ColorWorked);
    const QColor remaining = platform::fromColorValue(sections.ColorRemaining);
    const logbook::MainView& v = main_.view();

    // Green left by an earlier marking goes back to the remaining colour;
    // the marking then decides afresh from the spots held now, for the
    // sections still to work.
    const int count = std::min(int(sections.SecCount), logbook::kSecCount);
    std::array<bool, logbook::kSecCount + 1> toWork {};
    qsizetype longest = 0;
    for (int s = 1; s <= count; ++s) {
        QLabel* l = v.Label10[size_t(s)];
        if (!l)
            continue;
        QColor c = platform::foreColor(l);
        if (c != worked && c != remaining) {
            platform::setForeColor(l, remaining);
            c = platform::foreColor(l);
        }
        if (c == remaining) {
            toWork[size_t(s)] = true;
            longest = std::max(longest, l->text().size());
        }
    }
    // The newest spot naming each of them, found before any label changes
    // or prompt starts.
    std::array<int, logbook::kSecCount + 1> naming;
    naming.fill(-1);
    {
        const NamingSlots words(table, longest);
        for (int s = 1; s <= count; ++s) {
            if (toWork[size_t(s)])
                naming[size_t(s)] = words.newestNaming(table, v.Label10[size_t(s)]->text());
        }
    }
    for (int s = 1; s <= count; ++s) {
        QLabel* l = v.Label10[size_t(s)];
        const int j = naming[size_t(s)];
        if (!l || j < 0)
            continue;
        const bool newest = j == kNewestSlot;
        if (newest)
            table.SpotNeeded[kNewestSlot] = QStringLiteral("Needed!");
        platform::setForeColor(l, kNeededGreen);
        // Only the spot just filed is announced, and only for a section with
        // no contact yet.
        if (newest && sections.SecQSOs[size_t(s)] == 0 && logbook::preferences().AudioAlertSpots == 1)
            main_.procedures().BlindKeyPhone(QStringLiteral("Needspot"));
    }
}

void NeededSpots::Label10_MouseDown(int s)
{
    logbook::MainView& v = main_.view();
    QLabel* grid = v.Label10[size_t(s)];
    if (!grid)
        return;
    const QString abbr = grid->text();
    if (v.txtSec)
        v.txtSec->setText(abbr);
    // A spot deleted from a map has lost its frequency: tuning to it would
    // send the rig to 0 MHz, so the newest spot still held decides.
    const SpotTable& table = spotTable();
    const int j = newestSpotNaming(table, abbr, true);
    if (j < 0)
        return;
    // The spot as it stands at the click: the tune runs on after this
    // returns while spots keep arriving and reuse the slots, and a box
    // about a failed change brings them in too.
    const size_t slot = size_t(j);
    const QString call = table.SpotCall[slot];
    const float mhz = table.SpotFreq[slot];
    const QString dialog = call + QStringLiteral("  -  ") + abbr + u'\n' + plainFrequencyText(mhz) + u'\n'
        + table.SpotTime[slot].toString(QStringLiteral("hh:mm"));
    if (logbook::preferences().RigType != QLatin1String("None"))
        spots_.calls().ChangeFrequency(mhz);
    // Before the call is entered: leaving it names a duplicate on the same
    // line, and that must stay.
    if (v.lblDialog)
        v.lblDialog->setText(dialog);
    enterSpottedCall(v, call);
}

void NeededSpots::Label10_MouseMove(int s)
{
    logbook::MainView& v = main_.view();
    QLabel* grid = v.Label10[size_t(s)];
    if (!grid || !v.lblDupe)
        return;
    const QString abbr = grid->text();
    const std::array<int, 6> counts = sectionBandCounts(logbook::contactLog(), abbr);
    int total = 0;
    for (int n : counts)
        total += n;

    const double points = 8.0 * (platform::screen().sizeTwips().width() / platform::kDesignWidth)
        * (logbook::preferences().FormSize / 100.0);
    if (platform::Control* c = main_.design().find(QStringLiteral("lblDupe")))
        (void)c->trySet(platform::ControlProperty::FontSize, points);

    auto count = [](int n) { return u' ' + QString::number(n); };
    QString text = QStringLiteral("  ") + logbook::sectionTable().SecName[size_t(s)]
        + QStringLiteral("   Total =") + count(total) + u'\n';
    const char* const heads[] = {"  160 =", "   80 =", "   40 =", "   20 =", "   15 =", "   10 ="};
    for (size_t b = 0; b < counts.size(); ++b)
        text += QLatin1String(heads[b]) + count(counts[b]);

    const SpotTable& table = spotTable();
    if (const int j = newestSpotNaming(table, abbr); j >= 0) {
        const size_t slot = size_t(j);
        text += QStringLiteral("\n  Recent Spot: ") + table.SpotCall[slot] + QStringLiteral("  -  ")
            + plainFrequencyText(table.SpotFreq[slot]) + QStringLiteral("  -  ")
            + table.SpotTime[slot].toString(QStringLiteral("hh:mm"));
    }
    v.lblDupe->setText(text);
}

void NeededSpots::Form_MouseMove()
{
    if (QLabel* l = main_.view().lblDupe)
        l->clear();
}

int NeededSpots::gridIndexOf(const QObject* watched) const
{
    const logbook::MainView& v = main_.view();
    for (int s = 1; s <= logbook::kSecCount; ++s) {
        if (v.Label10[size_t(s)] == watched)
            return s;
    }
    return 0;
}

bool NeededSpots::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, e);
    if (watched == surface_) {
        // A move over a control that does not follow the mouse reaches the
        // surface too; only the bare window clears the label.
        const auto* me = static_cast<QMouseEvent*>(e);
        if (type == QEvent::MouseMove && !surface_->childAt(me->position().toPoint()))
            Form_MouseMove();
        return false;
    }
    if (const int s = gridIndexOf(watched)) {
        if (type == QEvent::MouseButtonPress)
            Label10_MouseDown(s);
        else
            Label10_MouseMove(s);
        // Taken here, so that it does not reach the window behind as well.
        return true;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace spots
