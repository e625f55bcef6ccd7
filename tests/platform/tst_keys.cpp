// The window-wide key preview, driven by real key presses routed through a
// real window.

#include "platform/close_leads.h"
#include "platform/keys.h"
#include "platform/prompts.h"
#include "platform/setting_boxes.h"
#include "support/key_typing.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

// What opens as the dialogs close.
enum class Follows { Nothing, ModalBox, PlainWindow, Notice, Minimized, Tip };
Q_DECLARE_METATYPE(Follows)

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handlersRunInOrder();
    void swallowedCharacterNeverReachesTheField();
    void replacedCharacterIsInserted();
    void keyDownStopsAFunctionKey();
    void aWindowMadeByAKeySeesItOnce();
    void aKeyWhoseHandlerTakesTheFocusRunsOnce_data();
    void aKeyWhoseHandlerTakesTheFocusRunsOnce();
    void replacedCharacterInAMultiLineBox();
    void classicCodes_data();
    void classicCodes();
    void focusHandlersRunInsideSetFocus();
    void aSentTabComesBeforeTheKeysWaiting();
    void keysForAClosedWindowGoToTheWindowBeneath_data();
    void keysForAClosedWindowGoToTheWindowBeneath();
    void keysTypedBehindABoxsAnswerReachTheWindowBeneath_data();
    void keysTypedBehindABoxsAnswerReachTheWindowBeneath();
    void aWindowClosingWithoutTheKeyboardLeavesIt();
    void keysTypedBehindACloseThatLeadsNowhereAreDropped_data();
    void keysTypedBehindACloseThatLeadsNowhereAreDropped();
    void aBoxAnswersOnlyItsLettersAlone_data();
    void aBoxAnswersOnlyItsLettersAlone();
    void aRefusedBoxHasTheKeysBackAfterOK_data();
    void aRefusedBoxHasTheKeysBackAfterOK();
    void keysHeldWithAltOrMetaTypeNothing_data();
    void keysHeldWithAltOrMetaTypeNothing();
    void accessKeysAndCtrlCommandsStillWork_data();
    void accessKeysAndCtrlCommandsStillWork();
    void anAccessKeyActsAsItIsPressed_data();
    void anAccessKeyActsAsItIsPressed();
    void aHeldAccessKeyActsOnceOtherKeysRepeat_data();
    void aHeldAccessKeyActsOnceOtherKeysRepeat();

private:
    // A dialog with one text box and an "&Apply" button, and no key preview
    // of its own; shown and active, with the box focused.
    QLineEdit* openPlainDialog();

    QWidget* window = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    platform::KeyPreview* preview = nullptr;
    QStringList focusCalls;
};

