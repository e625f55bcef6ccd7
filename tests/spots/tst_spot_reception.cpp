// The TNC stream cut into lines over the receive window's text, without a
// window: pieces of any size, repeats, "List DX Only", an endless line, the
// fields of a spot line, the trim, and how the text is shown.

#include "spots/receive_text.h"
#include "spots/receive_view.h"
#include "spots/spot_line.h"
#include "spots/spot_reception.h"

#include "support/spot_lines.h"

#include <QTest>

namespace {

// One spot as the reception handed it on: the frequency text, the call and the whole line. The
// defaulted == lets QCOMPARE compare whole lists of them, field by field.
struct Forwarded {
    QString frequency, call, line;
    bool operator==(const Forwarded&) const = default;
};

// Distinct non-spot lines of `total` characters in all (at least 7).
QString fillerLines(int total)
{
    // Each line is "F", a four-digit count, dots up to `size - 2` characters, then CR LF, so each
    // line is exactly `size` characters and differs from the others. Differing lines matter
    // because the reception drops lines it has just seen.
    QString out;
    for (int n = 0; out.size() < total; ++n) {
        const int left = total - int(out.size());
        // 50-character lines while 57 or more remain, then the rest as one line. Example, total
        // 120: 50, then 50, then a last line of 20. Going on with 50 at, say, 55 left would leave
        // 5 characters. That is too few for "F0000" plus CR LF, and leftJustified never shortens
        // its text.
        const int size = left >= 57 ? 50 : left; // never leave less than 7
        out += QString("F%1").arg(n, 4, 10, QChar('0')).leftJustified(size - 2, '.') + "\r\n";
    }
    return out;
}

// A reception over its own receive text, noting what it hands on.
struct Receiver {
    // Declared before `reception`, which takes it by reference. Members are built in declaration
    // order, so the window exists before the reception that writes into it.
    spots::ReceiveText window;
    // The lambda below reads this flag on each call, so a test can set it after the Receiver is
    // built.
    bool dxOnly = false;
    QList<Forwarded> forwarded;
    // The reception writes shown lines into `window` and passes each spot it cuts to the second
    // lambda.
    spots::SpotReception reception {window, [this] { return dxOnly; },
        [this](const spots::SpotLine& s) {
            forwarded.append({s.frequencyText, s.call, s.line});
        }};

    // Hands the stream on in slices of `piece` bytes; the last slice is whatever is left. `piece`
    // must be above zero, or `at` never moves. The test maps its 0 row to the whole stream
    // instead.
    void feed(const QByteArray& stream, int piece)
    {
        for (qsizetype at = 0; at < stream.size(); at += piece)
            reception.takeTncBytes(stream.mid(at, piece));
    }
};

} // namespace

// Registers Forwarded with Qt's meta-type system, so Qt can hold its values as variants.
Q_DECLARE_METATYPE(Forwarded)

class TestSpotReception : public QObject {
    Q_OBJECT
private slots:
    void streamInPiecesIsCutIntoLines_data();
    void streamInPiecesIsCutIntoLines();
    void repeatsAreDropped_data();
    void repeatsAreDropped();
    void dxOnlyShowsSpotLinesAlone();
    void lineWaitsForItsLineFeed();
    void endlessLineIsBounded();
    void spotLineFields_data();
    void spotLineFields();
    void trimKeepsTheEnd_data();
    void trimKeepsTheEnd();
    void lineBreaksAsShown_data();
    void lineBreaksAsShown();
};

void TestSpotReception::streamInPiecesIsCutIntoLines_data()
{
    QTest::addColumn<int>("piece");
    // The test turns 0 into the stream's full size, so this row gives one call with everything.
    QTest::newRow("all at once") << 0; // 0: the whole stream
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("7 bytes") << 7;
    QTest::newRow("81 bytes: cut between CR and LF") << 81;
    QTest::newRow("100 bytes") << 100;
}

