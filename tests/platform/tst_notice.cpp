// The real notice (platform::prompts().notice) over a main window that has
// the keyboard: one window, which a later notice takes over, text and title;
// sized to its text and standing whole, frame and all, in the main window's
// top right corner and on the screen, at its first showing, after a longer
// text has replaced a shorter one, and whenever its size changes.

#include "platform/prompts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The program's notices on the screen.
QList<QMessageBox*> shownNotices()
{
    QList<QMessageBox*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            shown << box;
    }
    return shown;
}

// What is wrong with where `notice` stands over `main`: empty when it lies
// whole, frame and all, in the part of the main window's inside that is on
// the screen, in its top right corner, its text whole and its OK button on
// the screen.
QStringList misplaced(QMessageBox* notice, QWidget* main)
{
    QStringList faults;
    const QRect area = main->screen()->availableGeometry();
    const QRect frame = notice->windowHandle()->frameGeometry();
    const QRect room = main->geometry() & area;
    if (!area.contains(frame))
        faults << QStringLiteral("the notice with its frame (%1) runs off the work area (%2)")
                      .arg(describe(frame), describe(area));
    if (!room.contains(frame))
        faults << QStringLiteral("the notice with its frame (%1) runs out of the main window (%2)")
                      .arg(describe(frame), describe(room));
    // In the corner: the entry row lies across the main window's middle.
    constexpr int kCorner = 16;
    if (room.right() - frame.right() > kCorner || frame.top() - room.top() > kCorner)
        faults << QStringLiteral("the notice (%1) is not in the top right corner of the main window (%2)")
                      .arg(describe(frame), describe(room));
    if (QAbstractButton* ok = notice->button(QMessageBox::Ok)) {
        const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        if (!area.contains(button))
            faults << QStringLiteral("the OK button (%1) is off the work area").arg(describe(button));
    } else {
        faults << QStringLiteral("the notice has no OK button");
    }
    const auto* label = notice->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        faults << QStringLiteral("the notice shows no text");
    } else {
        // The text drawn in the label's room, broken where the label breaks
        // it, needs no more than that room.
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
        if (needed.width() > label->contentsRect().width()
            || needed.height() > label->contentsRect().height())
            faults << QStringLiteral("the text needs %1x%2 and has %3x%4")
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(label->contentsRect().width())
                          .arg(label->contentsRect().height());
    }
    return faults;
}

} // namespace

class TestNotice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void laterNoticeTakesTheStandingOnesPlace();
    void noticeClosedWithOKComesBack();

    void standsWholeInTheMainWindowsCorner_data();
    void standsWholeInTheMainWindowsCorner();
    void standsWholeWhenItsSizeChanges_data();
    void standsWholeWhenItsSizeChanges();

private:
    // A main window with the keyboard in its entry field, at `geometry`.
    [[nodiscard]] bool showMain(const QRect& geometry);

    std::unique_ptr<QMainWindow> main_;
    QLineEdit* entry_ = nullptr;
};

void TestNotice::init()
{
    QVERIFY(showMain(QRect(100, 100, 500, 350)));
}

void TestNotice::cleanup()
{
    // The notices go with their owner.
    main_.reset();
    qDeleteAll(shownNotices());
}

bool TestNotice::showMain(const QRect& geometry)
{
    main_ = std::make_unique<QMainWindow>();
    entry_ = new QLineEdit(main_.get());
    main_->setCentralWidget(entry_);
    main_->setGeometry(geometry);
    main_->show();
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_.get()))
        return false;
    entry_->setFocus();
    return entry_->hasFocus();
}

void TestNotice::laterNoticeTakesTheStandingOnesPlace()
{
    platform::prompts().notice(
        QStringLiteral("The rig port is not open."), QStringLiteral("Error Changing Frequency"));
    QTRY_COMPARE(shownNotices().size(), 1);
    const QPointer<QMessageBox> first = shownNotices().first();

    platform::prompts().notice(QStringLiteral("Rig port failed! The rig's mode was not changed."),
        QStringLiteral("Error Changing Mode"));
    QCoreApplication::processEvents();
    const QList<QMessageBox*> shown = shownNotices();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), first.data());
    QCOMPARE(first->text(), QStringLiteral("Rig port failed! The rig's mode was not changed."));
    QCOMPARE(first->windowTitle(), QStringLiteral("Error Changing Mode"));
}