void TestKeys::init()
{
    window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    first = new QLineEdit(window);
    second = new QLineEdit(window);
    layout->addWidget(first);
    layout->addWidget(second);
    preview = new platform::KeyPreview(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    first->setFocus();
}

void TestKeys::cleanup()
{
    delete window;
    window = nullptr;
}

void TestKeys::handlersRunInOrder()
{
    QStringList calls;
    preview->setFormKeyDown([&](int& code, int) { calls << QString("formDown %1").arg(code); });
    preview->setKeyDown(first, [&](int& code, int) { calls << QString("fieldDown %1").arg(code); });
    preview->setFormKeyPress([&](int& ascii) { calls << QString("formPress %1").arg(ascii); });
    preview->setKeyPress(first, [&](int& ascii) { calls << QString("fieldPress %1").arg(ascii); });
    QTest::keyClick(window->windowHandle(), 'a');
    QCOMPARE(calls, (QStringList {"formDown 65", "fieldDown 65", "formPress 97", "fieldPress 97"}));
    QCOMPARE(first->text(), QString("a"));
}

void TestKeys::swallowedCharacterNeverReachesTheField()
{
    bool fieldSaw = false;
    preview->setFormKeyPress([](int& ascii) {
        if (ascii == 'x')
            ascii = 0;
    });
    preview->setKeyPress(first, [&](int&) { fieldSaw = true; });
    for (char c : QByteArray("axb"))
        QTest::keyClick(window->windowHandle(), c);
    QCOMPARE(first->text(), QString("ab"));
    QVERIFY(fieldSaw); // for a and b only
}

void TestKeys::replacedCharacterIsInserted()
{
    preview->setKeyPress(first, [](int& ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    for (char c : QByteArray("k1abc"))
        QTest::keyClick(window->windowHandle(), c);
    QCOMPARE(first->text(), QString("K1ABC"));

    // A handler that moves the focus still has its character inserted where
    // the key was typed.
    preview->setKeyPress(first, [this](int& ascii) {
        if (ascii == '9')
            second->setFocus();
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_9);
    QCOMPARE(first->text(), QString("K1ABC9"));
    QCOMPARE(QApplication::focusWidget(), second);
}

void TestKeys::aWindowMadeByAKeySeesItOnce()
{
    // F1 loads a window with a preview of its own, as a function key loads
    // the keyer window; the key is still handled once.
    int calls = 0;
    std::unique_ptr<QWidget> made;
    preview->setFormKeyDown([&](int& code, int) {
        if (code != platform::key::F1)
            return;
        ++calls;
        if (!made) {
            made = std::make_unique<QWidget>();
            new platform::KeyPreview(made.get());
        }
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    QCOMPARE(calls, 1);
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    QCOMPARE(calls, 2);
}

void TestKeys::aKeyWhoseHandlerTakesTheFocusRunsOnce_data()
{
    QTest::addColumn<bool>("releasedMeanwhile");
    QTest::newRow("a box") << false;
    // A window the handler waits in (a map that a click closes) takes the
    // key's release while the press is still being handled.
    QTest::newRow("its release taken meanwhile") << true;
}

void TestKeys::aKeyWhoseHandlerTakesTheFocusRunsOnce()
{
    // F1 with a keying port that cannot be opened shows a box and the CW
    // settings window; when they close, no control may have the focus. The
    // key, passed on to the field's parents as Qt does with a key nobody
    // took, must not run the window's handlers a second time.
    QFETCH(bool, releasedMeanwhile);
    int calls = 0;
    preview->setFormKeyDown([&](int& code, int) {
        if (code != platform::key::F1)
            return;
        ++calls;
        if (releasedMeanwhile)
            QTest::keyRelease(window->windowHandle(), Qt::Key_F1);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    QCOMPARE(calls, 1);
    QCOMPARE(QApplication::focusWidget(), nullptr);

    // The next key, typed with no control focused, reaches the window's
    // handlers as usual.
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    QCOMPARE(calls, 2);
    first->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    QCOMPARE(calls, 3);
    // And typing into a field is untouched.
    first->setFocus();
    for (char c : QByteArray("k1abc"))
        QTest::keyClick(window->windowHandle(), c);
    QCOMPARE(first->text(), QString("k1abc"));
}

void TestKeys::replacedCharacterInAMultiLineBox()
{
    auto* box = new QPlainTextEdit(window);
    window->layout()->addWidget(box);
    box->show();
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    preview->setKeyPress(box, [](int& ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    for (char c : QByteArray("cq de"))
        QTest::keyClick(window->windowHandle(), c);
    QCOMPARE(box->toPlainText(), QString("CQ DE"));
}

void TestKeys::keyDownStopsAFunctionKey()
{
    first->setText("abc");
    first->setCursorPosition(3);
    int seen = 0;
    preview->setFormKeyDown([&](int& code, int) {
        seen = code;
        if (code == platform::key::Left || code == platform::key::F1)
            code = 0;
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_Left);
    QCOMPARE(first->cursorPosition(), 3);
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    QCOMPARE(seen, platform::key::F1);
    QTest::keyClick(window->windowHandle(), Qt::Key_Home);
    QCOMPARE(first->cursorPosition(), 0);
}

void TestKeys::classicCodes_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("ascii");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 13 << 13;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 27 << 27;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8 << 8;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 32 << 32;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 123 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 38 << 0;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << 86 << 22;
}

void TestKeys::classicCodes()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, ascii);
    QCOMPARE(platform::classicKeyCode(qtKey), code);
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(platform::keyAscii(&e), ascii);
}

void TestKeys::focusHandlersRunInsideSetFocus()
{
    // Kept in the fixture: the handlers also run while the window closes.
    QStringList& calls = focusCalls;
    platform::onFocus(
        first, [&] { calls << "first got"; }, [&] { calls << "first lost"; });
    platform::onFocus(second, [&] { calls << "second got"; });
    second->setFocus();
    QCOMPARE(calls, (QStringList {"first lost", "second got"}));
}

void TestKeys::aSentTabComesBeforeTheKeysWaiting()
{
    // Keys typed while the program was busy wait in the queue; a Tab that a
    // handler sends meanwhile moves on at once, with the focus rules of the
    // fields it passes, and the keys follow it.
    QStringList& calls = focusCalls;
    calls.clear();
    platform::onFocus(
        first, [&] { calls << "first got"; }, [&] { calls << "first lost"; });
    platform::onFocus(second, [&] { calls << "second got"; });
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(
            window->windowHandle(), new QKeyEvent(type, Qt::Key_X, Qt::NoModifier, "x"));
    platform::sendTab(window);
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(calls, (QStringList {"first lost", "second got"}));
    QCoreApplication::processEvents();
    QCOMPARE(second->text(), QString("x"));
    QCOMPARE(first->text(), QString());
}

void TestKeys::keysForAClosedWindowGoToTheWindowBeneath_data()
{
    QTest::addColumn<int>("dialogs"); // open over the window, each over the one before
    QTest::addColumn<int>("closing"); // of them, from the top
    QTest::addColumn<Follows>("follows");
    // The window that takes the keys: 0 the window, n the n-th dialog, -1
    // the one that opens as they close.
    QTest::addColumn<int>("beneath");
    QTest::newRow("a dialog over the window") << 1 << 1 << Follows::Nothing << 0;
    QTest::newRow("the top one of two dialogs") << 2 << 1 << Follows::Nothing << 1;
    QTest::newRow("both dialogs") << 2 << 2 << Follows::Nothing << 0;
    // The window beneath, which the box blocks, takes neither the keys nor
    // the keyboard from the box.
    QTest::newRow("a modal box opens") << 1 << 1 << Follows::ModalBox << -1;
    // A menu's item that opens a window: the keys typed into the menu
    // behind the item go to the window it opened.
    QTest::newRow("a plain window opens") << 1 << 1 << Follows::PlainWindow << -1;
    // Neither a notice, which never takes the keyboard, nor a window that
    // opens minimized takes it from the window beneath.
    QTest::newRow("a notice opens") << 1 << 1 << Follows::Notice << 0;
    QTest::newRow("a window opens minimized") << 1 << 1 << Follows::Minimized << 0;
    // Nor a tip over a control, which is no window to type into.
    QTest::newRow("a tip opens") << 1 << 1 << Follows::Tip << 0;
}

void TestKeys::keysForAClosedWindowGoToTheWindowBeneath()
{
    QFETCH(int, dialogs);
    QFETCH(int, closing);
    QFETCH(Follows, follows);
    QFETCH(int, beneath);
    // The window's own key handling runs for the keys it takes.
    preview->setKeyPress(first, [](int& ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    QList<QWidget*> windows {window};
    QList<QLineEdit*> boxes {first};
    for (int i = 0; i < dialogs; ++i) {
        auto* dialog = new QDialog(windows.last());
        auto* box = new QLineEdit(dialog);
        (new QVBoxLayout(dialog))->addWidget(box);
        QVERIFY(testing::showWithFocusIn(dialog, box));
        windows << dialog;
        boxes << box;
    }
    auto* following = new QDialog(window, follows == Follows::Tip ? Qt::ToolTip : Qt::WindowFlags());
    if (follows == Follows::ModalBox)
        following->setWindowModality(Qt::ApplicationModal);
    if (follows == Follows::Notice)
        following->setAttribute(Qt::WA_ShowWithoutActivating);
    if (follows == Follows::Minimized)
        following->setWindowState(Qt::WindowMinimized);
    auto* followingBox = new QLineEdit(following);
    (new QVBoxLayout(following))->addWidget(followingBox);

    // The dialogs close, and the keys typed hard on what closed them wait in
    // the queue: the window system addressed them to the top dialog, which
    // had the keyboard as they were typed.
    QMetaObject::invokeMethod(
        window,
        [&] {
            for (int i = 0; i < closing; ++i)
                windows[windows.size() - 1 - i]->hide();
            if (follows != Follows::Nothing)
                following->show();
        },
        Qt::QueuedConnection);
    QWindow* top = windows.last()->windowHandle();
    testing::typeAhead(top, "k1a");

    for (int i = 0; i < boxes.size(); ++i) {
        const QString expected = i != beneath ? QString() : i == 0 ? QString("K1A") : QString("k1a");
        QVERIFY2(boxes[i]->text() == expected,
            qPrintable(QString("box %1 holds \"%2\"").arg(i).arg(boxes[i]->text())));
    }
    QCOMPARE(followingBox->text(), beneath < 0 ? QString("k1a") : QString());
    // The offscreen platform activates every window it shows, these too:
    // where the keys went is what tells.
    if (follows == Follows::Notice || follows == Follows::Minimized || follows == Follows::Tip)
        return;
    QCOMPARE(QApplication::activeWindow(), beneath < 0 ? following : windows[beneath]);
    // The keys typed once the program has taken the close in go there too.
    testing::typeKeys(QApplication::activeWindow()->windowHandle(), "bc");
    if (beneath < 0)
        QCOMPARE(followingBox->text(), QString("k1abc"));
}

void TestKeys::keysTypedBehindABoxsAnswerReachTheWindowBeneath_data()
{
    // The code that asks names a box for the box's close.
    QTest::addColumn<bool>("named");
    // The named box hidden while the box is up.
    QTest::addColumn<bool>("hidden");
    // Where the keys go: the named box, else where the window's return rule
    // puts the focus.
    QTest::addColumn<bool>("intoNamed");
    QTest::newRow("no box named") << false << false << false;
    QTest::newRow("a box named") << true << false << true;
    // A hidden box takes no focus: the close leads as if none were named.
    QTest::newRow("a box named, hidden meanwhile") << true << true << false;
}

void TestKeys::keysTypedBehindABoxsAnswerReachTheWindowBeneath()
{
    QFETCH(bool, named);
    QFETCH(bool, hidden);
    QFETCH(bool, intoNamed);
    // The window's return rule puts the focus in `first`, as the main
    // window's puts it in its entry row; the operator was in `second`.
    platform::setReturnFocus(window, [this] { first->setFocus(); });
    auto* third = new QLineEdit(window);
    window->layout()->addWidget(third);
    second->setFocus();
    QVERIFY(second->hasFocus());
    // N answers "Are you sure?" No; the exchange typed hard on it waits with
    // it, addressed to the box.
    for (QLineEdit* box : {first, second, third}) {
        preview->setKeyPress(box, [](int& ascii) {
            if (ascii >= 'a' && ascii <= 'z')
                ascii -= 32;
        });
    }
    std::optional<platform::CloseLeadsTo> back;
    if (named)
        back.emplace(third);
    bool stayedUp = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }))
            return;
        if (hidden)
            third->hide();
        testing::typeAhead(box->windowHandle(), "nk1a");
        stayedUp = box->isVisible();
        if (stayedUp)
            box->reject();
    });
    const platform::MsgResult answer = platform::prompts().messageBox(
        "Are you sure?", "Are you sure?", platform::MsgButtons::YesNo, platform::MsgIcon::None);
    QVERIFY(!stayedUp);
    QCOMPARE(answer, platform::MsgResult::No);
    const auto typed = [&] { return QStringList {first->text(), second->text(), third->text()}.join('|'); };
    QCOMPARE(typed(), intoNamed ? QString("||K1A") : QString("K1A||"));
    // And what he types once the program has taken the answer in.
    testing::typeKeys(window->windowHandle(), "bc");
    QCOMPARE(typed(), intoNamed ? QString("||K1ABC") : QString("K1ABC||"));
}

// A window the operator is not in (one shown beside his) closes: the
// keyboard stays where he types.
void TestKeys::aWindowClosingWithoutTheKeyboardLeavesIt()
{
    auto* dialog = new QDialog(window);
    auto* box = new QLineEdit(dialog);
    (new QVBoxLayout(dialog))->addWidget(box);
    auto* beside = new QDialog(window);
    beside->show();
    QVERIFY(testing::showWithFocusIn(dialog, box));
    beside->hide();
    QCOMPARE(QApplication::activeWindow(), dialog);
    testing::typeKeys(QApplication::activeWindow()->windowHandle(), "k1a");
    QCOMPARE(box->text(), QString("k1a"));
    QCOMPARE(first->text(), QString());
}

void TestKeys::keysTypedBehindACloseThatLeadsNowhereAreDropped_data()
{
    // Done pressed by Space, else run by Enter in the box.
    QTest::addColumn<bool>("spaceOnDone");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Enter in the box") << false << "{Enter}k1a";
    QTest::newRow("Space on Done, Space again") << true << "  k1a";
}

// The first window of a start, opened before the window it belongs to is
// shown: its Done leads nowhere. The keys typed hard on Done are dropped:
// none reaches the window that closed (its box, its Done again), nor a
// window of the program that it does not belong to.
void TestKeys::keysTypedBehindACloseThatLeadsNowhereAreDropped()
{
    QFETCH(bool, spaceOnDone);
    QFETCH(QString, typed);
    QWidget notShownYet;
    QDialog dialog(&notShownYet);
    auto* box = new QLineEdit(QStringLiteral("W1AW"), &dialog);
    auto* done = new QPushButton(QStringLiteral("&Done"), &dialog);
    done->setAutoDefault(false);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(done);
    int presses = 0;
    connect(done, &QPushButton::clicked, &dialog, [&] {
        ++presses;
        dialog.accept();
    });
    auto* keys = new platform::KeyPreview(&dialog);
    keys->setKeyPress(box, [done](int& key) {
        if (key == platform::key::Return) {
            key = 0;
            done->click();
        }
    });
    bool typedAhead = false;
    QTimer::singleShot(0, this, [&] {
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }))
            return;
        if (spaceOnDone)
            done->setFocus();
        else
            box->setFocus();
        testing::typeAhead(dialog.windowHandle(), typed);
        typedAhead = true;
        if (dialog.isVisible())
            dialog.reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(typedAhead);
    QCOMPARE(presses, 1);
    QCOMPARE(box->text(), QStringLiteral("W1AW"));
    QCOMPARE(first->text() + second->text(), QString());
}

void TestKeys::aBoxAnswersOnlyItsLettersAlone_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // What the key answers; -1 when the box stays up.
    QTest::addColumn<int>("answer");
    const int none = -1;
    QTest::newRow("Y") << int(Qt::Key_Y) << 0 << int(platform::MsgResult::Yes);
    QTest::newRow("N") << int(Qt::Key_N) << 0 << int(platform::MsgResult::No);
    QTest::newRow("Shift+Y") << int(Qt::Key_Y) << int(Qt::ShiftModifier) << int(platform::MsgResult::Yes);
    // A command held with Ctrl, Alt or Meta is no answer: only a button's
    // access key (Alt with its letter alone) is.
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << none;
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << none;
    QTest::newRow("Alt+Shift+Y") << int(Qt::Key_Y) << int(Qt::AltModifier | Qt::ShiftModifier) << none;
    QTest::newRow("Meta+Y") << int(Qt::Key_Y) << int(Qt::MetaModifier) << none;
    QTest::newRow("Ctrl+Alt+N") << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::AltModifier) << none;
}

void TestKeys::aBoxAnswersOnlyItsLettersAlone()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    bool stayedUp = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }))
            return;
        QTest::keyClick(box->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        stayedUp = box->isVisible();
        if (stayedUp)
            box->done(QMessageBox::Cancel);
    });
    const platform::MsgResult got = platform::prompts().messageBox(
        "Are you sure?", "Are you sure?", platform::MsgButtons::YesNo, platform::MsgIcon::None);
    QCOMPARE(stayedUp, answer < 0);
    if (!stayedUp)
        QCOMPARE(int(got), answer);
}

