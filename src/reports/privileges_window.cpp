/*
 * Builds the Frequency Privileges dialog from a design table, reads the band plan into
 * BandPlanTable_ at load, and redraws one licence class whenever a class button is pressed. Each
 * drawing is a set of plain labels made at run time: black bars, yellow band names, and blue or
 * green segments. All of them are kept in drawing_, so the next drawing can delete them first. The
 * geometry comes from layoutPrivileges in twips, using the design window's width and height and
 * the separator line's y. Figures too wide for their segment move to a separate label under the
 * bar.
 */
#include "reports/privileges_window.h"

#include "platform/form_scaling.h"
#include "platform/prompts.h"
#include "reports/privileges_layout.h"
#include "start/folders.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace reports {

namespace {

// The window's outer size on the design screen; it fills the work area when
// it loads.
constexpr double kPrivilegesWindowWidth = 9600;
constexpr double kPrivilegesWindowHeight = 7200;

// Shared colours: dark blue behind the title labels, blue for CW, green for phone, and yellow
// behind the band names.
const QColor kDarkBlue(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// buildWindow creates the controls from these names, captions and twip rectangles, and
// control<T>() finds them by the same names, so any renamed entry must match every lookup below.
std::vector<platform::ControlSpec> bandPlanDesignTable()
{
    using namespace platform;
    const Qt::Alignment centred = Qt::AlignCenter;
    std::vector<ControlSpec> t;
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Novice")).at(120, 80, 855, 300));
    t.push_back(button(QStringLiteral("Command2"), QStringLiteral("Technician")).at(1080, 80, 975, 300));
    t.push_back(button(QStringLiteral("Command3"), QStringLiteral("Tech +")).at(2160, 80, 975, 300));
    t.push_back(button(QStringLiteral("Command4"), QStringLiteral("General")).at(3240, 80, 1095, 300));
    t.push_back(button(QStringLiteral("Command5"), QStringLiteral("Advanced")).at(4440, 80, 975, 300));
    t.push_back(button(QStringLiteral("Command6"), QStringLiteral("Extra")).at(5520, 80, 975, 300));
    t.push_back(button(QStringLiteral("Command7"), QStringLiteral("Done")).at(4080, 6360, 1215, 300));
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("Frequencies Effective"))
                    .at(120, 400, 6375, 300)
                    .font(9)
                    .colors(Qt::white, kDarkBlue)
                    .align(centred));
    // Label2 holds the class title, and showClass replaces this caption.
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("Privelages"))
                    .at(6600, 120, 2775, 255)
                    .font(platform::kDesignFontPoints)
                    .condensed()
                    .colors(Qt::white, kDarkBlue)
                    .align(centred));
    // Label3 and Label4 form the colour key; Form_Load sets their backgrounds to the CW and phone
    // colours.
    t.push_back(label(QStringLiteral("Label3"), QStringLiteral("CW"))
                    .at(6600, 420, 1335, 255)
                    .colors(Qt::white)
                    .align(centred));
    t.push_back(
        label(QStringLiteral("Label4"), QStringLiteral("Phone")).at(8040, 420, 1335, 255).align(centred));
    // DrawPrivileges takes this line's y1 as the separator, and the bars are laid out below it.
    t.push_back(line(QStringLiteral("Line1"), 120, 720, 9360, 720));
    t.push_back(other(QStringLiteral("SysInfo1")));
    return t;
}

void setSingleBorder(QLabel* label)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
}

// Drawn labels use the design font at the caller's size; the segment figures are condensed to fit
// more digits.
QFont drawingFont(double points, bool bold, bool narrow)
{
    QFont f = platform::designFont(points, bold);
    if (narrow)
        f.setStretch(QFont::Condensed);
    return f;
}

} // namespace