void TestNotice::noticeClosedWithOKComesBack()
{
    platform::prompts().notice(
        QStringLiteral("The rig port is not open."), QStringLiteral("Error Changing Frequency"));
    QTRY_COMPARE(shownNotices().size(), 1);
    QAbstractButton* ok = shownNotices().first()->button(QMessageBox::Ok);
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_COMPARE(shownNotices().size(), 0);

    platform::prompts().notice(QStringLiteral("Rig port failed! The rig was not tuned."),
        QStringLiteral("Error Changing Frequency"));
    QTRY_COMPARE(shownNotices().size(), 1);
    QMessageBox* again = shownNotices().first();
    QCOMPARE(again->text(), QStringLiteral("Rig port failed! The rig was not tuned."));
    QVERIFY(again->button(QMessageBox::Ok));
    const QStringList faults = misplaced(again, main_.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestNotice::standsWholeInTheMainWindowsCorner_data()
{
    QTest::addColumn<QRect>("main"); // as a share of the work area, in per mille
    // The texts the rig gives: the first short, the one that replaces it
    // longer; the last one of several lines.
    QTest::addColumn<QStringList>("texts");
    const QStringList rig {QStringLiteral("The rig port is not open."),
        QStringLiteral("Rig port failed! The rig's mode was not changed."),
        QStringLiteral("The rig port did not send what it was given within 2 seconds.\n\n"
                       "Logged on 20 m while the rig stayed on 40 m: W1ZZZ (serial 1), K1ABC (serial 2). "
                       "Correct the band with Edit.")};
    QTest::newRow("main window in the middle of the screen") << QRect(125, 125, 750, 600) << rig;
    QTest::newRow("main window filling the screen") << QRect(0, 0, 1000, 1000) << rig;
    // Its right part beyond the screen's edge: the notice stays on the
    // screen, OK button and all.
    QTest::newRow("main window running off the screen's right edge") << QRect(375, 60, 900, 700) << rig;
}

void TestNotice::standsWholeInTheMainWindowsCorner()
{
    QFETCH(QRect, main);
    QFETCH(QStringList, texts);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto share = [](int length, int perMille) { return length * perMille / 1000; };
    QVERIFY(
        showMain(QRect(area.x() + share(area.width(), main.x()), area.y() + share(area.height(), main.y()),
            share(area.width(), main.width()), share(area.height(), main.height()))));
    for (const QString& text : texts) {
        platform::prompts().notice(text, QStringLiteral("Error Changing Frequency"));
        QTRY_COMPARE(shownNotices().size(), 1);
        QMessageBox* notice = shownNotices().first();
        QCOMPARE(notice->text(), text);
        // Settled: nothing left for the window to do.
        QCoreApplication::processEvents();
        const QStringList faults = misplaced(notice, main_.get());
        QVERIFY2(faults.isEmpty(),
            qPrintable(QStringLiteral("after \"%1\":\n").arg(text.left(30)) + faults.join('\n')));
    }
}

enum class SizeChange { ToldAsMade, LargerFont };

void TestNotice::standsWholeWhenItsSizeChanges_data()
{
    QTest::addColumn<SizeChange>("change");
    // The window system may tell, late, the size the box had as it was made
    // (Qt makes it 100 by 30, before it has its text), while the box has
    // long taken its own.
    QTest::newRow("the window system tells the size it was made with") << SizeChange::ToldAsMade;
    // The box sizes itself anew to the same text in a larger font.
    QTest::newRow("a larger font") << SizeChange::LargerFont;
}

// A notice standing whole in the corner of a main window that fills the
// screen changes its size with no new text: it stands whole in the corner
// at its new size, frame and all, and not where its old size put it.
void TestNotice::standsWholeWhenItsSizeChanges()
{
    QFETCH(SizeChange, change);
    QVERIFY(showMain(QGuiApplication::primaryScreen()->availableGeometry()));
    platform::prompts().notice(QStringLiteral("Rig port failed! The rig was not tuned."),
        QStringLiteral("Error Changing Frequency"));
    QTRY_COMPARE(shownNotices().size(), 1);
    QMessageBox* notice = shownNotices().first();
    QCoreApplication::processEvents();
    QStringList faults = misplaced(notice, main_.get());
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("as shown:\n") + faults.join('\n')));
    const QSize shown = notice->size();

    switch (change) {
    case SizeChange::ToldAsMade: {
        QSignalSpy told(notice->windowHandle(), &QWindow::widthChanged);
        notice->windowHandle()->resize(QSize(100, 30));
        QTRY_VERIFY(!told.isEmpty());
        QTRY_COMPARE(notice->size(), shown);
        break;
    }
    case SizeChange::LargerFont: {
        QFont larger = notice->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        notice->setFont(larger);
        QTRY_VERIFY(notice->width() > shown.width());
        break;
    }
    }
    QCoreApplication::processEvents();
    faults = misplaced(notice, main_.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