void TestKeys::aRefusedBoxHasTheKeysBackAfterOK_data()
{
    // Keys typed hard on the OK that closes the refusal, while the program
    // was busy.
    QTest::addColumn<QString>("behind");
    QTest::addColumn<QString>("expected"); // in the refused box
    QTest::newRow("OK alone") << ""
                              << "7";
    QTest::newRow("the value typed again behind OK") << "42"
                                                     << "42";
}

void TestKeys::aRefusedBoxHasTheKeysBackAfterOK()
{
    QFETCH(QString, behind);
    QFETCH(QString, expected);
    // `first` takes a whole number; `second` and a Done button follow it.
    auto* done = new QPushButton("Done", window);
    window->layout()->addWidget(done);
    first->setText("7");
    platform::SettingBoxes boxes(window);
    boxes.watch(first, [](const QString& text) -> std::optional<QString> {
        bool number = false;
        text.toInt(&number);
        return number ? std::nullopt : std::optional<QString>("First must be a whole number.");
    });
    first->setFocus();
    QVERIFY(first->hasFocus());
    testing::typeKeys(window->windowHandle(), "{End}x");
    bool refused = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }))
            return;
        refused = box->windowTitle() == "Invalid setting.";
        testing::typeAhead(box->windowHandle(), "{Enter}" + behind);
        if (box->isVisible())
            box->reject();
    });
    // Leaving the box refuses what was typed into it.
    testing::typeKeys(window->windowHandle(), "{Tab}");
    QVERIFY(refused);
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(first->text(), expected);
    QCOMPARE(second->text(), QString());
    if (behind.isEmpty())
        QCOMPARE(first->selectedText(), expected);
    // What the operator types now goes into the box too.
    testing::typeKeys(window->windowHandle(), "5");
    QCOMPARE(first->text(), behind.isEmpty() ? QString("5") : expected + "5");
}

