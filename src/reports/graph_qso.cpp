#include "reports/graph_qso.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/form_scaling.h"
#include "platform/prompts.h"
#include "reports/rate_graph.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace reports {

namespace {

// The window fills the design screen; the client area holds the controls
// up to 9465 by 6825 twips.
constexpr double kGraphQsoWidth = 9600, kGraphQsoHeight = 7200;
constexpr double kMarkFont = 6.75;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGridGrey(128, 128, 128);

const QString kBlackCaption = QStringLiteral("Black Background");
const QString kWhiteCaption = QStringLiteral("White Background");

constexpr std::array<double, kTimeMarks> kTimeLefts
    = {120, 750, 1380, 1995, 2625, 3255, 3885, 4515, 5130, 5760, 6390, 7020, 7650, 8280, 8895};
constexpr std::array<double, kTimeMarks> kDateLefts
    = {135, 765, 1395, 2010, 2640, 3270, 3900, 4515, 5145, 5775, 6390, 7020, 7650, 8280, 8895};
// The "6" legend follows "10" in the row: at its designed place it lies
// under the background button.
constexpr std::array<double, kRateBands> kBandLefts = {3780, 4260, 4620, 4980, 5340, 5700, 6060};
const std::array<QColor, kRateBands> kBandColors = {QColor(255, 255, 255), kRateLineBlue, QColor(255, 0, 0),
    QColor(0, 255, 0), QColor(128, 255, 255), QColor(255, 0, 255), QColor(255, 255, 0)};

std::vector<platform::ControlSpec> graphQsoDesign()
{
    using namespace platform;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centred = Qt::AlignCenter;
    std::vector<ControlSpec> t;
    // The frame; the time axis is its bottom.
    t.push_back(line(QStringLiteral("Line1"), 480, 120, 9240, 120).colors(kWhite));
    t.push_back(line(QStringLiteral("Line2"), 480, 5880, 9240, 5880).colors(kWhite));
    t.push_back(line(QStringLiteral("Line4"), 480, 120, 480, 5880).colors(kWhite));
    t.push_back(line(QStringLiteral("Line3"), 9240, 120, 9240, 5880).colors(kWhite));
    // Fifteen grid lines divide the frame's height into sixteen steps of 360.
    const std::array<QString, 3> upper
        = {QStringLiteral("Line7"), QStringLiteral("Line6"), QStringLiteral("Line5")};
    for (size_t i = 0; i < upper.size(); ++i) {
        const double y = 480 + 360 * double(i);
        t.push_back(line(upper[i], 500, y, 9240, y).colors(kGridGrey).dotted());
    }
    for (int i = 0; i < 12; ++i) {
        const double y = 1560 + 360 * i;
        t.push_back(line(QStringLiteral("Line%1").arg(10 + i), 500, y, 9220, y).colors(kGridGrey).dotted());
    }
    // The band strip's top and bottom: where the strip goes, never shown.
    t.push_back(line(QStringLiteral("Line8"), 480, 5900, 9240, 5900).hidden());
    t.push_back(line(QStringLiteral("Line9"), 480, 6000, 9240, 6000).hidden());
    // A little lower than designed: at the design's place its text touches
    // the lowest value mark, which stands beside the time axis.
    t.push_back(label(QStringLiteral("Label1"), QStringLiteral("Band "))
                    .at(0, 5925, 495, 135)
                    .font(kMarkFont)
                    .align(right)
                    .colors(kWhite));
    for (int k = 0; k < kValueMarks; ++k) {
        // Each figure stands centred on its grid line. The topmost line is
        // so near the window's top that its box would begin above it: that
        // box is cut by as much at its foot as at its head, so that it lies
        // inside the window and the figure stays centred where it was.
        const int top = 5740 - 360 * k;
        const int overTop = std::max(0, -top);
        t.push_back(labelAt(QStringLiteral("lblY"), k, QStringLiteral("0"))
                        .at(0, top + overTop, 450, 255 - 2 * overTop)
                        .font(kMarkFont)
                        .align(right)
                        .colors(kWhite));
    }
    for (int i = 0; i < kTimeMarks; ++i)
        t.push_back(labelAt(QStringLiteral("lblTime"), i, QStringLiteral("00:00"))
                        .at(kTimeLefts[size_t(i)], 6080, 615, 255)
                        .align(centred)
                        .colors(kWhite));
    for (int i = 0; i < kTimeMarks; ++i)
        t.push_back(labelAt(QStringLiteral("lblDate"), i, QStringLiteral("MM/DD"))
                        .at(kDateLefts[size_t(i)], 6290, 615, 255)
                        .font(kMarkFont)
                        .align(centred)
                        .colors(kWhite));
    for (int i = 0; i < kRateBands; ++i)
        t.push_back(labelAt(QStringLiteral("lblBnd"), i, rateGraphBands()[size_t(i)])
                        .at(kBandLefts[size_t(i)], 6500, i == 0 ? 495 : 375, 255)
                        .font(platform::kDesignFontPoints, true)
                        .align(centred)
                        .colors(kBandColors[size_t(i)]));
    // The button is lower than a line of the window's font: its caption
    // takes the marks' size in the narrow face, so that it shows whole.
    t.push_back(button(QStringLiteral("Command1"), kBlackCaption)
                    .at(8160, 6600, 1215, 220)
                    .font(kMarkFont)
                    .condensed()
                    .tab(0));
    t.push_back(other(QStringLiteral("SysInfo1")));
    return t;
}

// The busy pointer for as long as it lives, whichever way the work ends.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

GraphQSO::GraphQSO(logbook::MainWindow& main)
    : QDialog(main.widget())
{
    setFixedSize(platform::twipsToPixels(kGraphQsoWidth), platform::twipsToPixels(kGraphQsoHeight));
    setBackground(kBlack);
    platform::buildWindow(this, design_, QStringLiteral("GraphQSO"),
        QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"),
        graphQsoDesign());
    Label1 = design_.get<QLabel>(QStringLiteral("Label1"));
    for (size_t k = 0; k < lblY.size(); ++k)
        lblY[k] = design_.get<QLabel>(QStringLiteral("lblY_%1").arg(k));
    for (size_t i = 0; i < lblTime.size(); ++i) {
        lblTime[i] = design_.get<QLabel>(QStringLiteral("lblTime_%1").arg(i));
        lblDate[i] = design_.get<QLabel>(QStringLiteral("lblDate_%1").arg(i));
    }
    for (size_t i = 0; i < lblBnd.size(); ++i)
        lblBnd[i] = design_.get<QLabel>(QStringLiteral("lblBnd_%1").arg(i));
    Command1 = design_.get<QPushButton>(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &GraphQSO::Command1_Click);
    // A window manager frames the window after it is shown, and a window
    // then too large for the work area is drawn smaller.
    design_.afterFit([this] { followFit(); });
    Form_Load();
}

void GraphQSO::Form_Load()
{
    platform::FitToWorkArea(design_);
    DrawRateGraph();
}

QColor GraphQSO::background() const
{
    return platform::backColor(this);
}

void GraphQSO::setBackground(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    if (!canvas_.isNull())
        canvas_.fill(c);
    painted_.reset();
    update();
}

void GraphQSO::setInkColor(const QColor& c)
{
    platform::setForeColor(Label1, c);
    for (QLabel* l : lblY)
        platform::setForeColor(l, c);
    for (size_t i = 0; i < lblTime.size(); ++i) {
        platform::setForeColor(lblTime[i], c);
        platform::setForeColor(lblDate[i], c);
    }
    // The grid lines too: once switched they are no longer grey.
    for (platform::Control& control : design_.controls()) {
        if (auto* l = qobject_cast<platform::LineWidget*>(control.widget()))
            l->setColor(c);
    }
}

QImage& GraphQSO::canvasForWindow()
{
    const QSize want = canvas_.size().expandedTo(size());
    if (canvas_.size() != want) {
        QImage grown(want, QImage::Format_RGB32);
        grown.fill(background());
        if (!canvas_.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, canvas_);
        }
        canvas_ = grown;
    }
    return canvas_;
}

