// Every designed window, opened over the real main window on a 1024 x 768
// and a 1920 x 1080 screen, reads whole: each visible control's text fits
// the control in the control's own font, no two visible controls cover one
// another unless the design lays one over the other on purpose, no text
// stands outside the view that shows it, coloured texts stand out from what
// is behind them, and the window itself lies on the screen.
//
// The drawn views (rate graph, privileges, spectrum map, section map) put
// every text of theirs into labels that their own code places, so the same
// checks cover what they draw.
//
// With QUENDA_WINDOW_SHOTS set to a folder, each window is also saved there
// as a picture, for a person to look at.

#include "mainwin/form1.h"
#include "platform/forms.h"
#include "spots/spot_line.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support/designed_windows.h"
#include "support/fakes.h"
#include "support/main_window_test.h"
#include "support/spot_lines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// ---- what a control shows, and where ------------------------------------------

QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xfffe)));
    text.remove(u'&');
    text.replace(QChar(0xfffe), u'&');
    return text;
}

// The label's text as the label draws it; empty for a picture or nothing.
QString labelText(const QLabel* l)
{
    if (l->textFormat() == Qt::RichText)
        return {};
    return l->text();
}

// The rectangle, in the label's coordinates, that its text takes when drawn.
QRect labelTextRect(const QLabel* l)
{
    QRect box = l->contentsRect();
    const int m = l->margin();
    box.adjust(m, m, -m, -m);
    const QFontMetrics fm = l->fontMetrics();
    int flags = int(QStyle::visualAlignment(l->layoutDirection(), l->alignment()));
    if (l->wordWrap())
        flags |= Qt::TextWordWrap;
    return fm.boundingRect(box, flags, labelText(l));
}

// Where the glyphs of one line of text reach vertically, drawn centred
// (as buttons, boxes and centred labels draw it) in `box`.
std::pair<int, int> glyphRows(const QFontMetrics& fm, const QRect& box, const QString& text)
{
    const int baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
    const QRect ink = fm.tightBoundingRect(text);
    return {baseline + ink.top(), baseline + ink.bottom()};
}

struct Misfit {
    QString control;
    QString why;
};

QString describe(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether the text of `w` fits `w` in its own font; why not, when it does not.
std::optional<QString> textMisfit(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = labelText(l);
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const QRect need = labelTextRect(l);
        const QRect have = l->rect();
        if (need.left() < have.left() || need.right() > have.right())
            return QString("\"%1\" needs %2 px across, the label gives %3")
                .arg(text)
                .arg(need.width())
                .arg(l->contentsRect().width());
        if (l->wordWrap() || text.contains(u'\n')) {
            if (need.top() < have.top() || need.bottom() > have.bottom())
                return QString("\"%1\" needs %2 px down, the label gives %3")
                    .arg(text)
                    .arg(need.height())
                    .arg(have.height());
        } else {
            const QRect ink = fm.tightBoundingRect(text);
            const int baseline = need.top() + fm.ascent();
            if (baseline + ink.top() < have.top() || baseline + ink.bottom() > have.bottom())
                return QString("\"%1\" is cut at the top or bottom (label %2 px high, text %3 px)")
                    .arg(text)
                    .arg(have.height())
                    .arg(ink.height());
        }
        return std::nullopt;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text().isEmpty())
            return std::nullopt;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        QRect box = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins tm = e->textMargins();
        box = box.marginsRemoved(tm);
        // The box keeps a small margin of its own each side of the text.
        constexpr int kInnerMargin = 2;
        const int across = fm.horizontalAdvance(e->displayText());
        if (across > box.width() - 2 * kInnerMargin)
            return QString("\"%1\" needs %2 px, the box shows %3")
                .arg(e->text())
                .arg(across)
                .arg(box.width() - 2 * kInnerMargin);
        const auto [top, bottom] = glyphRows(fm, box, e->displayText());
        if (top < 0 || bottom >= e->height())
            return QString("\"%1\" is cut at the top or bottom (box %2 px high)")
                .arg(e->text())
                .arg(e->height());
        return std::nullopt;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title
            = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (!g->rect().contains(title))
            return QString("title \"%1\" takes %2, the frame is %3")
                .arg(g->title(), describe(title), describe(g->rect()));
        return std::nullopt;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = withoutMnemonic(b->text());
        if (text.isEmpty())
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            contents = QStyle::SE_RadioButtonContents;
        const QRect box = b->style()->subElementRect(contents, &opt, b);
        const int across = fm.horizontalAdvance(text);
        if (across > box.width())
            return QString("\"%1\" needs %2 px, the control shows %3").arg(text).arg(across).arg(box.width());
        const auto [top, bottom] = glyphRows(fm, b->rect(), text);
        if (top < 0 || bottom >= b->height())
            return QString("\"%1\" is cut at the top or bottom (control %2 px high)")
                .arg(text)
                .arg(b->height());
        return std::nullopt;
    }
    return std::nullopt;
}