QLineEdit* TestKeys::openPlainDialog()
{
    auto* dialog = new QDialog(window);
    auto* layout = new QVBoxLayout(dialog);
    auto* box = new QLineEdit(dialog);
    layout->addWidget(box);
    layout->addWidget(new QPushButton("&Apply", dialog));
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        return nullptr;
    box->setFocus();
    return QTest::qWaitFor([box] { return box->hasFocus(); }) ? box : nullptr;
}

void TestKeys::keysHeldWithAltOrMetaTypeNothing_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt, field of a window with a preview") << false << int(Qt::AltModifier);
    QTest::newRow("Alt+Shift, field of a window with a preview")
        << false << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("Meta, field of a window with a preview") << false << int(Qt::MetaModifier);
    QTest::newRow("Alt, text box of a dialog without one") << true << int(Qt::AltModifier);
    QTest::newRow("Meta, text box of a dialog without one") << true << int(Qt::MetaModifier);
}

void TestKeys::keysHeldWithAltOrMetaTypeNothing()
{
    QFETCH(bool, inDialog);
    QFETCH(int, modifiers);
    QStringList downs, presses;
    preview->setFormKeyDown([&](int& code, int shift) {
        if (code != platform::key::Menu && code != platform::key::Shift)
            downs << QString("%1 %2").arg(code).arg(shift);
    });
    preview->setKeyPress(first, [&](int& ascii) { presses << QString::number(ascii); });
    QLineEdit* box = inDialog ? openPlainDialog() : first;
    QVERIFY(box);
    QWindow* target = box->window()->windowHandle();

    // Z, K and 5 are no access key here; the a typed after them is taken.
    for (Qt::Key k : {Qt::Key_Z, Qt::Key_K, Qt::Key_5})
        QTest::keyClick(target, k, Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(target, Qt::Key_A);

    QCOMPARE(box->text(), QString("a"));
    if (inDialog)
        return;
    // The window's own handlers still see each key; the field's handler gets
    // no character for them.
    const int shift = platform::classicShift(modifiers);
    QCOMPARE(downs,
        (QStringList {
            QString("90 %1").arg(shift), QString("75 %1").arg(shift), QString("53 %1").arg(shift), "65 0"}));
    QCOMPARE(presses, QStringList {"97"});
}

void TestKeys::accessKeysAndCtrlCommandsStillWork_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("window with a preview") << false;
    QTest::newRow("dialog without one") << true;
}