frmBandPlan::frmBandPlan(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    platform::buildWindow(this, design_, QStringLiteral("frmBandPlan"),
        QStringLiteral("Frequency Privileges"), bandPlanDesignTable());
    // The dialog is fixed at its design size in pixels. The design window gets the same size in
    // twips, which layoutPrivileges reads as its width and height.
    setFixedSize(
        platform::twipsToPixels(kPrivilegesWindowWidth), platform::twipsToPixels(kPrivilegesWindowHeight));
    design_.window().setRect(0, 0, kPrivilegesWindowWidth, kPrivilegesWindowHeight);
    // The four fixed labels get the same one-pixel box as the drawn labels.
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        setSingleBorder(control<QLabel>(QLatin1String(name)));

    const std::pair<const char*, void (frmBandPlan::*)()> buttons[] = {
        {"Command1", &frmBandPlan::Command1_Click},
        {"Command2", &frmBandPlan::Command2_Click},
        {"Command3", &frmBandPlan::Command3_Click},
        {"Command4", &frmBandPlan::Command4_Click},
        {"Command5", &frmBandPlan::Command5_Click},
        {"Command6", &frmBandPlan::Command6_Click},
        {"Command7", &frmBandPlan::Command7_Click},
    };
    for (const auto& [name, click] : buttons) {
        auto* b = control<QPushButton>(QLatin1String(name));
        // With autoDefault off, a focused class button does not become the default button that
        // Enter presses.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
    }

    // Loading runs inside the constructor, so the first drawing exists before the caller shows the
    // window.
    Form_Load();
}

frmBandPlan::~frmBandPlan() = default;

void frmBandPlan::Form_Load()
{
    // Opening never fails for want of room: a refused size is passed over.
    platform::FillWorkArea(design_);
    platform::setBackColor(control<QLabel>(QStringLiteral("Label4")), kGreen);
    platform::setBackColor(control<QLabel>(QStringLiteral("Label3")), kBlue);

    // The plan is read afresh on each construction. When the file has no date, Label1 keeps its
    // designed caption.
    const logbook::BandPlanFile file = logbook::readBandPlan(start::workFile(QStringLiteral("BandPlan.txt")));
    if (file.effectiveDate)
        control<QLabel>(QStringLiteral("Label1"))
            ->setText(QStringLiteral("Frequencies Effective: ") + *file.effectiveDate);
    // Rows beyond kMaxBandPlanRows are dropped, and an overlong file is reported the same way as
    // an incomplete one.
    BandPlanTable_ = file.rows;
    const bool tooLong = BandPlanTable_.size() > size_t(logbook::kMaxBandPlanRows);
    if (tooLong)
        BandPlanTable_.resize(logbook::kMaxBandPlanRows);
    if (!file.complete || tooLong) {
        // The class buttons still draw from the rows that were read.
        platform::prompts().messageBox(QStringLiteral("Band data not available."),
            QStringLiteral("Band Data Not Available."), platform::MsgButtons::OK);
        return;
    }
    // A complete plan opens on the Extra class, the same as pressing Command6.
    showClass(QStringLiteral("Extra Frequency Privileges"), QStringLiteral("E"));
}

void frmBandPlan::showClass(const QString& title, const QString& licenceClass)
{
    control<QLabel>(QStringLiteral("Label2"))->setText(title);
    DrawPrivileges(licenceClass);
}

void frmBandPlan::Command1_Click()
{
    showClass(QStringLiteral("Novice Frequency Privileges"), QStringLiteral("N"));
}

void frmBandPlan::Command2_Click()
{
    showClass(QStringLiteral("Technician Frequency Privileges"), QStringLiteral("T"));
}

void frmBandPlan::Command3_Click()
{
    showClass(QStringLiteral("Technician Plus Frequency Privileges"), QStringLiteral("P"));
}

void frmBandPlan::Command4_Click()
{
    showClass(QStringLiteral("General Frequency Privileges"), QStringLiteral("G"));
}

void frmBandPlan::Command5_Click()
{
    showClass(QStringLiteral("Advanced Frequency Privileges"), QStringLiteral("A"));
}

void frmBandPlan::Command6_Click()
{
    showClass(QStringLiteral("Extra Frequency Privileges"), QStringLiteral("E"));
}

void frmBandPlan::Command7_Click()
{
    // Done only hides the window; the rows and the drawing remain until the window is destroyed.
    hide();
}

// Makes a plain-text, centred, boxed label and records it in drawing_ as a Control. Its twip
// rectangle is placed through the same platform code as the designed controls, and the next
// DrawPrivileges deletes it. A negative width is clamped to zero.
QLabel* frmBandPlan::addDrawnLabel(
    const QString& name, const QString& text, const QString& toolTip, const QRectF& rect)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(toolTip);
    setSingleBorder(l);
    platform::Control c(platform::ControlKind::Label, l, platform::label(name));
    c.setGeometry(rect.left(), rect.top(), std::max(0.0, rect.width()), rect.height());
    drawing_.push_back(std::move(c));
    return l;
}

