// Settings boxes judged as the operator leaves them: what he typed is
// refused with a word and the earlier text put back, an edit goes on across
// a switch to another window, and what the program puts in is never judged.

#include "platform/setting_boxes.h"
#include "support/fakes.h"
#include "support/key_typing.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// A window of two boxes; the first takes whole numbers only.
struct Window {
    Window()
    {
        first->setObjectName("first");
        second->setObjectName("second");
        first->setGeometry(10, 10, 100, 24);
        second->setGeometry(10, 40, 100, 24);
        first->setText("12");
        boxes.watch(
            first,
            [](const QString& text) -> std::optional<QString> {
                bool ok = false;
                text.toInt(&ok);
                if (ok)
                    return std::nullopt;
                return QString("First must be a whole number.");
            },
            [this] { left << first->text(); });
    }
    QDialog dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QLineEdit* second = new QLineEdit(&dialog);
    platform::SettingBoxes boxes {&dialog};
    QStringList left; // the first box's text each time it was left and taken
};

} // namespace

class TestSettingBoxes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leavingJudgesWhatWasTyped_data();
    void leavingJudgesWhatWasTyped();
    void anEditGoesOnAcrossAnotherWindow();
    void whatTheProgramPutsInIsNotJudged();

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
                                       << "125" << QStringList {} << QStringList {"125"};
    QTest::newRow("letters are refused, the earlier text back")
        << "{End}x{Tab}"
        << "12" << QStringList {"First must be a whole number."} << QStringList {};
    QTest::newRow("typed back as it was: nothing to judge") << "{End}x{BS}{Tab}"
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

QTEST_MAIN(TestSettingBoxes)
#include "tst_setting_boxes.moc"
