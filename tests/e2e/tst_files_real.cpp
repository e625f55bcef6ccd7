// The real program under Xvfb with files and folders that fail it: a home
// folder on a read-only file system, a log whose last contact a power cut
// left half written. What the operator is shown, box by box, is the verdict,
// with what the program left in its files.

#include "e2e/real_program.h"

#include <QMutex>
#include <QProcess>
#include <QScopeGuard>

using namespace e2e;

namespace {

// The message boxes of the given titles, answered with Enter as they come
// and counted, while the test drives the program from its own thread.
class BoxWatch : public QThread {
public:
    BoxWatch(const QString& display, QStringList titles)
        : op_(display)
        , titles_(std::move(titles))
    {
        start();
    }
    ~BoxWatch() override { finish(); }

    // Stops watching; the counts stand from then on.
    void finish()
    {
        stop_ = true;
        wait();
    }
    int count(const QString& title) const
    {
        const QMutexLocker hold(&lock_);
        return counts_.value(title);
    }

protected:
    void run() override
    {
        while (!stop_) {
            for (const QString& title : titles_) {
                const QString pattern
                    = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
                const QString box = op_.findWindow(pattern);
                if (box.isEmpty() || !op_.focus(box) || !op_.keys({QStringLiteral("Return")}))
                    continue;
                // Counted once it has gone: the next box of the title may
                // come in the same place.
                if (waitUntil([&] { return op_.findWindow(pattern) != box; }, kWindowWaitMs)) {
                    const QMutexLocker hold(&lock_);
                    ++counts_[title];
                }
            }
            msleep(50);
        }
    }

private:
    const Operator op_;
    const QStringList titles_;
    std::atomic<bool> stop_ {false};
    mutable QMutex lock_;
    QMap<QString, int> counts_;
};

const QString kCannotMake = QStringLiteral("Unable to create directory.");
const QString kUnwritten = QStringLiteral("Unable to write file.");
const QString kMended = QStringLiteral("Log Mended");
const QString kFileError = QStringLiteral("File Error");

} // namespace

class TestFilesReal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void readOnlyHomeIsToldOnce();
    void logCutByAPowerFailureGoesOn();
    void contactAfterALastLineWithoutItsEnd();

private:
    XServer x;
};

void TestFilesReal::initTestCase()
{
    const QString missing = prepare(x);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestFilesReal::readOnlyHomeIsToldOnce()
{
    // HOME on a file system mounted read-only: none of the maker's folders
    // can be made, under the home or under ~/.local/share.
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QString home = mountPoint.path();
    QProcess mount;
    mount.start(QStringLiteral("mount"),
        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("ro,size=64k"),
            QStringLiteral("none"), home});
    if (!mount.waitForFinished(kToolWaitMs) || mount.exitStatus() != QProcess::NormalExit
        || mount.exitCode() != 0)
        QSKIP("a read-only file system cannot be mounted here (mount needs root)");
    auto unmount = qScopeGuard([&home] { QProcess::execute(QStringLiteral("umount"), {home}); });

    BoxWatch boxes(x.display(), {kCannotMake, kUnwritten});
    {
        ProgramRun run(x);
        run.setEnvironment(QStringLiteral("HOME"), home);
        const QString started = run.start(1);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        // The program works on: a contact is logged in the working folder.
        QVERIFY(run.op().type(keysFor(1, true, {"1", "a", "k1abc", "85", "ct"})));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        QCOMPARE(run.waitForContacts(1), QStringList {QStringLiteral("1,1,A,K1ABC,85,CT")});
        QVERIFY(run.closeByWindowManager());
    }
    boxes.finish();
    // One cause, one box, from the start to the end of the run.
    QCOMPARE(boxes.count(kCannotMake), 1);
    QCOMPARE(boxes.count(kUnwritten), 0);
}

void TestFilesReal::logCutByAPowerFailureGoesOn()
{
    // Two contacts written whole, and the third cut inside its call.
    const QByteArray whole
        = "\"1\",\"5\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"\"\r\n"
          "\"2\",\"7\",\"B\",\"N9XX\",\"72\",\"IL\",\"2012/11/04\",\"01:31:15\",\"40\",\"\"\r\n";
    const QByteArray cut = "\"3\",\"9\",\"Q\",\"W3X";
    BoxWatch boxes(x.display(), {kMended, kFileError});
    ProgramRun run(x);
    run.files[QStringLiteral("log.txt")] = whole + cut;
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QVERIFY(waitUntil([&] { return boxes.count(kMended) == 1; }, kWindowWaitMs));
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(run.op().type(keysFor(1, true, {"9", "q", "w3xyz", "99", "mdc"})));
    QVERIFY(run.op().keys({QStringLiteral("Return")}));
    // The contact is the third, in a log that holds nothing of the cut line.
    QCOMPARE(run.waitForContacts(3),
        (QStringList {QStringLiteral("1,5,A,K1ABC,85,CT"), QStringLiteral("2,7,B,N9XX,72,IL"),
            QStringLiteral("3,9,Q,W3XYZ,99,MDC")}));
    QFile side(run.file(QStringLiteral("log-cut-lines.txt")));
    QVERIFY(side.open(QIODevice::ReadOnly));
    QCOMPARE(side.readAll(), cut + "\r\n");
    QDir backup(run.dataFolder() + QStringLiteral("/BACKUP"));
    const QStringList copies = backup.entryList(QDir::Files);
    QVERIFY2(!copies.isEmpty(), qPrintable(backup.path()));
    QFile copy(backup.filePath(copies.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), whole + cut);
    QVERIFY(run.closeByWindowManager());
    boxes.finish();
    QCOMPARE(boxes.count(kFileError), 0);
}

void TestFilesReal::contactAfterALastLineWithoutItsEnd()
{
    // The last record whole but for its CR LF, as an editor saves a file.
    const QByteArray first
        = "\"1\",\"5\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"\"\r\n";
    const QByteArray last = "\"2\",\"7\",\"B\",\"N9XX\",\"72\",\"IL\",\"2012/11/04\",\"01:31:15\",\"40\",\"\"";
    BoxWatch boxes(x.display(), {kMended, kFileError});
    QByteArray written;
    {
        ProgramRun run(x);
        run.files[QStringLiteral("log.txt")] = first + last;
        const QString started = run.start(1);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(run.op().type(QStringLiteral("3ak3new85ct")));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        QCOMPARE(run.waitForContacts(3),
            (QStringList {QStringLiteral("1,5,A,K1ABC,85,CT"), QStringLiteral("2,7,B,N9XX,72,IL"),
                QStringLiteral("3,3,A,K3NEW,85,CT")}));
        QFile log(run.file(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        written = log.readAll();
        // The record before stands as it was, the new one on a line of its own.
        QVERIFY2(written.startsWith(first + last + "\r\n\"3\",\"3\",\"A\",\"K3NEW\","), written.constData());
        QVERIFY(written.endsWith("\r\n"));
        QVERIFY(run.closeByWindowManager());
    }
    // The next start reads the log it left, and logging goes on.
    {
        ProgramRun run(x);
        run.files[QStringLiteral("log.txt")] = written;
        const QString started = run.start(1);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(run.op().type(QStringLiteral("4ak4new85ct")));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        QCOMPARE(run.waitForContacts(4).value(3), QStringLiteral("4,4,A,K4NEW,85,CT"));
        QVERIFY(run.closeByWindowManager());
    }
    boxes.finish();
    QCOMPARE(boxes.count(kFileError), 0);
    QCOMPARE(boxes.count(kMended), 0);
}

QTEST_MAIN(TestFilesReal)
#include "tst_files_real.moc"
