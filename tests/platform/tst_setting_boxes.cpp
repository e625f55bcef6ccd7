// Settings boxes and the one rule for a value that cannot work: what the
// operator typed is refused with a word and the value taken last put back,
// as he leaves a box or as an action uses it; an edit goes on across a
// switch to another window; what the program puts in is judged only when
// used; values loaded are told once and never swapped; a refusal on the way
// to a button by its key spends that press, the keys staying in the box.

#include "platform/keys.h"
#include "platform/setting_boxes.h"
#include "support/accessible_action.h"
#include "support/fakes.h"
#include "support/key_typing.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

namespace {

using Judged = platform::SettingBoxes::Judged;

const QString kWholeNumber = "First must be a whole number.";
const QString kUsedPort = "Port must be a whole number.";
const QString kCharacter = "Character must be one letter.";

// A window of four boxes, Done and Test: the first is judged as it is left
// and when used, the port only when an action uses it, the character only
// as it is left; the second is not watched. Test uses nothing.
struct Window {
    Window()
    {
        // As in the program: an access key clicks its button at once.
        platform::clickAccessKeysAtOnce();
        int top = 10;
        for (QLineEdit* box : {first, second, port, character}) {
            box->setGeometry(10, top, 100, 24);
            top += 30;
        }
        first->setObjectName("first");
        second->setObjectName("second");
        done->setGeometry(10, top, 100, 24);
        done->setAutoDefault(false);
        test->setGeometry(120, top, 100, 24);
        test->setAutoDefault(false);
        first->setText("12");
        port->setText("80");
        character->setText("a");
        boxes.watch(first, wholeNumber(kWholeNumber),
            [this](bool typed) { left << first->text() + (typed ? " typed" : ""); });
        boxes.watch(port, wholeNumber(kUsedPort), {}, Judged::WhenUsed);
        boxes.watch(
            character,
            [](const QString& text) -> std::optional<QString> {
                if (text.size() == 1 && text.at(0).isLetter())
                    return std::nullopt;
                return kCharacter;
            },
            {}, Judged::WhenLeft);
        QObject::connect(done, &QPushButton::clicked, [this] {
            if (boxes.allUsable())
                stored << first->text() + "," + port->text() + "," + character->text();
        });
        QObject::connect(test, &QPushButton::clicked, [this] { ++tested; });
    }
    static platform::SettingBoxes::Judge wholeNumber(const QString& refusal)
    {
        return [refusal](const QString& text) -> std::optional<QString> {
            bool ok = false;
            text.toInt(&ok);
            if (ok)
                return std::nullopt;
            return refusal;
        };
    }
    QDialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QLineEdit* second = new QLineEdit(&dialog);
    QLineEdit* port = new QLineEdit(&dialog);
    QLineEdit* character = new QLineEdit(&dialog);
    QPushButton* done = new QPushButton("&Done", &dialog);
    QPushButton* test = new QPushButton("&Test", &dialog);
    platform::SettingBoxes boxes {&dialog};
    // The first box's text each time it was left and taken, marked when the
    // operator typed it.
    QStringList left;
    QStringList stored; // what each Done that went through stored
    int tested = 0; // Test's presses
};

} // namespace

class TestSettingBoxes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leavingJudgesWhatWasTyped_data();
    void leavingJudgesWhatWasTyped();
    void aBoxIsWatchedOnce();
    void anEditGoesOnAcrossAnotherWindow();
    void whatTheProgramPutsInIsNotJudged();
    void anActionJudgesWhatItUses_data();
    void anActionJudgesWhatItUses();
    void theValueAnActionUsedIsTaken();
    void loadedValuesAreToldOnceAndKept();
    void aRefusalOnTheWayToAButtonSpendsItsPress_data();
    void aRefusalOnTheWayToAButtonSpendsItsPress();
    void aKeyTwoButtonsShareSpendsNoLaterPress();

private:
    // Shown with the keyboard and the focus in the first box.
    [[nodiscard]] bool showWithFocusInFirst();
    std::unique_ptr<testing::FakePrompts> prompts;
    std::unique_ptr<Window> w;
};

void TestSettingBoxes::init()
{
    prompts = std::make_unique<testing::FakePrompts>();
    w = std::make_unique<Window>();
}