void frmBandPlan::DrawPrivileges(const QString& licenceClass)
{
    // The old widgets are deleted before their records are cleared; otherwise the last class's
    // labels would stay on screen. The figure labels from moveFiguresUnderBar are in drawing_ too
    // and go with the rest.
    for (platform::Control& c : drawing_)
        delete c.widget();
    drawing_.clear();

    const platform::FormGeometry& w = design_.window();
    const platform::Control* line = design_.find(QStringLiteral("Line1"));
    const PrivilegesLayout layout
        = layoutPrivileges(BandPlanTable_, licenceClass, w.width(), w.height(), line->y1());
    const double f = platform::workAreaFontFactor();

    int n = 0;
    // Three passes in a fixed order: bars, then names, then segments. Later sibling widgets stack
    // above earlier ones, and each segment is also raised so it lies over its bar.
    for (const PrivilegeBar& bar : layout.bars) {
        QLabel* l = addDrawnLabel(QStringLiteral("blbl%1").arg(++n), bar.band, bar.toolTip, bar.rect);
        platform::setForeColor(l, Qt::black);
        // Text and fill are both black, so the bar reads as a solid strip while the band name
        // stays as its text.
        platform::setBackColor(l, Qt::black);
        l->show();
    }
    // Numbering restarts for each prefix, giving names blbl1, bnlb1, priv1 and so on.
    n = 0;
    for (const PrivilegeBar& bar : layout.bars) {
        QLabel* l = addDrawnLabel(QStringLiteral("bnlb%1").arg(++n), bar.band, bar.toolTip, bar.nameRect);
        platform::setForeColor(l, Qt::black);
        platform::setBackColor(l, kYellow);
        l->setFont(drawingFont(8 * f, true, false));
        l->show();
    }
    n = 0;
    for (const PrivilegeSegment& segment : layout.segments) {
        QLabel* l
            = addDrawnLabel(QStringLiteral("priv%1").arg(++n), segment.text, segment.toolTip, segment.rect);
        platform::setForeColor(l, segment.cw ? Qt::white : Qt::black);
        platform::setBackColor(l, segment.cw ? kBlue : kGreen);
        l->setFont(drawingFont(7 * f, false, true));
        l->show();
        l->raise();
        // The check comes after the font is set and the label is placed, so both the advance and
        // the contents width are current. n links the figure label pcapN to its segment privN.
        if (l->fontMetrics().horizontalAdvance(segment.text) > l->contentsRect().width())
            moveFiguresUnderBar(l, n, layout.bars[size_t(segment.bar)].rect);
    }
}

void frmBandPlan::moveFiguresUnderBar(QLabel* segment, int n, const QRectF& bar)
{
    // A segment narrower than its figures (a 60 m channel, the CW end of
    // 6 m or 2 m) would show them cut. They stand whole just under the bar
    // instead, centred under the segment and kept within the bar's length;
    // the segment keeps its colour and carries them as its name and tip.
    const QString text = segment->text();
    segment->setAccessibleName(text);
    segment->clear();
    const QFontMetrics fm = segment->fontMetrics();
    // The 4 extra pixels keep the figures from touching the label's edges. The sizes are converted
    // to twips because addDrawnLabel places labels in twips.
    const double width = platform::pixelsToTwips(fm.horizontalAdvance(text) + 4);
    const double height = platform::pixelsToTwips(fm.height());
    const double centre
        = platform::pixelsToTwips(segment->x()) + platform::pixelsToTwips(segment->width()) / 2;
    // The lower bound is raised to at least bar.left(), so the clamp range stays valid when the
    // figures are wider than the bar; they then start at its left. With a bar from 960 to 9120,
    // width 600 and centre 9000, left is 8520.
    const double left = std::clamp(centre - width / 2, bar.left(), std::max(bar.left(), bar.right() - width));
    QLabel* figures = addDrawnLabel(
        QStringLiteral("pcap%1").arg(n), text, segment->toolTip(), QRectF(left, bar.bottom(), width, height));
    // Without a border, the figures read as a caption under the bar rather than as another
    // segment.
    figures->setFrameStyle(QFrame::NoFrame);
    figures->setFont(segment->font());
    platform::setForeColor(figures, Qt::black);
    figures->show();
}

} // namespace reports