// Where the glyphs of a transparent label's text reach, in its parent's
// coordinates: its text rectangle across, the ink of its lines down.
QRect labelInk(const QLabel* l)
{
    const QRect text = labelTextRect(l);
    if (l->wordWrap() || labelText(l).contains(u'\n'))
        return text.translated(l->pos());
    const QFontMetrics fm = l->fontMetrics();
    const QRect ink = fm.tightBoundingRect(labelText(l));
    const int baseline = text.top() + fm.ascent();
    return QRect(text.left(), baseline + ink.top(), text.width(), ink.height()).translated(l->pos());
}

// What a control covers of its parent: a transparent label only the ink of
// its text, anything else its whole rectangle. Lines are drawn rules, not
// controls.
std::optional<QRect> footprint(QWidget* w)
{
    if (qobject_cast<platform::LineWidget*>(w))
        return std::nullopt;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const bool opaque = l->autoFillBackground() || l->frameShape() != QFrame::NoFrame;
        if (!opaque && l->pixmap().isNull()) {
            if (labelText(l).trimmed().isEmpty())
                return std::nullopt;
            return labelInk(l).intersected(l->geometry());
        }
    }
    return w->geometry();
}

// The text a control shows, where it stands in the control's own coordinates.
std::optional<QRect> textRect(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (labelText(l).trimmed().isEmpty())
            return std::nullopt;
        return labelTextRect(l);
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
        return b->rect();
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty())
        return e->rect();
    if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty())
        return g->rect();
    return std::nullopt;
}

