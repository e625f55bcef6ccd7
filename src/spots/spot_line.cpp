#include "spots/spot_line.h"

#include "platform/seqfile.h"
#include "spots/spot_intake.h"
#include "spots/text_cuts.h"

namespace spots {

namespace {

QString firstWord(const QString& text)
{
    const QString trimmed = trimBlanks(text);
    const qsizetype blank = trimmed.indexOf(u' ');
    return blank < 0 ? trimmed : trimmed.left(blank);
}

} // namespace

bool isSpotLine(const QString& line, bool oneBefore)
{
    if (line.startsWith(QLatin1String("DX"), Qt::CaseInsensitive))
        return true;
    return oneBefore && QStringView(line).mid(1).startsWith(QLatin1String("DX"), Qt::CaseInsensitive);
}

SpotLine spotOf(const QString& call, const QString& frequencyText, const QString& comment)
{
    SpotLine s;
    s.call = call;
    s.frequencyText = frequencyText;
    s.kHz = platform::parseNumber(frequencyText);
    s.comment = comment;
    s.upperComment = upperLatin1(comment);
    s.tag = sectionTag(call);

    QString x = s.upperComment;
    const qsizetype cr = x.indexOf(QChar(13));
    if (cr >= 0)
        x.truncate(cr);
    // What a cluster puts in besides text (a bell, an escape sequence, a
    // NUL) is shown nowhere: blanks keep every column where it was.
    x = blankedControls(x);

    const QString c = trimBlanks(x) + s.tag;
    s.spotter = trimBlanks(cutText(c, 1, 11));
    s.remarks = trimBlanks(cutText(c, 35, 25));
    s.listPrefix = trimBlanks(cutText(c, 62, 5));
    s.time = cutText(c, 68, 4);
    s.from = trimBlanks(cutText(c, 73, 4));

    // On a standard line the first 35 characters are the spotter, the
    // frequency and the call, and the last 12 the time and the locator; a
    // short comment keeps what it has and gets no tag.
    if (x.size() > 35)
        x = x.right(x.size() - 35);
    if (x.size() > 12)
        x = x.left(x.size() - 12) + QStringLiteral("  ") + s.tag;
    // Every word with a blank on each side, so that a search for " ON "
    // finds the first and the last word too.
    s.tableComment = u' ' + trimBlanks(x) + QStringLiteral("  ");
    return s;
}

SpotLine cutSpotLine(const QString& line)
{
    // Only the call's printable characters: a control character in the
    // field (a stray carriage return) is no part of any call.
    SpotLine s = spotOf(firstWord(withoutControls(cutText(line, 27, 13))), trimBlanks(cutText(line, 16, 9)),
        trimBlanks(cutFrom(line, 4)));
    s.line = line;
    return s;
}

} // namespace spots