void TestKeys::accessKeysAndCtrlCommandsStillWork()
{
    QFETCH(bool, inDialog);
    if (!inDialog)
        window->layout()->addWidget(new QPushButton("&Apply", window));
    QLineEdit* box = inDialog ? openPlainDialog() : first;
    QVERIFY(box);
    QWindow* target = box->window()->windowHandle();
    auto* apply = box->window()->findChild<QPushButton*>();
    QSignalSpy clicked(apply, &QPushButton::clicked);

    QTest::keyClick(target, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(clicked.count(), 1);
    // And once only: Qt's own click of an access key comes after 100 ms.
    QTest::qWait(300);
    QCOMPARE(clicked.count(), 1);

    box->setFocus();
    box->setText("k1abc");
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QString("k1abc"));
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_End);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QString("k1abck1abc"));
}

void TestKeys::anAccessKeyActsAsItIsPressed_data()
{
    QTest::addColumn<bool>("checkBox"); // else a Done button that closes its dialog
    QTest::newRow("Done button") << false;
    QTest::newRow("check box") << true;
}

void TestKeys::anAccessKeyActsAsItIsPressed()
{
    QFETCH(bool, checkBox);
    // The operator closes a window with Alt+D and types the next call at
    // once: the window must be gone by the next key, or the key goes into it.
    QLineEdit* box = openPlainDialog();
    QVERIFY(box);
    auto* dialog = qobject_cast<QDialog*>(box->window());
    QAbstractButton* button = checkBox ? static_cast<QAbstractButton*>(new QCheckBox("&Done", dialog))
                                       : new QPushButton("&Done", dialog);
    dialog->layout()->addWidget(button);
    if (!checkBox)
        QObject::connect(button, &QAbstractButton::clicked, dialog, &QDialog::accept);
    button->show();
    box->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::keyClick(dialog->windowHandle(), Qt::Key_D, Qt::AltModifier);
    if (checkBox)
        QVERIFY(button->isChecked());
    else
        QVERIFY(!dialog->isVisible());
    // Once only: a second click, as Qt's own 100 ms after an access key,
    // would set the box back.
    QTest::qWait(300);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button->isChecked(), checkBox);
}