void TestSpotReception::streamInPiecesIsCutIntoLines()
{
    QFETCH(int, piece);
    const QString login = "login: K1ZZ\r\n";
    const QString first = testing::clusterSpotLine("VE3ABC");
    // The call is kept exactly as sent: it is forwarded in lower case, not upper-cased.
    const QString second = testing::clusterSpotLine("k1abc", "7025.5", "cw"); // lower-case call as sent
    // No line end follows, so this text must stay in the reception's buffer and never reach the
    // window.
    const QString partial = "DX de N1XX:     35";
    // `second.mid(5)` drops the leading "DX de" so that it can be sent as "dx de". This shows that
    // a lower-case prefix still marks a spot line.
    const QByteArray stream = (login + first + "dx de" + second.mid(5) + partial).toLatin1();

    Receiver r;
    // Every slice size must give the same result: the lines are cut the same whatever the slices.
    r.feed(stream, piece > 0 ? piece : int(stream.size()));

    const QString lowerSecond = "dx de" + second.mid(5);
    QCOMPARE(
        r.forwarded, (QList<Forwarded> {{"14025.0", "VE3ABC", first}, {"7025.5", "k1abc", lowerSecond}}));
    // The window holds only whole lines, with their CR LF as received, and the second spot's
    // lower-case "dx de" as sent.
    QCOMPARE(r.window.text(), login + first + lowerSecond);
    // The buffer keeps a line feed in front of the unfinished text. The "\n\n" in
    // lineWaitsForItsLineFeed shows the same leading line feed.
    QCOMPARE(r.reception.TNCBuffer(), "\n" + partial);
}

void TestSpotReception::repeatsAreDropped_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("again");
    QTest::addColumn<int>("shown");
    const QString spot = testing::clusterSpotLine("VE3ABC");
    QTest::newRow("spot right again") << spot << "" << spot << 1;
    // The repeat check ignores case: the lower-cased copy of the spot is dropped too.
    QTest::newRow("in another case") << spot << "" << spot.toLower() << 1;
    QTest::newRow("non-spot line again") << "WWV SFI=120\r\n"
                                         << ""
                                         << "WWV SFI=120\r\n"
                                         << 1;
    // Case is ignored beyond ASCII as well: é and ë match É and Ë.
    QTest::newRow("accented letters in another case") << QString::fromUtf8("H\u00e9llo Zo\u00eb\r\n") << ""
                                                      << QString::fromUtf8("H\u00c9LLO ZO\u00cb\r\n") << 1;
    // A line that matches the end of an earlier, longer line counts as already seen.
    QTest::newRow("the end of a longer line") << "To ALL de K1TTT: WWV SFI=120\r\n"
                                              << ""
                                              << "WWV SFI=120\r\n"
                                              << 1;
    // The first line stands at position 1: seen while the text is at most
    // 801 characters long.
    QTest::newRow("801 characters: still seen") << spot << fillerLines(801 - spot.size()) << spot << 1;
    // One more character of filler puts the first line out of reach of the repeat check, so the
    // same spot is shown and forwarded a second time.
    QTest::newRow("802 characters: counts again") << spot << fillerLines(802 - spot.size()) << spot << 2;
}

void TestSpotReception::repeatsAreDropped()
{
    QFETCH(QString, first);
    QFETCH(QString, between);
    QFETCH(QString, again);
    QFETCH(int, shown);
    Receiver r;
    // 1000000 is more than any row's text, so each call hands the whole text on at once.
    r.feed((first + between).toLatin1(), 1000000);
    const qsizetype before = r.window.length();
    const int forwardedBefore = int(r.forwarded.size());
    r.feed(again.toLatin1(), 1000000);
    // The window grows on the second feed only when the line counts again.
    QCOMPARE(r.window.length() > before, shown == 2);
    // Counted without regard to case, so a lower-cased repeat that had been added would show up
    // here as a second copy.
    QCOMPARE(r.window.text().count(first, Qt::CaseInsensitive), shown);
    // Only spot lines are forwarded. A dropped repeat forwards nothing, and a counted one forwards
    // once: shown 1 gives 0, shown 2 gives 1.
    if (spots::isSpotLine(first))
        QCOMPARE(int(r.forwarded.size()) - forwardedBefore, shown - 1);
}

void TestSpotReception::dxOnlyShowsSpotLinesAlone()
{
    Receiver r;
    r.dxOnly = true;
    const QString spot = testing::clusterSpotLine("VE3ABC");
    // "Hello K1ZZ" and "73" are not spot lines.
    r.feed(("Hello K1ZZ\r\n" + spot + "73\r\n").toLatin1(), 1000);
    // With dxOnly set, those two lines are left out of the window and only the spot line shows.
    QCOMPARE(r.window.text(), spot);
    // The spot is still forwarded once.
    QCOMPARE(r.forwarded.size(), 1);
}