void GraphQSO::DrawRateGraph()
{
    const logbook::ContactLog& log = logbook::contactLog();
    if (log.QSOCount < 7) {
        platform::prompts().messageBox(
            QStringLiteral("The graph will not display with less than 7 contacts.  The graph becomes more "
                           "meaningful as several hours of contest logging are accumulated."),
            QStringLiteral("Not Enough Contacts to Graph."), platform::MsgButtons::OK);
        return;
    }
    // The strip takes the legend's colours, so legend and strip agree.
    std::array<QColor, kRateBands> bandColors;
    for (size_t i = 0; i < bandColors.size(); ++i)
        bandColors[i] = platform::foreColor(lblBnd[i]);
    const RateColumns g = rateColumns(log, bandColors, background());
    // Without a contact whose time can be read there is nothing to draw;
    // with every contact in one second, only the time marks.
    if (g.reached == RateColumns::Stage::Nothing)
        return;
    for (int i = 0; i < kTimeMarks; ++i) {
        const QDateTime mark = timeMark(g, i);
        lblTime[size_t(i)]->setText(mark.toString(QStringLiteral("HH:mm")));
        lblDate[size_t(i)]->setText(mark.toString(QStringLiteral("MM/dd")));
    }
    if (g.reached != RateColumns::Stage::Columns)
        return;
    for (int k = 0; k < kValueMarks; ++k)
        lblY[size_t(k)]->setText(valueMarkText(valueMark(g, k)));

    if (paintColumns(g)) {
        painted_ = g;
        update();
    }
}

bool GraphQSO::paintColumns(const RateColumns& g)
{
    // The frame as the window now stands, after its scaling, and drawn as
    // its lines are: smaller by the window's fit to the work area.
    const platform::FormGeometry& shown = design_.window();
    const double across = shown.fitAcross(), down = shown.fitDown();
    GraphFrame frame;
    frame.left = design_.find(QStringLiteral("Line4"))->x1() * across;
    frame.right = design_.find(QStringLiteral("Line3"))->x1() * across;
    frame.top = design_.find(QStringLiteral("Line1"))->y1() * down;
    frame.bottom = design_.find(QStringLiteral("Line2"))->y1() * down;
    frame.stripTop = design_.find(QStringLiteral("Line8"))->y1() * down;
    frame.stripBottom = design_.find(QStringLiteral("Line9"))->y1() * down;
    return paintRateColumns(canvasForWindow(), g, frame);
}

void GraphQSO::followFit()
{
    if (!painted_)
        return;
    canvas_.fill(background());
    paintColumns(*painted_);
    update();
}

void GraphQSO::Command1_Click()
{
    BusyPointer busy;
    // The caption names the background in force.
    if (Command1->text() == kBlackCaption) {
        Command1->setText(kWhiteCaption);
        setBackground(kWhite);
        setInkColor(kBlack);
    } else {
        Command1->setText(kBlackCaption);
        setBackground(kBlack);
        setInkColor(kWhite);
    }
    DrawRateGraph();
}

void GraphQSO::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background());
    if (!canvas_.isNull())
        p.drawImage(0, 0, canvas_);
}

} // namespace reports