void TestKeys::aHeldAccessKeyActsOnceOtherKeysRepeat_data()
{
    // What the key reaches: "button", "check box", "dialog's button" (of a
    // dialog without a preview), "field" (the focused text box) or
    // "KeyDown" (the window's handler).
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<testing::Repeats>("repeats");
    QTest::addColumn<bool>("everyRepeat"); // else once for each press
    // A key let go at the very time of the press, if any.
    QTest::addColumn<int>("letGo");
    const int alt = Qt::AltModifier;
    const auto marked = testing::Repeats::Marked;
    const auto unmarked = testing::Repeats::UnmarkedPairs;
    QTest::newRow("access key of a button") << "button" << int(Qt::Key_A) << alt << marked << false << 0;
    QTest::newRow("access key of a check box")
        << "check box" << int(Qt::Key_A) << alt << marked << false << 0;
    QTest::newRow("access key in a dialog without a preview")
        << "dialog's button" << int(Qt::Key_A) << alt << marked << false << 0;
    QTest::newRow("access key, repeats Qt did not mark")
        << "button" << int(Qt::Key_A) << alt << unmarked << false << 0;
    // The same instant as a release, but of another key: a new press.
    QTest::newRow("access key pressed as another key is let go")
        << "button" << int(Qt::Key_A) << alt << unmarked << false << int(Qt::Key_X);
    QTest::newRow("letter typed into a field") << "field" << int(Qt::Key_A) << 0 << marked << true << 0;
    QTest::newRow("letter, repeats Qt did not mark")
        << "field" << int(Qt::Key_A) << 0 << unmarked << true << 0;
    QTest::newRow("arrow the window takes") << "KeyDown" << int(Qt::Key_Up) << 0 << marked << true << 0;
    QTest::newRow("Ctrl command the window takes")
        << "KeyDown" << int(Qt::Key_K) << int(Qt::ControlModifier) << marked << true << 0;
}