void TestSpotReception::lineWaitsForItsLineFeed()
{
    Receiver r;
    // Two characters in all: nothing is cut, not even the empty line.
    r.reception.takeTncBytes("\n");
    // The buffer starts with a line feed of its own, so one line feed makes "\n\n".
    QCOMPARE(r.reception.TNCBuffer(), QString("\n\n"));
    QCOMPARE(r.window.text(), QString());

    const QString spot = testing::clusterSpotLine("VE3ABC");
    // The first 40 characters hold no line end, so nothing is forwarded yet.
    r.reception.takeTncBytes(spot.left(40).toLatin1());
    QCOMPARE(r.forwarded.size(), 0);
    r.reception.takeTncBytes(spot.mid(40).toLatin1());
    QCOMPARE(r.forwarded.size(), 1);
    // The lone line feed comes out as an empty line in front of the spot once the spot's own line
    // end arrives.
    QCOMPARE(r.window.text(), "\n" + spot);
}

void TestSpotReception::endlessLineIsBounded()
{
    Receiver r;
    // 4000 bytes of 'z', 256 times over, makes 1,024,000 bytes with no line feed at all.
    const QByteArray noise(4000, 'z');
    qsizetype largest = 0;
    for (int i = 0; i < 256; ++i) { // a megabyte without a line feed
        r.reception.takeTncBytes(noise);
        // The largest buffer size seen after any slice. The bound must hold all along the way, not
        // only at the end.
        largest = std::max(largest, r.reception.TNCBuffer().size());
    }
    QVERIFY2(largest <= spots::SpotReception::kLineLimit, qPrintable(QString::number(largest)));
    // None of the noise ever becomes a line in the window.
    QCOMPARE(r.window.text(), QString());
    // The stream goes on: the next whole line is taken as usual.
    const QString spot = testing::clusterSpotLine("VE3ABC");
    // The CR LF ends the bounded noise. The spot after it is then cut on its own, and the noise
    // does not end up in front of it.
    r.reception.takeTncBytes(("\r\n" + spot).toLatin1());
    QCOMPARE(r.forwarded.size(), 1);
    // The forwarded line is the spot's text alone.
    QCOMPARE(r.forwarded.at(0).line, spot);
}

void TestSpotReception::spotLineFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("spotter");
    QTest::addColumn<QString>("time");
    const QString spot = testing::clusterSpotLine("VE3ABC");
    // The comment runs from character 3 to the end. The spotter field is upper-cased ("de" becomes
    // "DE"), and the time keeps four digits without the trailing "Z".
    QTest::newRow("standard") << spot << "14025.0"
                              << "VE3ABC" << spot.mid(3) << "DE W3LPL:"
                              << "1234";
    // The columns stand where they stand whatever the widths of the
    // spotter, the frequency and the call: a cut that follows the blanks
    // instead reads the wrong field on one of these.
    const QString longSpotter = testing::spotLineFrom("VE3ABC-#", "7025.5", "KP4/VE3ABCDEF", "CQ", "0102Z");
    QTest::newRow("spotter fills its columns, 13-character call")
        << longSpotter << "7025.5"
        << "KP4/VE3ABCDEF" << longSpotter.mid(3) << "DE VE3ABC-#"
        << "0102";
    const QString shortSpotter = testing::spotLineFrom("K1A", "1296025.0", "W1AW", "CQ", "2359Z");
    QTest::newRow("short spotter, frequency fills its columns") << shortSpotter << "1296025.0"
                                                                << "W1AW" << shortSpotter.mid(3) << "DE K1A:"
                                                                << "2359";
    const QString oneLetter = testing::spotLineFrom("K1AB", "1830.1", "N1A", "SS", "0000Z");
    QTest::newRow("three-character call, 160 m") << oneLetter << "1830.1"
                                                 << "N1A" << oneLetter.mid(3) << "DE K1AB:"
                                                 << "0000";
    // A line shorter than every column gives empty fields rather than failing.
    QTest::newRow("DX alone") << "DX"
                              << ""
                              << ""
                              << ""
                              << ""
                              << "";
    // The frequency text is kept as it stands even though it is no number; spotLineFields then
    // expects no kHz value for it.
    QTest::newRow("ends inside the frequency") << "DX de W3LPL:   14 0"
                                               << "14 0"
                                               << ""
                                               << "de W3LPL:   14 0"
                                               << "DE W3LPL:"
                                               << "";
    // The first 30 characters end partway through the call, so only "VE3A" is read and the time is
    // empty.
    QTest::newRow("ends inside the call") << spot.left(30) << "14025.0"
                                          << "VE3A"
                                          << "de W3LPL:     14025.0  VE3A"
                                          << "DE W3LPL:"
                                          << "";
    // The spotter field comes out as "X", upper-cased. The CR LF stays at the end of the comment.
    QTest::newRow("line end stays in the comment") << "DX  x  \r\n"
                                                   << ""
                                                   << ""
                                                   << "x  \r\n"
                                                   << "X"
                                                   << "";
    // Latin-1 bytes map one character each. The spotter's é is upper-cased to É, while the call's
    // ÿ is kept as sent.
    const QString latin1 = QString::fromLatin1("DX de \xe9\xe9\xe9:").leftJustified(15) + "  14025.0  "
        + QString::fromLatin1("K1\xff");
    QTest::newRow("Latin-1 characters one for one")
        << latin1 << "14025.0" << QString::fromLatin1("K1\xff") << latin1.mid(3)
        << QString::fromLatin1("DE \xc9\xc9\xc9:") << "";
    // A stray byte before the call's column (a carriage return, a telnet
    // byte) moves the call along it: the call is its column's first word.
    QString shifted = testing::spotLineFrom("W3LPL", "14025.0", "XY");
    // Overwrites one character of the line, so that 'C' stands at the end of the call's column
    // with blanks before it.
    shifted[37] = u'C';
    QTest::newRow("call shifted, a letter left at the column's end") << shifted << "14025.0"
                                                                     << "XY" << shifted.mid(3) << "DE W3LPL:"
                                                                     << "1234";
    QString controlInCall = testing::spotLineFrom("W3LPL", "14025.0", "K1ABC");
    // Puts a carriage return in place of one of the call's characters. The call then reads "K1BC":
    // the control character and the letter it replaced are gone.
    controlInCall[28] = u'\r';
    QTest::newRow("control character inside the call taken out")
        << controlInCall << "14025.0"
        << "K1BC" << controlInCall.mid(3) << "DE W3LPL:"
        << ""; // the comment ends at its carriage return
}

