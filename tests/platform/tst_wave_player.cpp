// The real wave player on a machine with no sound card: a short wave plays
// to its end, and a file that is missing or no sound fails without a hang.

#include "platform/wave_player.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {

// A mono 16-bit PCM wave of a 700 Hz tone.
QByteArray toneWave(double seconds)
{
    const int rate = 8000;
    const int n = int(rate * seconds);
    QByteArray samples;
    for (int i = 0; i < n; ++i) {
        const qint16 s = qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 700 * i / rate)));
        samples.append(reinterpret_cast<const char*>(&s), 2);
    }
    QByteArray out;
    const auto u32 = [&](quint32 v) {
        v = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&v), 4);
    };
    const auto u16 = [&](quint16 v) {
        v = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&v), 2);
    };
    out.append("RIFF");
    u32(36 + samples.size());
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(samples.size());
    return out + samples;
}

bool writeToneFile(const QString& path, double seconds)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(toneWave(seconds)) > 0;
}

// Lets events run while the player plays, at most `limitMs`; the time taken.
qint64 waitWhilePlaying(platform::WavePlayer& p, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (p.isPlaying() && t.elapsed() < limitMs)
        QTest::qWait(5);
    return t.elapsed();
}

} // namespace

class TestWavePlayer : public QObject {
    Q_OBJECT
private slots:
    void playsAShortWaveToItsEnd();
    void stopEndsThePlayingAtOnce();
    void playsToItsEndEveryTime_data();
    void playsToItsEndEveryTime();
    void fileThatCannotBePlayedFails_data();
    void fileThatCannotBePlayedFails();

private:
    QTemporaryDir dir_;
};

void TestWavePlayer::playsAShortWaveToItsEnd()
{
    const QString path = dir_.filePath("CQ.wav");
    QVERIFY(writeToneFile(path, 0.3));

    auto player = platform::makeWavePlayer();
    QVERIFY2(player->play(path), qPrintable(player->errorString()));
    QVERIFY(player->isPlaying());
    const qint64 took = waitWhilePlaying(*player, 10000);
    QVERIFY2(!player->isPlaying(), "still playing after 10 s");
    QVERIFY2(player->errorString().isEmpty(), qPrintable(player->errorString()));
    // It played, in real time: not a failure that ended it at once.
    QVERIFY2(took >= 250, qPrintable(QString::number(took)));

    // The same player plays again after its end, and after a close.
    QVERIFY(player->play(path));
    QVERIFY(player->isPlaying());
    player->close();
    QVERIFY(!player->isPlaying());
}

void TestWavePlayer::stopEndsThePlayingAtOnce()
{
    const QString path = dir_.filePath("long.wav");
    QVERIFY(writeToneFile(path, 5));
    auto player = platform::makeWavePlayer();
    QVERIFY(player->play(path));
    QTest::qWait(50);
    QVERIFY(player->isPlaying());
    player->stop();
    QVERIFY(!player->isPlaying());
}

void TestWavePlayer::playsToItsEndEveryTime_data()
{
    // The voice keyer closes the player before every message: the message
    // after it must play whole, as push-to-talk is held until it ends.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("sameFile");
    QTest::newRow("the same message after a close") << true << true;
    QTest::newRow("another message after a close") << true << false;
    QTest::newRow("the same message again") << false << true;
    QTest::newRow("another message") << false << false;
}

void TestWavePlayer::playsToItsEndEveryTime()
{
    QFETCH(bool, closed);
    QFETCH(bool, sameFile);
    const QString first = dir_.filePath("F1.wav");
    const QString second = dir_.filePath("F2.wav");
    QVERIFY(writeToneFile(first, 0.4));
    QVERIFY(writeToneFile(second, 0.4));
    auto player = platform::makeWavePlayer();
    for (int round = 0; round < 8; ++round) {
        const QString path = sameFile || round % 2 == 0 ? first : second;
        if (closed)
            player->close();
        QVERIFY2(player->play(path), qPrintable(player->errorString()));
        // Looked at as the voice keyer's timer does, every 40 ms.
        QElapsedTimer t;
        t.start();
        while (player->isPlaying() && t.elapsed() < 10000)
            QTest::qWait(40);
        QVERIFY2(player->errorString().isEmpty(), qPrintable(player->errorString()));
        QVERIFY2(t.elapsed() >= 300,
            qPrintable(QStringLiteral("play %1 ended after %2 ms").arg(round + 1).arg(t.elapsed())));
    }
}

void TestWavePlayer::fileThatCannotBePlayedFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // none: no file at all
    QTest::addColumn<bool>("refusedAtOnce");
    QTest::newRow("missing") << "missing.wav" << QByteArray() << true;
    QTest::newRow("a folder") << "folder.wav" << QByteArray() << true;
    QTest::newRow("text, not sound") << "text.wav" << QByteArray("RIFF this is no wave at all, only text...")
                                     << false;
    QTest::newRow("empty") << "empty.wav" << QByteArray("") << false;
}

void TestWavePlayer::fileThatCannotBePlayedFails()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refusedAtOnce);
    const QString path = dir_.filePath(name);
    if (name == "folder.wav") {
        QVERIFY(QDir(dir_.path()).mkpath(name));
    } else if (!bytes.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto player = platform::makeWavePlayer();
    const bool started = player->play(path);
    QCOMPARE(started, !refusedAtOnce);
    waitWhilePlaying(*player, 5000);
    QVERIFY(!player->isPlaying());
    QVERIFY2(player->errorString().contains(path), qPrintable(player->errorString()));
}

QTEST_GUILESS_MAIN(TestWavePlayer)
#include "tst_wave_player.moc"