// Relative luminance and contrast ratio of two colours, as readability
// guidelines reckon them.
double luminance(const QColor& c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour behind a point of a control: the topmost filled background
// below it there, a sibling laid under it (a strip under its labels) or an
// ancestor.
QColor backgroundBehind(QWidget* w, QPoint at)
{
    for (QWidget* c = w; c; c = c->parentWidget()) {
        if (c->autoFillBackground() || c->isWindow())
            return c->palette().color(QPalette::Window);
        at = c->mapToParent(at);
        const QObjectList& siblings = c->parentWidget()->children();
        QWidget* under = nullptr;
        for (QObject* o : siblings) {
            if (o == c)
                break;
            auto* s = qobject_cast<QWidget*>(o);
            if (s && !s->isHidden() && s->autoFillBackground() && s->geometry().contains(at))
                under = s;
        }
        if (under)
            return under->palette().color(QPalette::Window);
    }
    return w->palette().color(QPalette::Window);
}

bool isShown(QWidget* w, QWidget* window)
{
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

// ---- the designed overlaps --------------------------------------------------------

// Controls the design lays over one another on purpose, by window: pairs of
// object-name patterns (either order).
struct AllowedOverlap {
    const char* window;
    const char* a;
    const char* b;
    const char* why;
};
const AllowedOverlap kAllowedOverlaps[] = {
    // The navy strip of a band row is the ground its scale and spot labels
    // stand on.
    {"SpectrumMap", "lblHFSpots_\\d+", "lbl(FreqSpot|DXSpot)_\\d+", "row strip under its labels"},
    // A privilege segment is drawn on its band's bar.
    {"frmBandPlan", "blbl\\d+", "priv\\d+", "segment on its bar"},
    // The section rectangles are invisible hover areas laid over the map
    // picture; the four Ontario ones overlap by design.
    {"SectionMap", "Picture1", "(lblCounty_\\d+|Label1)", "hover areas and hint on the map"},
    {"SectionMap", "lblCounty_\\d+", "lblCounty_\\d+", "Ontario areas share the map's one area"},
};

bool overlapAllowed(const QString& window, const QString& a, const QString& b)
{
    for (const AllowedOverlap& o : kAllowedOverlaps) {
        if (window != QLatin1String(o.window))
            continue;
        const QRegularExpression ra(QString("^(%1)$").arg(QLatin1String(o.a)));
        const QRegularExpression rb(QString("^(%1)$").arg(QLatin1String(o.b)));
        if ((ra.match(a).hasMatch() && rb.match(b).hasMatch())
            || (ra.match(b).hasMatch() && rb.match(a).hasMatch()))
            return true;
    }
    return false;
}

// ---- the checks over one window ---------------------------------------------------

QStringList readingFaults(QWidget* window, const QSize& screenPixels)
{
    QStringList faults;
    const QString name = window->objectName();
    const QRect onScreen = window->frameGeometry();
    if (!QRect(QPoint(0, 0), screenPixels).contains(onScreen))
        faults << QString("the window (%1) does not lie on the %2x%3 screen")
                      .arg(describe(onScreen))
                      .arg(screenPixels.width())
                      .arg(screenPixels.height());

    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!isShown(w, window))
            continue;
        // Inside an item view the view's own parts (headers, scroll bars)
        // are not design controls.
        if (w->objectName().isEmpty())
            continue;
        if (const auto why = textMisfit(w))
            faults << QString("%1: %2").arg(w->objectName(), *why);

        // Text outside the view that holds it is clipped away.
        if (const auto text = textRect(w)) {
            QRect r = text->intersected(w->rect());
            if (r.isEmpty())
                r = *text;
            for (QWidget* c = w; c != window && c->parentWidget(); c = c->parentWidget()) {
                r.translate(c->pos());
                if (!c->parentWidget()->rect().contains(r)) {
                    faults << QString("%1: its text (%2) runs outside %3 (%4)")
                                  .arg(w->objectName(), describe(r), c->parentWidget()->objectName(),
                                      describe(c->parentWidget()->rect()));
                    break;
                }
            }
        }

        // A coloured text must stand out from what is behind it, from its
        // first glyph to its last.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->isEnabled() && !labelText(l).trimmed().isEmpty()) {
            const QColor ink = l->palette().color(QPalette::WindowText);
            // A text drawn in its own filled background's colour is hidden
            // on purpose (a bar that only carries its band's name).
            const bool hiddenOnPurpose
                = l->autoFillBackground() && ink == l->palette().color(QPalette::Window);
            const QRect glyphs = labelInk(l).translated(-l->pos()).intersected(l->rect());
            const int y = glyphs.center().y();
            for (const QPoint at :
                {QPoint(glyphs.left() + 1, y), glyphs.center(), QPoint(glyphs.right() - 1, y)}) {
                const QColor ground = backgroundBehind(l, at);
                if (hiddenOnPurpose || contrast(ink, ground) >= 3.0)
                    continue;
                faults << QString("%1: text %2 on %3 hardly shows (contrast %4)")
                              .arg(l->objectName(), ink.name(), ground.name())
                              .arg(contrast(ink, ground), 0, 'f', 2);
                break;
            }
        }
    }

    // Siblings must not cover one another.
    for (QWidget* parent : QList<QWidget*> {window} + all) {
        QList<QWidget*> kids;
        for (QObject* o : parent->children()) {
            auto* k = qobject_cast<QWidget*>(o);
            if (k && !k->isWindow() && !k->objectName().isEmpty() && isShown(k, window))
                kids << k;
        }
        for (qsizetype i = 0; i < kids.size(); ++i) {
            const auto fi = footprint(kids[i]);
            if (!fi)
                continue;
            for (qsizetype j = i + 1; j < kids.size(); ++j) {
                const auto fj = footprint(kids[j]);
                if (!fj || !fi->intersects(*fj))
                    continue;
                if (overlapAllowed(name, kids[i]->objectName(), kids[j]->objectName()))
                    continue;
                faults << QString("%1 (%2) and %3 (%4) overlap")
                              .arg(
                                  kids[i]->objectName(), describe(*fi), kids[j]->objectName(), describe(*fj));
            }
        }
    }
    return faults;
}

