#include "start/logo_window.h"

#include "platform/screen.h"
#include "start/data_folders.h"
#include "start/folders.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace start {

namespace {

// A text as an outline, scaled to fill `box` as far as its proportions allow
// and centred in it.
QPainterPath textInBox(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    if (r.isEmpty())
        return path;
    const double s = std::min(box.width() / r.width(), box.height() / r.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(path);
}

QFont artFont(bool italic)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(100);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

QPixmap blackPixmap(const QSize& size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::black);
    return pm;
}

} // namespace

QPixmap drawMakerLogo(const QSize& size)
{
    QPixmap pm = blackPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = pm.width(), h = pm.height();

    // The maker's name in raised outline letters: a deep blue body stepped
    // down and to the right behind a dark face with a bright blue rim.
    const QRectF nameBox(w * 0.06, h * 0.08, w * 0.88, h * 0.54);
    const QPainterPath name = textInBox(QStringLiteral("TESMAR"), artFont(false), nameBox);
    const int depth = std::max(3, int(h / 22));
    for (int i = depth; i >= 1; --i) {
        const double f = double(i) / depth;
        const QColor body(int(10 + 20 * (1 - f)), int(25 + 50 * (1 - f)), int(90 + 110 * (1 - f)));
        p.fillPath(name.translated(i * 0.9, i * 0.9), body);
    }
    QLinearGradient face(nameBox.topLeft(), nameBox.bottomLeft());
    face.setColorAt(0, QColor(20, 40, 90));
    face.setColorAt(1, QColor(0, 0, 0));
    p.fillPath(name, face);
    p.strokePath(name, QPen(QColor(70, 150, 255), std::max(1.5, h / 70)));
    p.strokePath(name.translated(-0.6, -0.6), QPen(QColor(190, 225, 255, 150), 0.8));

    // The word under it, spaced out, at the left; a thin rule runs on from
    // it towards the corner where the program's wordmark joins the logo.
    const QRectF wordBox(nameBox.left() + h * 0.02, h * 0.70, w * 0.30, h * 0.11);
    QFont plain = artFont(false);
    plain.setBold(false);
    plain.setLetterSpacing(QFont::PercentageSpacing, 140);
    QPainterPath word = textInBox(QStringLiteral("SOFTWARE"), plain, wordBox);
    word.translate(wordBox.left() - word.boundingRect().left(), 0);
    p.fillPath(word, QColor(120, 170, 230));
    const QRectF wr = word.boundingRect();
    QLinearGradient rule(QPointF(wr.right(), 0), QPointF(w * 0.66, 0));
    rule.setColorAt(0, QColor(60, 110, 200));
    rule.setColorAt(1, QColor(10, 20, 50));
    p.setPen(QPen(QBrush(rule), 1));
    const double y = wr.center().y();
    p.drawLine(QPointF(wr.right() + h * 0.06, y), QPointF(w * 0.66, y));
    return pm;
}

QPixmap drawWordmark(const QSize& size)
{
    QPixmap pm = blackPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = pm.width(), h = pm.height();

    // The program's name in white, and an arrow running on from it.
    const QPainterPath name
        = textInBox(QStringLiteral("Quenda"), artFont(true), QRectF(w * 0.04, h * 0.12, w * 0.66, h * 0.76));
    p.fillPath(name, Qt::white);

    const QRectF nr = name.boundingRect();
    const double y = nr.center().y() + nr.height() * 0.08;
    const double x0 = nr.right() + w * 0.04, x1 = w * 0.95;
    const double head = std::max(3.0, h * 0.22);
    QPen pen(Qt::white, std::max(1.5, h * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawLine(QPointF(x0, y), QPointF(x1 - head * 0.6, y));
    QPainterPath arrow;
    arrow.moveTo(x1, y);
    arrow.lineTo(x1 - head, y - head * 0.8);
    arrow.lineTo(x1 - head, y + head * 0.8);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(arrow, Qt::white);
    return pm;
}

frmTesmarLogo::frmTesmarLogo(const QString& customPicture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTesmarLogo"));
    setModal(true);
    platform::setBackColor(this, Qt::black);

    using namespace platform;
    design_.build(this,
        {
            // The logo reaches a little past every edge so that no rim of the
            // window shows around it.
            image(QStringLiteral("Image1")).at(-60, -60, kLogoWidth + 120, kLogoHeight + 120),
            image(QStringLiteral("Image2")).at(4650, 1575, 1830, 480).hidden(),
            timer(QStringLiteral("Timer1")).every(kLogoCloseMs),
            timer(QStringLiteral("Timer2")).every(kWordmarkShowMs),
        },
        platform::kDesignFontPoints);
    Image1 = design_.get<QLabel>(QStringLiteral("Image1"));
    Image2 = design_.get<QLabel>(QStringLiteral("Image2"));
    Timer1 = qobject_cast<QTimer*>(design_.find(QStringLiteral("Timer1"))->object());
    Timer2 = qobject_cast<QTimer*>(design_.find(QStringLiteral("Timer2"))->object());
    Image1->setPixmap(drawMakerLogo(Image1->size()));
    Image2->setPixmap(drawWordmark(Image2->size()));
    Image1->installEventFilter(this);

    // The window keeps its design size and sits a little above the middle of
    // the screen.
    const QSizeF screen = platform::screen().sizeTwips();
    setFixedSize(twipsToPixels(kLogoWidth), twipsToPixels(kLogoHeight));
    move(twipsToPixels((screen.width() - kLogoWidth) / 2),
        twipsToPixels((screen.height() - kLogoHeight) / 2 - 170));

    connect(Timer1, &QTimer::timeout, this, &frmTesmarLogo::unload);
    connect(Timer2, &QTimer::timeout, Image2, &QWidget::show);
    Timer1->start();
    Timer2->start();

    // The operator's own picture takes the logo's place, alone and for
    // longer. One that cannot be read leaves the logo and its timing.
    if (!customPicture.isEmpty() && QFileInfo(customPicture).isFile()) {
        QImageReader reader(customPicture);
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            // Fitted whole into the logo's place, on the window's black.
            QPixmap fitted = blackPixmap(Image1->size());
            const QImage scaled
                = picture.scaled(fitted.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter p(&fitted);
            p.drawImage(
                (fitted.width() - scaled.width()) / 2, (fitted.height() - scaled.height()) / 2, scaled);
            p.end();
            Image1->setPixmap(fitted);
            custom_ = true;
            Timer1->stop();
            Timer1->setInterval(kCustomPictureCloseMs);
            Timer1->start();
            Timer2->stop();
        }
    }
}

bool frmTesmarLogo::eventFilter(QObject* watched, QEvent* event)
{
    // Only the logo itself closes the window early; the wordmark lies on top
    // of it and takes its clicks without closing anything.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        unload();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmTesmarLogo::unload()
{
    Timer1->stop();
    Timer2->stop();
    accept();
}

void showLogoWindow()
{
    // The logo comes before the start-up has found the per-user folders; it
    // then finds (on a first start, makes) the shared folder itself.
    QString shared = folders().SharedDir;
    if (shared.isEmpty())
        shared = FindDataFolder(QStringLiteral("/Tesmar Software"), QStringLiteral("/Shared"))
            + QStringLiteral("/Shared");
    frmTesmarLogo logo(shared + QStringLiteral("/splash.jpg"));
    logo.exec();
}

} // namespace start