void TestSettingBoxes::cleanup()
{
    w.reset();
    prompts.reset();
}

bool TestSettingBoxes::showWithFocusInFirst()
{
    return testing::showWithFocusIn(&w->dialog, w->first);
}

void TestSettingBoxes::leavingJudgesWhatWasTyped_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("a number is taken") << "{End}5{Tab}"
                                       << "125" << QStringList {} << QStringList {"125 typed"};
    QTest::newRow("letters are refused, the earlier text back")
        << "{End}x{Tab}"
        << "12" << QStringList {"First must be a whole number."} << QStringList {};
    QTest::newRow("typed back as it was: no value of his") << "{End}x{BS}{Tab}"
                                                           << "12" << QStringList {} << QStringList {"12"};
    QTest::newRow("passed over") << "{Tab}"
                                 << "12" << QStringList {} << QStringList {"12"};
}

void TestSettingBoxes::leavingJudgesWhatWasTyped()
{
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QStringList, told);
    QFETCH(QStringList, left);
    QVERIFY(showWithFocusInFirst());
    testing::typeKeys(w->dialog.windowHandle(), keys);
    // A refused box has the focus back, to be typed into again.
    QCOMPARE(QApplication::focusWidget(), told.isEmpty() ? w->second : w->first);
    QCOMPARE(w->first->text(), after);
    QCOMPARE(prompts->messageTexts(), told);
    if (!told.isEmpty())
        QCOMPARE(prompts->records.first().title, QString("Invalid setting."));
    QCOMPARE(w->left, left);
}

void TestSettingBoxes::aBoxIsWatchedOnce()
{
    // Watched again, with a judge that takes anything and a rule of its
    // own: the box keeps its first judge and rule.
    QStringList secondLeft;
    w->boxes.watch(
        w->first, [](const QString&) { return std::optional<QString>(); },
        [&secondLeft](bool) { secondLeft << "left"; });
    QVERIFY(showWithFocusInFirst());
    testing::typeKeys(w->dialog.windowHandle(), "{End}5{Tab}");
    QCOMPARE(w->left, QStringList {"125 typed"});
    w->first->setFocus();
    testing::typeKeys(w->dialog.windowHandle(), "{End}x{Tab}");
    QCOMPARE(prompts->messageTexts(), QStringList {kWholeNumber});
    QCOMPARE(w->first->text(), QString("125"));
    QCOMPARE(secondLeft, QStringList {});
}

void TestSettingBoxes::anEditGoesOnAcrossAnotherWindow()
{
    QVERIFY(showWithFocusInFirst());
    testing::typeKeys(w->dialog.windowHandle(), "{End}x");
    // Another window takes the keyboard and gives it back: the box has not
    // been left, and the text to put back is still the one before the edit.
    QDialog other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(prompts->records.isEmpty());
    other.hide();
    w->dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w->dialog));
    QTRY_COMPARE(QApplication::focusWidget(), w->first);

    QTest::keyClick(w->dialog.windowHandle(), Qt::Key_Tab);
    QCOMPARE(prompts->messageTexts(), QStringList {"First must be a whole number."});
    QCOMPARE(w->first->text(), QString("12"));
}

void TestSettingBoxes::whatTheProgramPutsInIsNotJudged()
{
    QVERIFY(showWithFocusInFirst());
    w->first->setText("from a file");
    QTest::keyClick(w->dialog.windowHandle(), Qt::Key_Tab);
    QVERIFY(prompts->records.isEmpty());
    QCOMPARE(w->left, QStringList {"from a file"});

    // Done taken while the focus stays in the box judges what was typed.
    w->first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w->first);
    QVERIFY(w->boxes.finishEditing());
    testing::typeKeys(w->dialog.windowHandle(), "{End}!");
    QVERIFY(!w->boxes.finishEditing());
    QCOMPARE(w->first->text(), QString("from a file"));
    QCOMPARE(prompts->messageTexts(), QStringList {"First must be a whole number."});
}

