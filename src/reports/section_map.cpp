#include "reports/section_map.h"

#include "log/main_view.h"
#include "log/main_window.h"
#include "log/records.h"
#include "platform/random_source.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "reports/flood_fill.h"
#include "reports/section_areas.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

// The resource lives in a static library: nothing would pull it in unless
// it is named once.
static void initSectionMapResource()
{
    Q_INIT_RESOURCE(section_map);
}

namespace reports {

namespace {

// The window's client area; it keeps this size on every screen.
constexpr double kSectionMapWidth = 7260, kSectionMapHeight = 6825;
constexpr double kTwipsPerPixel = 15;
// The picture's one-pixel frame: its pixels start one pixel in.
constexpr int kFrame = 1;

// A rectangle in picture pixels, as twips in the picture box.
double onPicture(int pixels)
{
    return (pixels + kFrame) * kTwipsPerPixel;
}

std::vector<platform::ControlSpec> sectionMapDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(pictureBox(QStringLiteral("Picture1")).at(0, 60, 7245, 6675));
    for (size_t i = 0; i < kSectionAreas.size(); ++i) {
        const SectionArea& a = kSectionAreas[i];
        const QString section = QString::fromLatin1(a.section);
        auto l = labelAt(QStringLiteral("lblCounty"), int(i), section)
                     .at(onPicture(a.left), onPicture(a.top), a.width * kTwipsPerPixel,
                         a.height * kTwipsPerPixel)
                     .font(6)
                     .align(Qt::AlignCenter)
                     .in(QStringLiteral("Picture1"));
        if (!isOntarioSection(a.section))
            l.colors(QColor(0, 0, 0), QColor(255, 255, 255));
        t.push_back(l);
    }
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("Sections will change color when worked."))
                    .at(onPicture(368), onPicture(8), 105 * kTwipsPerPixel, 33 * kTwipsPerPixel)
                    .wrap()
                    .in(QStringLiteral("Picture1")));
    return t;
}

// The whole part of a random value times 254: 0 to 253, so never white.
int channel(platform::RandomSource& random)
{
    return int(random.next() * 254);
}

} // namespace

QImage sectionMapPicture()
{
    initSectionMapResource();
    return QImage(QStringLiteral(":/reports/section_map.png")).convertToFormat(QImage::Format_RGB32);
}

void fillWorkedSections(
    QImage& picture, const std::vector<MapSection>& sections, platform::RandomSource& random)
{
    for (const MapSection& s : sections) {
        const int r = channel(random);
        const int g = channel(random);
        const int b = channel(random);
        // Black is the borders' colour: a later fill of the same area would
        // start from it and run over every border of the map.
        const QColor colour = (r | g | b) == 0 ? QColor(0, 0, 1) : QColor(r, g, b);
        if (!s.worked)
            continue;
        for (const SectionArea& a : kSectionAreas) {
            if (s.abbr != QLatin1String(a.section))
                continue;
            const SeedPixel seed = seedOf(a);
            random.reseed();
            floodFill(picture, {seed.x, seed.y}, colour);
        }
    }
}

SectionMap::SectionMap(logbook::MainWindow& main)
    : QDialog(main.widget())
    , main_(main)
{
    setFixedSize(platform::twipsToPixels(kSectionMapWidth), platform::twipsToPixels(kSectionMapHeight));
    platform::buildWindow(
        this, design_, QStringLiteral("SectionMap"), QStringLiteral(" Section Map"), sectionMapDesign());
    Picture1 = design_.get<QLabel>(QStringLiteral("Picture1"));
    Label1 = design_.get<QLabel>(QStringLiteral("Label1"));
    for (size_t i = 0; i < lblCounty.size(); ++i)
        lblCounty[i] = design_.get<QLabel>(QStringLiteral("lblCounty_%1").arg(i));

    // The picture is shown pixel for pixel inside a one-pixel frame.
    picture_ = sectionMapPicture();
    Picture1->setScaledContents(false);
    Picture1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture1->setLineWidth(kFrame);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(QPixmap::fromImage(picture_));

    // Its first tick comes once the window is on the screen.
    Timer1 = platform::makeTimer(Picture1, QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &platform::Timer::timeout, this, &SectionMap::Timer1_Timer);
    Timer1->setEnabled(true);
    Form_Load();
}

void SectionMap::Form_Load()
{
    placeOnScreen();
    N = int(lblCounty.size()) - 1;
    for (int i = 0; i <= N; ++i) {
        QLabel* l = lblCounty[size_t(i)];
        l->setToolTip(l->text());
        l->setText(QString());
        l->setAutoFillBackground(false);
    }
    if (logbook::contactLog().QSOCount > 0)
        Label1->hide();
}

void SectionMap::placeOnScreen()
{
    const QMargins frame = isWindow() && testAttribute(Qt::WA_WState_Created)
        ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
            frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom())
        : QMargins();
    if (frame == placedFrame_)
        return;
    placedFrame_ = frame;
    // The inside holds the picture; the frame around it counts in the centring.
    const double width = kSectionMapWidth + platform::pixelsToTwips(frame.left() + frame.right());
    const double height = kSectionMapHeight + platform::pixelsToTwips(frame.top() + frame.bottom());
    const QSizeF screen = platform::screen().sizeTwips();
    design_.window().setRect(
        (screen.width() - width) / 2, (screen.height() - height) / 2, kSectionMapWidth, kSectionMapHeight);
}

bool SectionMap::event(QEvent* e)
{
    const bool done = QDialog::event(e);
    // The frame is known only once the window is on the screen, and may
    // come later still; the picture keeps its size whatever the frame.
    if (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize)
        placeOnScreen();
    return done;
}

void SectionMap::Timer1_Timer()
{
    Timer1->setEnabled(false);
    const logbook::SectionTable& t = logbook::sectionTable();
    const logbook::MainView& v = main_.view();
    std::vector<MapSection> sections;
    for (int k = 1; k <= std::min<int>(t.SecCount, logbook::kSecCount); ++k) {
        const QLabel* grid = v.Label10[size_t(k)];
        // Worked is the contact count, not the label's colour: the operator
        // may have given the worked and remaining colours the same value.
        sections.push_back({grid ? grid->text() : t.SecAbbr[size_t(k)], t.SecQSOs[size_t(k)] > 0});
    }
    fillWorkedSections(picture_, sections, platform::randomSource());
    Picture1->setPixmap(QPixmap::fromImage(picture_));
}

} // namespace reports
