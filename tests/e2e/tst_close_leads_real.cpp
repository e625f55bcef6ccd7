// Where the keyboard goes as a window or a menu closes (platform/close_leads),
// with real windows on a real X server, with no window manager and under
// openbox, the keys typed by the operator's hands (xdotool). What only a
// real server shows: a menu takes the keys without taking the keyboard from
// its window, a window that goes leaves the server's focus nowhere, and of
// two requests for the keyboard the later one wins. The windows are opened
// in a process of this program's own on the test's X server.

#include "platform/close_leads.h"
#include "platform/keys.h"
#include "platform/showing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// Last: the X library's names would clash with Qt's.
#include "e2e/run_on_display.h"

using e2e::onTestDisplay;
using e2e::waitUntil;

namespace {

// What the operator does, each played by a run of its own on the test's
// display, which finds its case set as a name of its own.
const struct {
    const char* name;
    const char* row;
} kCases[] = {
    {"QUENDA_CLOSE_MENU", "a box's menu, Esc"},
    {"QUENDA_CLOSE_LIST", "a list, an entry chosen"},
    {"QUENDA_CLOSE_UNDER_MENU", "a dialog closes by itself under its box's menu"},
    {"QUENDA_CLOSE_NOTHING_BENEATH", "a window of no parent closes a dialog too"},
    {"QUENDA_CLOSE_BRINGS_BESIDE", "an access key behind a close brings a window to the front"},
};

bool playing(const char* name)
{
    return qEnvironmentVariableIsSet(name);
}

// The window the server gives the keyboard to.
Window inputFocus()
{
    return e2e::inputFocus(qEnvironmentVariable("DISPLAY"));
}

// The program and the server both have `w` as the window with the keyboard.
bool hasTheKeyboard(QWidget* w)
{
    return QApplication::activeWindow() == w && inputFocus() == Window(w->winId());
}

// A dialog whose default button, OK, closes it: Enter closes it.
std::unique_ptr<QDialog> closingDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(parent);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    ok->setDefault(true);
    (new QVBoxLayout(dialog.get()))->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    return dialog;
}

// A dialog with a text box, titled `title`.
QLineEdit* dialogWithBox(QDialog& dialog, const QString& title)
{
    dialog.setWindowTitle(title);
    auto* box = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(box);
    return box;
}

} // namespace

class TestCloseLeadsReal : public QObject {
    Q_OBJECT
private slots:
    void closes_data();
    void closes();

    // The run on the test's display.
    void play();
};

void TestCloseLeadsReal::closes_data()
{
    QTest::addColumn<QString>("played");
    QTest::addColumn<bool>("windowManager");
    for (const auto& c : kCases) {
        for (const bool windowManager : {false, true})
            QTest::addRow("%s, %s", c.row, windowManager ? "under openbox" : "no window manager")
                << QString::fromLatin1(c.name) << windowManager;
    }
}