void saveShot(QWidget* window, const QSize& screen)
{
    const QString dir = qEnvironmentVariable("QUENDA_WINDOW_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(
        QString("%1_%2x%3.png").arg(window->objectName()).arg(screen.width()).arg(screen.height())));
}

} // namespace

class TestWindowsReadWhole : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyWindowReadsWhole_data();
    void everyWindowReadsWhole();
};

void TestWindowsReadWhole::initTestCase()
{
    // The windows are laid out for this face and its narrow one; another
    // face would measure differently from the operator's screen.
    QVERIFY2(QFontDatabase::families().contains("DejaVu Sans"), "the design face is installed");
}

void TestWindowsReadWhole::everyWindowReadsWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("screenPixels");
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const testing::WindowToOpen& w : testing::windowsToOpen()) {
            QTest::addRow("%s at %dx%d", w.name, size.width(), size.height()) << QString(w.name) << size;
        }
    }
}

void TestWindowsReadWhole::everyWindowReadsWhole()
{
    QFETCH(QString, window);
    QFETCH(QSize, screenPixels);
    const testing::WindowToOpen* how = testing::windowToOpen(window);
    QVERIFY(how);

    testing::FakeScreen screen(
        platform::pixelsToTwips(screenPixels.width()), platform::pixelsToTwips(screenPixels.height()));
    spots::resetSpotTable();
    newFolder();
    const auto cleanup = qScopeGuard([this] {
        closeAll();
        spots::resetSpotTable();
    });
    QFile::copy(QStringLiteral(QUENDA_SEED_DIR "/BandPlan.txt"), fx->path("BandPlan.txt"));
    QFile::copy(QStringLiteral(QUENDA_SEED_DIR "/readns.txt"), fx->path("readns.txt"));
    fx->writeFile("log.txt", testing::eveningLog());
    QVERIFY(showWindow());
    form->mnuopen2();
    // Spots across the map's rows, two of them a tenth of a kilohertz apart
    // and some at the edges of the widest rows.
    const QList<std::pair<QString, QString>> spotted
        = {{"W1AW", "1805.0"}, {"K2XX", "3995.0"}, {"N3YY", "7028.0"}, {"W4ZZ", "7028.1"},
            {"VE3AB", "14025.0"}, {"K5CD", "14070.0"}, {"W6EF", "21300.0"}, {"N7GH", "28400.0"},
            {"W8IJ", "50100.0"}, {"K9KL", "144200.0"}, {"W0MN", "147900.0"}};
    for (const auto& [call, khz] : spotted)
        form->spots().BandMapSpots(spots::cutSpotLine(testing::clusterSpotLine(call, khz)));

    QPointer<QWidget> w = how->open(*form);
    QVERIFY(w);
    const auto dispose = qScopeGuard([&] {
        if (!how->keptByMain)
            delete w.data();
    });
    // A short number box that opens empty gets the widest number it takes
    // (a port box of five characters: 44643), as the operator will fill it.
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (box->text().isEmpty() && box->maxLength() <= 5 && box->validator() == nullptr)
            box->setText(QString("44643").left(box->maxLength()));
    }
    if (!w->isVisible())
        w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    saveShot(w, screenPixels);
    QStringList faults = readingFaults(w, screenPixels);
    // The privileges view draws each licence class afresh: every drawing
    // must read whole, not only the one it opens on.
    if (window == QLatin1String("frmBandPlan")) {
        for (const char* button : {"Command1", "Command2", "Command3", "Command4", "Command5"}) {
            w->findChild<QPushButton*>(button)->click();
            for (const QString& fault : readingFaults(w, screenPixels))
                faults << QString("after %1: %2").arg(QLatin1String(button), fault);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

QTEST_MAIN(TestWindowsReadWhole)
#include "tst_windows_read_whole.moc"