void TestSettingBoxes::anActionJudgesWhatItUses_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys"); // typed into it, then Tab
    QTest::addColumn<QStringList>("toldAsLeft");
    QTest::addColumn<bool>("usable"); // what the action's use() gives
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("a port that is no number: left without a word, refused by the action")
        << "port"
        << "{End}x" << QStringList {} << false << "80" << QStringList {kUsedPort};
    QTest::newRow("a port that works is taken by the action")
        << "port"
        << "{End}8" << QStringList {} << true << "808" << QStringList {};
    QTest::newRow("a character is judged as it is left, never by an action")
        << "character"
        << "{End}b" << QStringList {kCharacter} << true << "a" << QStringList {kCharacter};
    QTest::newRow("a number box: refused as it is left, the action finds the earlier one")
        << "first"
        << "{End}x" << QStringList {kWholeNumber} << true << "12" << QStringList {kWholeNumber};
}

void TestSettingBoxes::anActionJudgesWhatItUses()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QStringList, toldAsLeft);
    QFETCH(bool, usable);
    QFETCH(QString, after);
    QFETCH(QStringList, told);
    QLineEdit* edit = box == "port" ? w->port : box == "character" ? w->character : w->first;
    QVERIFY(testing::showWithFocusIn(&w->dialog, edit));
    testing::typeKeys(w->dialog.windowHandle(), keys + "{Tab}");
    QCOMPARE(prompts->messageTexts(), toldAsLeft);
    QCOMPARE(w->boxes.use(edit), usable);
    QCOMPARE(edit->text(), after);
    QCOMPARE(prompts->messageTexts(), told);
    // What the action left is what the next refusal puts back.
    edit->setFocus();
    edit->selectAll();
    testing::typeKeys(w->dialog.windowHandle(), "zz{Tab}");
    QCOMPARE(w->boxes.use(edit), box != "port");
    QCOMPARE(edit->text(), after);
}

void TestSettingBoxes::theValueAnActionUsedIsTaken()
{
    // A port an action used stands until the next one: a value that cannot
    // work, typed later, gives way to it, not to the one before.
    QVERIFY(testing::showWithFocusIn(&w->dialog, w->port));
    testing::typeKeys(w->dialog.windowHandle(), "{End}8{Tab}");
    QVERIFY(w->boxes.use(w->port));
    w->port->setFocus();
    w->port->selectAll();
    testing::typeKeys(w->dialog.windowHandle(), "abc{Tab}");
    QVERIFY(!w->boxes.use(w->port));
    QCOMPARE(w->port->text(), QString("808"));

    // Typed without a use in between, the port an action last used is the
    // one put back, however often the box was entered and left.
    w->port->setFocus();
    w->port->selectAll();
    testing::typeKeys(w->dialog.windowHandle(), "99{Tab}");
    w->port->setFocus();
    w->port->selectAll();
    testing::typeKeys(w->dialog.windowHandle(), "zz{Tab}");
    QVERIFY(!w->boxes.use(w->port));
    QCOMPARE(w->port->text(), QString("808"));
    QCOMPARE(prompts->messageTexts(), (QStringList {kUsedPort, kUsedPort}));
}

void TestSettingBoxes::loadedValuesAreToldOnceAndKept()
{
    // Values from a file, one of them unusable in each kind of box.
    w->first->setText("x1");
    w->port->setText("");
    w->character->setText("");
    w->boxes.takeAll();
    QCOMPARE(w->boxes.refusals(), (QStringList {kWholeNumber, kUsedPort}));
    w->boxes.tellLoaded("The saved test settings");
    QCOMPARE(prompts->messageTexts(),
        QStringList {
            "The saved test settings hold values that cannot work.  They are kept as saved until you "
            "change them.\n\n"
            + kWholeNumber + "\n" + kUsedPort});
    QCOMPARE(prompts->records.first().title, QString("Saved settings that cannot work."));

    // Done stores none of them; none is swapped for another value.
    QVERIFY(testing::showWithFocusIn(&w->dialog, w->second));
    QTest::mouseClick(w->done, Qt::LeftButton);
    QCOMPARE(w->stored, QStringList {});
    QCOMPARE(w->first->text(), QString("x1"));
    QCOMPARE(prompts->messageTexts().mid(1), QStringList {kWholeNumber});

    // Mended, they are stored; the character's own box never stops Done.
    w->first->setFocus();
    w->first->selectAll();
    testing::typeKeys(w->dialog.windowHandle(), "7{Tab}");
    w->port->setFocus();
    testing::typeKeys(w->dialog.windowHandle(), "23");
    QTest::mouseClick(w->done, Qt::LeftButton);
    QCOMPARE(w->stored, QStringList {"7,23,"});

    // Values that work are told nothing.
    w->boxes.tellLoaded("The saved test settings");
    QCOMPARE(prompts->records.size(), 2);
}