void TestCloseLeadsReal::closes()
{
    if (onTestDisplay())
        QSKIP("the run on the test's display");
    QFETCH(QString, played);
    QFETCH(bool, windowManager);
    e2e::XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    const QString failure = e2e::runOnDisplay(x.display(), "play", {played});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestCloseLeadsReal::play()
{
    if (!onTestDisplay())
        QSKIP("runs on the test's own display only");
    const e2e::Operator op(qEnvironmentVariable("DISPLAY"));
    // The pointer away from every window: where the server's focus goes
    // nowhere, it would give the keys to the window under it.
    QVERIFY(op.run({QStringLiteral("mousemove"), QStringLiteral("1000"), QStringLiteral("700")}));

    // The window the operator works in: its return rule puts the focus in
    // `first`, as the main window's puts it in its entry row.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Window"));
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* choices = new QComboBox(&window);
    choices->addItems({QStringLiteral("20"), QStringLiteral("40")});
    auto* apply = new QPushButton(QStringLiteral("&Apply"), &window);
    // Pressed by its access key, it leaves the focus where it was.
    apply->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : std::initializer_list<QWidget*> {first, second, choices, apply})
        layout->addWidget(w);
    new platform::KeyPreview(&window);
    platform::setReturnFocus(&window, [first] { first->setFocus(); });
    window.resize(300, 200);
    window.show();
    platform::takeKeyboard(&window);
    QVERIFY(waitUntil([&] { return hasTheKeyboard(&window); }, e2e::kFocusWaitMs));
    first->setFocus();
    const auto typed = [&] { return QStringList {first->text(), second->text()}.join('|'); };

    if (playing("QUENDA_CLOSE_MENU")) {
        // The menu of the box he types in, left with Esc: he types on in
        // that box, not where a window's close would put the focus.
        second->setFocus();
        QVERIFY(op.keys({QStringLiteral("Menu")}));
        QVERIFY(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, e2e::kWindowWaitMs));
        QVERIFY(op.keys({QStringLiteral("Escape")}));
        QVERIFY(op.type(QStringLiteral("k1a")));
        waitUntil([&] { return typed() == QStringLiteral("|k1a"); }, e2e::kLogWaitMs);
        QCOMPARE(typed(), QStringLiteral("|k1a"));
    } else if (playing("QUENDA_CLOSE_LIST")) {
        // A list opened from its box and an entry chosen: the focus stays in
        // the box.
        choices->setFocus();
        QVERIFY(op.keys({QStringLiteral("alt+Down")}));
        QVERIFY(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, e2e::kWindowWaitMs));
        QVERIFY(op.keys({QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY(waitUntil([&] { return !QApplication::activePopupWidget() && choices->currentIndex() == 1; },
            e2e::kWindowWaitMs));
        QCOMPARE(QApplication::focusWidget(), choices);
    } else if (playing("QUENDA_CLOSE_UNDER_MENU")) {
        // A dialog he types in closes by itself while its box's menu is
        // open: the window beneath takes the keyboard at once, and his keys
        // reach it once he has left the menu.
        QDialog closing(&window);
        QLineEdit* box = dialogWithBox(closing, QStringLiteral("Closing"));
        closing.show();
        platform::takeKeyboard(&closing);
        QVERIFY(waitUntil([&] { return hasTheKeyboard(&closing); }, e2e::kFocusWaitMs));
        box->setFocus();
        QVERIFY(op.keys({QStringLiteral("Menu")}));
        QVERIFY(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, e2e::kWindowWaitMs));
        closing.hide();
        // Until the keyboard has a place again: where the program has none
        // for it, it closes the menu by itself once the server has told it.
        QVERIFY(waitUntil(
            [&] {
                return inputFocus() != Window(closing.winId())
                    && (QGuiApplication::focusWindow() == window.windowHandle()
                        || !QApplication::activePopupWidget());
            },
            e2e::kFocusWaitMs));
        QVERIFY(op.keys({QStringLiteral("Escape")}));
        QVERIFY(waitUntil([] { return !QApplication::activePopupWidget(); }, e2e::kWindowWaitMs));
        QVERIFY(op.type(QStringLiteral("k1a")));
        waitUntil([&] { return typed() == QStringLiteral("k1a|"); }, e2e::kLogWaitMs);
        QCOMPARE(typed(), QStringLiteral("k1a|"));
    } else if (playing("QUENDA_CLOSE_NOTHING_BENEATH")) {
        // A window of no parent has the keyboard; its OK closes it and a
        // dialog over the window. Nothing is beneath the first; the second
        // leads to the window. Under a window manager the program only asks
        // it for the keyboard: until it has given it, the server hands the
        // keys to no window of the program (to the window under the pointer,
        // or to none). He types once the window shows it has the keyboard.
        QDialog over(&window);
        over.setWindowTitle(QStringLiteral("Over"));
        over.show();
        const std::unique_ptr<QDialog> closing = closingDialog(nullptr);
        connect(closing.get(), &QDialog::accepted, &over, &QDialog::hide);
        closing->show();
        platform::takeKeyboard(closing.get());
        QVERIFY(waitUntil([&] { return hasTheKeyboard(closing.get()); }, e2e::kFocusWaitMs));
        QVERIFY(op.keys({QStringLiteral("Return")}));
        QVERIFY(waitUntil([&] { return !over.isVisible(); }, e2e::kWindowWaitMs));
        QVERIFY2(waitUntil([&] { return hasTheKeyboard(&window); }, e2e::kFocusWaitMs),
            "the window beneath the dialog has not the keyboard");
        QVERIFY(op.type(QStringLiteral("k1a")));
        waitUntil([&] { return typed() == QStringLiteral("k1a|"); }, e2e::kLogWaitMs);
        QCOMPARE(typed(), QStringLiteral("k1a|"));
    } else if (playing("QUENDA_CLOSE_BRINGS_BESIDE")) {
        // Enter closes a dialog, and Alt+A, typed behind it while the
        // program was busy, brings a window beside to the front: that window
        // keeps the keyboard, also past the Alt key's release, which
        // follows the close too.
        QDialog beside(&window);
        QLineEdit* besideBox = dialogWithBox(beside, QStringLiteral("Beside"));
        beside.move(400, 300);
        beside.show();
        connect(apply, &QPushButton::clicked, &beside, [&beside] { platform::showRestored(&beside); });
        const std::unique_ptr<QDialog> closing = closingDialog(&window);
        closing->show();
        platform::takeKeyboard(closing.get());
        QVERIFY(waitUntil([&] { return hasTheKeyboard(closing.get()); }, e2e::kFocusWaitMs));
        // The run waits for xdotool: the keys wait for it together.
        QVERIFY(op.keys({QStringLiteral("Return"), QStringLiteral("alt+a")}));
        QVERIFY(waitUntil([&] { return !closing->isVisible(); }, e2e::kWindowWaitMs));
        QVERIFY2(waitUntil([&] { return hasTheKeyboard(&beside); }, e2e::kFocusWaitMs),
            "the window brought to the front has not the keyboard");
        QVERIFY(op.type(QStringLiteral("k1a")));
        waitUntil([&] { return besideBox->text() == QStringLiteral("k1a"); }, e2e::kLogWaitMs);
        QCOMPARE(besideBox->text(), QStringLiteral("k1a"));
        QCOMPARE(typed(), QStringLiteral("|"));
    } else {
        QFAIL("no case to play");
    }
}

QTEST_MAIN(TestCloseLeadsReal)
#include "tst_close_leads_real.moc"
