/*
 * A dialog with one row per function key: the key's caption, and beside it the key's message text.
 * Clicking either label of a row sends that key's message through the CW window. Each activation
 * of the dialog copies the message texts afresh from the CW settings. The layout is built in twips
 * from a design list, then scaled and centred to the screen. The dialog's key events go to the
 * main window's handlers, and its Done button minimizes it on its own.
 */
#include "keying/cw_strings_window.h"

#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/form_scaling.h"
#include "platform/keys.h"
#include "platform/screen.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

namespace keying {

namespace {

constexpr double kCwStringsWindowWidth = 4800;
constexpr double kCwStringsWindowHeight = 4800;
// Row i's top is kRowTop + kRowPitch × i: row 3 starts at 120 + 315 × 3 = 1065 twips.
constexpr double kRowTop = 120;
constexpr double kRowPitch = 315;
// The main window files the F10 message under this code.
constexpr int kF10Message = platform::key::F13;
// The fonts of a window fitted to the screen grow by at most half again.
constexpr double kLargestFontFactor = 1.5;

std::vector<platform::ControlSpec> cwStringsWindowDesign()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    for (int i = 0; i < frmCWStrings::kKeys; ++i) {
        const double top = kRowTop + kRowPitch * i;
        t.push_back(labelAt(QStringLiteral("Label1"), i, QStringLiteral("F%1").arg(i + 1))
                        .at(120, top, 480, 255)
                        .font(0, true));
        // Row 11, the F12 row, is captioned "Keyboard" here. Form_Activate fills only the first
        // kMessages rows, so this caption stays.
        t.push_back(
            labelAt(QStringLiteral("lblCWString"), i, i == 11 ? QStringLiteral("Keyboard") : QString())
                .at(660, top, 4020, 255));
    }
    t.push_back(label(QStringLiteral("Label2"), QStringLiteral("Press Ctrl W to Show this form."))
                    .at(120, 3960, 3000, 255));
    t.push_back(button(QStringLiteral("Command1"), QStringLiteral("Done")).at(3480, 3900, 1200, 375).tab(0));
    return t;
}

// Scales the window and its controls from the design screen to the whole
// screen (not the work area) and puts it in the middle of the screen.
void fitToScreen(platform::DesignedForm& form)
{
    const QSizeF screen = platform::screen().sizeTwips();
    const double wide = screen.width() / platform::kDesignWidth;
    const double high = screen.height() / platform::kDesignHeight;
    platform::FormGeometry& w = form.window();
    const double width = w.width() * wide;
    const double height = w.height() * high;
    w.setWidth(width);
    w.setHeight(height);
    w.setLeft((screen.width() - width) / 2);
    w.setTop((screen.height() - height) / 2);
    platform::ControlScaling how;
    how.kinds = platform::ControlScaling::Kinds::Any;
    how.widthFactor = wide;
    how.heightFactor = high;
    // Controls scale with the screen, but fonts grow by at most 1.5. On a screen twice the design
    // width, positions double and fonts grow by 1.5.
    how.fontFactor = std::min(wide, kLargestFontFactor);
    how.order
        = {platform::ControlProperty::Left, platform::ControlProperty::Width, platform::ControlProperty::Top,
            platform::ControlProperty::Height, platform::ControlProperty::FontSize};
    // A control whose property cannot be set is passed over, and the rest are still scaled.
    how.passOverFailures = true;
    platform::scaleControls(form, how);
}

} // namespace

void frmCWStrings::showMinimizedAlone()
{
    // winId() creates the native window, so that windowHandle() returns one. Clearing its
    // transient parent lets the dialog minimize as a window of its own.
    winId();
    if (QWindow* native = windowHandle())
        native->setTransientParent(nullptr);
    showMinimized();
}

frmCWStrings::frmCWStrings(logbook::MainWindow& main)
    : QDialog(main.widget())
    , main_(main)
{
    resize(platform::twipsToPixels(kCwStringsWindowWidth), platform::twipsToPixels(kCwStringsWindowHeight));
    platform::buildWindow(
        this, design_, QStringLiteral("frmCWStrings"), QStringLiteral("CW Strings"), cwStringsWindowDesign());
    for (int i = 0; i < kKeys; ++i) {
        Label1(i)->installEventFilter(this);
        lblCWString(i)->installEventFilter(this);
    }
    connect(design_.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
        [this] { showMinimizedAlone(); });

    auto* preview = new platform::KeyPreview(this);
    // The key handlers hold the main window by reference, so the main window must outlive this
    // dialog.
    preview->setFormKeyDown([&main](int& code, int shift) { main.Form_KeyDown(code, shift); });
    preview->setFormKeyPress([&main](int& ascii) { main.Form_KeyPress(ascii); });
    preview->setFormKeyUp([&main](int& code, int shift) { main.Form_KeyUp(code, shift); });

    fitToScreen(design_);
}

QLabel* frmCWStrings::Label1(int index) const
{
    // get() is not const, hence the cast. Each label is found by its design name with the row
    // index appended.
    return const_cast<platform::DesignedForm&>(design_).get<QLabel>(QStringLiteral("Label1_%1").arg(index));
}

QLabel* frmCWStrings::lblCWString(int index) const
{
    return const_cast<platform::DesignedForm&>(design_).get<QLabel>(
        QStringLiteral("lblCWString_%1").arg(index));
}

void frmCWStrings::labelClicked(int index)
{
    // With no keying interface chosen, a click sends nothing.
    if (cwSendState().KeyingType == kKeyingNone)
        return;
    int key = platform::key::F1 + index;
    // The F12 row is the keyboard row and has no message to send.
    if (key == platform::key::F12)
        return;
    // Row 9 gives F10, which the CW window's key mapping expects under the main window's code.
    if (key == platform::key::F10)
        key = kF10Message;
    if (auto* cw = main_.loadWindowAs<CWFrm>(QStringLiteral("CWFrm")))
        cw->FKeyCW(key);
}

void frmCWStrings::Form_Activate()
{
    auto* cw = main_.loadWindowAs<CWFrm>(QStringLiteral("CWFrm"));
    if (!cw)
        return;
    for (int i = 0; i < CWSettings::kMessages; ++i)
        lblCWString(i)->setText(cw->settings().MessageText(i));
}

bool frmCWStrings::event(QEvent* e)
{
    // The texts are refreshed on every activation, so edits made in the settings show the next
    // time the dialog comes up.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

bool frmCWStrings::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (int i = 0; i < kKeys; ++i) {
            if (watched == Label1(i) || watched == lblCWString(i)) {
                labelClicked(i);
                // A left press on a row's label is consumed here, so the label itself never sees
                // it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace keying
