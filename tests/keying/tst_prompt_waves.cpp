// The prompt waves that ship beside the program: one for each prompt the
// program asks for, named exactly so, and played to their end by the real
// player within a time limit, on a machine with no sound card.

#include "keying/voice_navigation.h"
#include "start/folders.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class TestPromptWaves : public QObject {
    Q_OBJECT
private slots:
    void everyPromptShipsAsAWave_data();
    void everyPromptShipsAsAWave();
    void aShippedPromptPlaysToItsEnd();
};

void TestPromptWaves::everyPromptShipsAsAWave_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
        {"Call", "Number", "Prec", "Check", "Section", "Dupe", "Needspot", "NavEn", "NavDis"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPromptWaves::everyPromptShipsAsAWave()
{
    QFETCH(QString, name);
    QFile f(QStringLiteral(QUENDA_SEED_DIR) + '/' + name + ".wav");
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray head = f.read(12);
    QCOMPARE(head.left(4), "RIFF");
    QCOMPARE(head.mid(8, 4), "WAVE");
    // Long enough to be heard, short enough not to hold the operator.
    QVERIFY(f.size() > 8000);
    QVERIFY(f.size() < 200000);
}

void TestPromptWaves::aShippedPromptPlaysToItsEnd()
{
    start::resetFolders();
    start::folders().ProgDir = QStringLiteral(QUENDA_SEED_DIR);
    keying::VoiceNavigation voice;
    QElapsedTimer t;
    t.start();

    voice.BlindKeyPhone("Dupe");
    QVERIFY(voice.isPlaying());
    voice.waitWhilePlaying();

    QVERIFY2(!voice.isPlaying(), "still playing at the wait's limit");
    // It played in real time, not a failure that ended it at once.
    QVERIFY2(t.elapsed() >= 300, qPrintable(QString::number(t.elapsed())));
    QVERIFY(t.elapsed() < keying::VoiceNavigation::kPromptWaitLimitMs);
    start::resetFolders();
}

QTEST_MAIN(TestPromptWaves)
#include "tst_prompt_waves.moc"