void TestSpotReception::spotLineFields()
{
    QFETCH(QString, line);
    QFETCH(QString, frequency);
    QFETCH(QString, call);
    QFETCH(QString, comment);
    QFETCH(QString, spotter);
    QFETCH(QString, time);
    const spots::SpotLine s = spots::cutSpotLine(line);
    QCOMPARE(s.line, line);
    QCOMPARE(s.frequencyText, frequency);
    // A kHz value exists only when the frequency text is a number; empty text and "14 0" have
    // none.
    QCOMPARE(s.kHz.has_value(), !frequency.isEmpty() && frequency != "14 0");
    if (s.kHz)
        QCOMPARE(*s.kHz, frequency.toDouble());
    QCOMPARE(s.call, call);
    QCOMPARE(s.comment, comment);
    QCOMPARE(s.spotter, spotter);
    QCOMPARE(s.time, time);
}

void TestSpotReception::trimKeepsTheEnd_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("caret");
    // Past 10000 characters the trim keeps the last 9000, and the caret goes to 8999, the index of
    // the last kept character.
    QTest::newRow("10001: the last 9000") << 10001 << 9000 << 8999;
    // At exactly 10000 nothing is cut; only longer text is trimmed.
    QTest::newRow("10000: unchanged") << 10000 << 10000 << 9999;
    QTest::newRow("3 characters") << 3 << 3 << 2;
    // With two characters the caret stays at 0. With three it moves to 2, as in the row above.
    QTest::newRow("2 characters: caret stays") << 2 << 2 << 0;
}

void TestSpotReception::trimKeepsTheEnd()
{
    QFETCH(int, length);
    QFETCH(int, kept);
    QFETCH(int, caret);
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar('a' + i % 26);
    spots::ReceiveText window;
    window.append(text);
    window.trim();
    QCOMPARE(window.text(), text.right(kept));
    QCOMPARE(window.caret(), caret);
}

void TestSpotReception::lineBreaksAsShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("shownCaret");
    // CR LF, a lone CR and a lone LF each become one "\n". Caret 6 is on the LF after 'c'. The CR
    // of the CR LF before it is gone, so it moves back one to 5, the shown break after 'c'.
    QTest::newRow("CR LF, CR, LF each one break") << "a\r\nb\rc\nd" << 6 << "a\nb\nc\nd" << 5;
    // A caret on the LF of a CR LF lands on the single shown break, at index 2.
    QTest::newRow("caret on the LF of a CR LF") << "ab\r\n" << 3 << "ab\n" << 2;
    // A caret past the end stays past the end of the shorter shown text: 4 becomes 3.
    QTest::newRow("caret past the end") << "ab\r\n" << 4 << "ab\n" << 3;
}

void TestSpotReception::lineBreaksAsShown()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, shown);
    QFETCH(int, shownCaret);
    qsizetype at = caret;
    QCOMPARE(spots::shownText(text, at), shown);
    QCOMPARE(int(at), shownCaret);
}

// No QApplication is created: these checks run without a window.
QTEST_APPLESS_MAIN(TestSpotReception)
#include "tst_spot_reception.moc"