void TestKeys::aHeldAccessKeyActsOnceOtherKeysRepeat()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(testing::Repeats, repeats);
    QFETCH(bool, everyRepeat);
    QFETCH(int, letGo);
    auto* button = new QPushButton("&Apply", window);
    auto* check = new QCheckBox("&Apply", window);
    window->layout()->addWidget(target == "check box" ? static_cast<QWidget*>(check) : button);
    int keyDowns = 0;
    preview->setFormKeyDown([&](int& code, int) { keyDowns += code == platform::classicKeyCode(key); });
    QLineEdit* box = target == "dialog's button" ? openPlainDialog() : first;
    QVERIFY(box);
    if (target == "dialog's button")
        button = box->window()->findChild<QPushButton*>();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy toggled(check, &QCheckBox::toggled);
    const auto acted = [&] {
        if (target == "field")
            return int(box->text().size());
        if (target == "KeyDown")
            return keyDowns;
        return int(target == "check box" ? toggled.count() : clicked.count());
    };

    // Held as long as a keyboard takes to repeat a key twenty times, twice.
    constexpr int kRepeats = 20;
    const int perPress = everyRepeat ? 1 + kRepeats : 1;
    for (int press = 1; press <= 2; ++press) {
        testing::holdKey(box->window()->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers),
            kRepeats, repeats, letGo ? Qt::Key(letGo) : Qt::Key_unknown);
        QCOMPARE(acted(), press * perPress);
    }
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
