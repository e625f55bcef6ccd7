// The receive window's box over its text, in a real window: after any run
// of appends, trims, replacements and caret moves, shown or hidden in
// between, the box shows the text with its line breaks as one each and the
// caret where the text has it; a read changes only the end of the box (and
// a trim only its start), and nothing at all while the window is hidden.

#include "spots/receive_text.h"
#include "spots/receive_view.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

namespace {

// Distinct lines of about 60 characters, CR LF ended, `count` of them.
QString lines(int first, int count)
{
    QString out;
    for (int n = first; n < first + count; ++n)
        out += QStringLiteral("line %1 ").arg(n).leftJustified(58, u'-') + QStringLiteral("\r\n");
    return out;
}

// What the box holds and where its caret stands.
struct Shown {
    QString text;
    qsizetype caret = 0;
};

// A change of the box's document: `removed` characters at `at` replaced by
// `added` new ones.
struct Change {
    int at, removed, added;
};

} // namespace

class TestReceiveView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void boxShowsTheText_data();
    void boxShowsTheText();
    void aReadChangesOnlyTheEndOfTheBox();
    void whileHiddenTheBoxIsLeftAlone();
    void theEndStaysInView();

private:
    void settle() { QCoreApplication::processEvents(); }
    Shown expected() const;
    Shown inBox() const;

    std::unique_ptr<QWidget> window;
    QPlainTextEdit* box = nullptr;
    std::unique_ptr<spots::ReceiveText> text;
    std::unique_ptr<spots::ReceiveView> view;
    QList<Change> changes;
};

