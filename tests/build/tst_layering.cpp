// The libraries include only what lies below them: platform <- start <- log
// <- {keying, rig, reports, spots} <- mainwin <- app. The link check of the
// build refuses a call that runs the wrong way; this refuses the include,
// which a header-only use would otherwise let through.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

class TestLayering : public QObject {
    Q_OBJECT
private slots:
    void includesRunDownOnly_data();
    void includesRunDownOnly();
};

void TestLayering::includesRunDownOnly_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("mayInclude");
    const QStringList below {"log", "start", "platform"};
    QTest::newRow("platform") << "platform" << QStringList {"platform"};
    QTest::newRow("start") << "start" << QStringList {"start", "platform"};
    QTest::newRow("log") << "log" << below;
    for (const char* subsystem : {"keying", "rig", "reports", "spots"})
        QTest::newRow(subsystem) << subsystem << below + QStringList {subsystem};
    QTest::newRow("mainwin") << "mainwin"
                             << below + QStringList {"keying", "rig", "reports", "spots", "mainwin"};
}

void TestLayering::includesRunDownOnly()
{
    QFETCH(QString, library);
    QFETCH(QStringList, mayInclude);
    const QDir dir(QStringLiteral(QUENDA_SOURCE_DIR "/src/") + library);
    QVERIFY2(dir.exists(), qPrintable(dir.path()));
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*"(\w+)/)"), QRegularExpression::MultilineOption);
    const QStringList files = dir.entryList({"*.h", "*.cpp"}, QDir::Files);
    QVERIFY(!files.isEmpty());
    QStringList wrong;
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = include.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!mayInclude.contains(target))
                wrong << name + " includes " + target;
        }
    }
    QCOMPARE(wrong, QStringList {});
}

QTEST_MAIN(TestLayering)
#include "tst_layering.moc"