void TestSettingBoxes::aRefusalOnTheWayToAButtonSpendsItsPress_data()
{
    QTest::addColumn<QString>("how"); // the press after a refused value
    QTest::addColumn<QString>("box"); // the box typed into
    QTest::newRow("Done by its key, Alt+D") << "alt+d"
                                            << "first";
    QTest::newRow("Test by its key, Alt+T") << "alt+t"
                                            << "first";
    // The screen reader presses where the focus is: in the box being typed,
    // never left; one judged only as it is left is judged by Done all the
    // same.
    QTest::newRow("Done by a screen reader, the focus staying in a box judged when left") << "reader"
                                                                                          << "character";
}

void TestSettingBoxes::aRefusalOnTheWayToAButtonSpendsItsPress()
{
    QFETCH(QString, how);
    QFETCH(QString, box);
    QLineEdit* edit = box == "first" ? w->first : w->character;
    const QString earlier = edit->text();
    const QString refusal = box == "first" ? kWholeNumber : kCharacter;
    const auto press = [&] {
        if (how == "reader")
            QVERIFY(testing::pressAsScreenReader(w->done));
        else
            QTest::keyClick(
                w->dialog.windowHandle(), how == "alt+d" ? Qt::Key_D : Qt::Key_T, Qt::AltModifier);
        // A screen reader's press shows the button down a moment first.
        QTRY_VERIFY(!w->done->isDown() && !w->test->isDown());
    };
    QVERIFY(testing::showWithFocusIn(&w->dialog, edit));
    testing::typeKeys(w->dialog.windowHandle(), "{End}x");
    press();
    // The operator sees the earlier value back before anything is stored
    // or done, and goes on typing in the box.
    QCOMPARE(prompts->messageTexts(), QStringList {refusal});
    QCOMPARE(edit->text(), earlier);
    QCOMPARE(w->stored, QStringList {});
    QCOMPARE(w->tested, 0);
    QCOMPARE(QApplication::focusWidget(), edit);
    testing::typeKeys(w->dialog.windowHandle(), box == "first" ? "{End}3" : "{BS}b");
    QCOMPARE(edit->text(), box == "first" ? QString("123") : QString("b"));
    QCOMPARE(w->stored, QStringList {});
    QCOMPARE(w->tested, 0);

    // Pressed again, the button is the operator's own.
    press();
    if (how == "alt+t") {
        QCOMPARE(w->tested, 1);
        QCOMPARE(w->stored, QStringList {});
    } else {
        QCOMPARE(w->stored, QStringList {box == "first" ? "123,80,a" : "12,80,b"});
    }
    QCOMPARE(prompts->records.size(), 1);
}

void TestSettingBoxes::aKeyTwoButtonsShareSpendsNoLaterPress()
{
    // A letter two buttons share only moves the focus between them, and
    // presses nothing: a refusal on that way has no press to spend. Once
    // the letter is the one button's alone, its key presses it.
    auto* tune = new QPushButton("&Tune", &w->dialog);
    tune->setGeometry(230, 130, 100, 24);
    QVERIFY(showWithFocusInFirst());
    testing::typeKeys(w->dialog.windowHandle(), "{End}x");
    QTest::keyClick(w->dialog.windowHandle(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(prompts->messageTexts(), QStringList {kWholeNumber});
    QCOMPARE(QApplication::focusWidget(), w->first);
    tune->hide();
    testing::typeKeys(w->dialog.windowHandle(), "{End}3");
    QTest::keyClick(w->dialog.windowHandle(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(w->tested, 1);
    QCOMPARE(prompts->records.size(), 1);
}

QTEST_MAIN(TestSettingBoxes)
#include "tst_setting_boxes.moc"