void TestReceiveView::init()
{
    window = std::make_unique<QWidget>();
    window->resize(400, 200);
    box = new QPlainTextEdit(window.get());
    (new QVBoxLayout(window.get()))->addWidget(box);
    text = std::make_unique<spots::ReceiveText>();
    view = std::make_unique<spots::ReceiveView>(*text, box);
    changes.clear();
    connect(box->document(), &QTextDocument::contentsChange, box, [this](int at, int removed, int added) {
        changes.append({at, removed, added});
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestReceiveView::cleanup()
{
    view.reset();
    text.reset();
    window.reset();
}

Shown TestReceiveView::expected() const
{
    Shown s;
    s.caret = text->caret();
    s.text = spots::shownText(text->text(), s.caret);
    return s;
}

Shown TestReceiveView::inBox() const
{
    return {box->toPlainText(), box->textCursor().position()};
}

void TestReceiveView::boxShowsTheText_data()
{
    // Steps: "a" appends the text after the colon, "t" trims, "r" replaces
    // the whole text by what follows the colon, "c" puts the caret at the
    // number after the colon, "h" hides the window and "s" shows it again.
    QTest::addColumn<QStringList>("steps");
    const QString many = lines(0, 200);
    QTest::newRow("lines read one by one")
        << QStringList {"a:" + lines(0, 1), "t", "a:" + lines(1, 1), "t", "a:" + lines(2, 3), "t"};
    QTest::newRow("a CR LF split over two reads is one break")
        << QStringList {"a:first\r", "t", "a:\nsecond\r", "t", "a:\r\n", "t", "a:\nthird", "t"};
    QTest::newRow("lone CR and lone LF") << QStringList {"a:a\rb\nc", "t", "a:\r", "a:d\n\n", "t"};
    QTest::newRow("a burst over the limit keeps the end")
        << QStringList {"a:" + lines(0, 100), "t", "a:" + many, "t", "a:" + lines(300, 5), "t"};
    QTest::newRow("the trim cuts a CR LF in two") << QStringList {
        "a:" + QString(9000, u'x') + "\r\n" + QString(999, u'y'), "t", "a:" + QString(2, u'z'), "t"};
    QTest::newRow("a trim in each of many reads") << [] {
        QStringList steps {"a:" + lines(0, 160), "t"};
        for (int n = 160; n < 220; ++n)
            steps << "a:" + lines(n, 1) << "t";
        return steps;
    }();
    const QString controls = QStringLiteral("\a\x1b[1m") + QChar(0) + QChar(0x85) + QChar(0x7f);
    QTest::newRow("control characters left out, before and after the caret and the trim")
        << QStringList {"a:" + controls + "a\tb\r" + controls, "t", "a:\n" + controls + "c\r\n", "t", "c:3",
               "a:" + QString(9000, u'x') + controls + "\r\n" + QString(990, u'y') + controls, "t",
               "a:" + controls, "t"};
    QTest::newRow("replaced, then read on") << QStringList {
        "a:" + lines(0, 10), "t", "r:** Attempting to Open Port **\r\n\r\n", "a:" + lines(10, 2), "t"};
    QTest::newRow("help with the caret at its start")
        << QStringList {"a:" + lines(0, 30), "t", "r:Use this form\r\n\r\n" + lines(50, 40), "c:1"};
    QTest::newRow("hidden over a trim, shown again")
        << QStringList {"a:" + lines(0, 20), "t", "h", "a:" + many, "t", "a:" + lines(400, 3), "t", "s"};
    QTest::newRow("hidden over a replace, shown again")
        << QStringList {"a:" + lines(0, 20), "t", "h", "r:new text\r\n", "a:more\r", "s", "a:\nend\r\n", "t"};
    QTest::newRow("hidden over reads that keep the start, shown again") << QStringList {
        "a:" + lines(0, 20), "t", "h", "a:" + lines(20, 3), "t", "s", "a:" + lines(23, 1), "t"};
}

void TestReceiveView::boxShowsTheText()
{
    QFETCH(QStringList, steps);
    for (const QString& step : steps) {
        const QChar op = step.at(0);
        const QString arg = step.mid(2);
        if (op == u'a')
            text->append(arg);
        else if (op == u't')
            text->trim();
        else if (op == u'r')
            text->replace(arg);
        else if (op == u'c')
            text->setCaret(arg.toInt());
        else if (op == u'h')
            window->hide();
        else if (op == u's')
            window->show();
        settle();
        if (!window->isVisible())
            continue;
        const Shown want = expected();
        const Shown got = inBox();
        QVERIFY2(got.text == want.text,
            qPrintable(QStringLiteral("after %1: the box differs").arg(step.left(12))));
        QCOMPARE(got.caret, want.caret);
    }
}

void TestReceiveView::aReadChangesOnlyTheEndOfTheBox()
{
    text->append(lines(0, 150));
    text->trim();
    settle();
    const int before = box->document()->characterCount() - 1;
    QVERIFY(before > 8000);

    // A read under the limit: its own characters at the end, nothing else.
    changes.clear();
    text->append(lines(150, 1));
    text->trim();
    settle();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].at, before);
    QCOMPARE(changes[0].removed, 0);
    QCOMPARE(changes[0].added, 59);

    // A read over the limit: the start goes, the new line comes at the end.
    text->append(lines(151, 20));
    text->trim();
    changes.clear();
    settle();
    QCOMPARE(box->toPlainText(), expected().text);
    int removedAtStart = 0, addedAtEnd = 0;
    for (const Change& c : changes) {
        if (c.at == 0 && c.added == 0)
            removedAtStart += c.removed;
        else if (c.removed == 0)
            addedAtEnd += c.added;
        else
            QFAIL("the box was changed in the middle");
    }
    QVERIFY(removedAtStart > 0);
    QCOMPARE(addedAtEnd, 20 * 59);
}

void TestReceiveView::whileHiddenTheBoxIsLeftAlone()
{
    text->append(lines(0, 5));
    text->trim();
    settle();
    window->hide();
    changes.clear();
    for (int n = 5; n < 400; ++n) {
        text->append(lines(n, 1));
        text->trim();
    }
    settle();
    QVERIFY2(changes.isEmpty(), "the box is not touched while the window is hidden");
    // The text itself keeps its rules all the while.
    QVERIFY(text->length() <= spots::ReceiveText::kTrimAbove);
    QVERIFY(text->text().endsWith(lines(399, 1)));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(box->toPlainText(), expected().text);
    QCOMPARE(box->textCursor().position(), expected().caret);
}

void TestReceiveView::theEndStaysInView()
{
    for (int n = 0; n < 300; n += 10) {
        text->append(lines(n, 10));
        text->trim();
        settle();
        QScrollBar* bar = box->verticalScrollBar();
        QVERIFY(bar->maximum() > 0 || n == 0);
        QCOMPARE(bar->value(), bar->maximum());
    }
}

QTEST_MAIN(TestReceiveView)
#include "tst_receive_view.moc"
