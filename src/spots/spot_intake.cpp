#include "spots/spot_intake.h"

#include "platform/seqfile.h"
#include "spots/spot_table.h"
#include "spots/text_cuts.h"

#include <algorithm>
#include <initializer_list>

namespace spots {

namespace {

struct TagRule {
    std::initializer_list<const char*> starts;
    const char* tag;
};

// The Canadian provinces and the US sections outside the 48 states that a
// call's prefix gives away, tried in this order on the call's first three
// characters.
const TagRule kThreeCharacterTags[] = {
    {{"VE9", "VE1", "VA1", "CY9", "CY0"}, " MAR "},
    {{"VE2", "VA2"}, " QC "},
    {{"VE3", "VA3"}, " ON "},
    {{"VE4", "VA4"}, " MB "},
    {{"VE5", "VA5"}, " SK "},
    {{"VE6", "VA6"}, " AB "},
    {{"VE7", "VA7"}, " BC "},
    {{"VE8", "VY1"}, " NT "},
    {{"VO1", "VO2"}, " NL "},
    {{"VY2"}, " MAR "},
    {{"VY0"}, " NT "},
    {{"AH6", "KH6", "NH6", "WH6", "AH7", "KH7", "NH7", "WH7"}, " PAC "},
    {{"KP3", "KP4", "NP3", "NP4", "WP3", "WP4"}, " PR "},
    {{"KP2", "NP2", "WP2"}, " VI "},
};
const TagRule kAlaska = {{"AL", "KL", "NL", "WL"}, " AK "};

bool startsWithOneOf(const QString& start, const TagRule& rule)
{
    return std::any_of(rule.starts.begin(), rule.starts.end(),
        [&start](const char* s) { return start == QLatin1String(s); });
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString listFrequencyText(double mhz)
{
    QString text = QString::number(mhz, 'g', 15);
    if (text.contains(u'e'))
        text = text.toUpper();
    return text;
}

} // namespace

QString sectionTag(const QString& call)
{
    // Every prefix above has one of these second letters; most calls do
    // not, and are done with here.
    if (call.size() < 2 || !QStringView(u"EAYOHPL").contains(call.at(1)))
        return {};
    const QString three = call.left(3);
    for (const TagRule& rule : kThreeCharacterTags) {
        if (startsWithOneOf(three, rule))
            return QLatin1String(rule.tag);
    }
    if (startsWithOneOf(call.left(2), kAlaska))
        return QLatin1String(kAlaska.tag);
    return {};
}

bool isSpotRequest(const QString& upperComment)
{
    // " NEED" has no blank after it, so that NEEDED and NEEDS count too.
    // Each word is tried only after a blank followed by its first letter:
    // a comment is mostly blanks that are followed by other blanks.
    const QStringView text(upperComment);
    for (qsizetype at = text.indexOf(u' '); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u' ', at + 1)) {
        const QStringView rest = text.mid(at);
        switch (rest.at(1).unicode()) {
        case u'N':
            if (rest.startsWith(QLatin1String(" NEED")))
                return true;
            break;
        case u'S':
            if (rest.startsWith(QLatin1String(" SPOT ")))
                return true;
            break;
        case u'P':
            for (const char* word : {" POST ", " PSE ", " PLEASE "}) {
                if (rest.startsWith(QLatin1String(word)))
                    return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

bool passesCallFilter(const QString& call)
{
    return !call.isEmpty() && QStringLiteral("KANWVCX").contains(call.at(0));
}

std::optional<ScreenedSpot> screenSpot(const SpotLine& spot)
{
    if (!spot.kHz || isSpotRequest(spot.upperComment) || !passesCallFilter(spot.call))
        return std::nullopt;
    return ScreenedSpot {spot, *spot.kHz / 1000};
}

void fileSpot(SpotTable& t, const ScreenedSpot& spot, const QDateTime& filedAt)
{
    auto down = [](auto& column) { std::move(column.begin() + 1, column.end(), column.begin()); };
    down(t.SpotCall);
    down(t.SpotFreq);
    down(t.SpotTime);
    down(t.SpotPrefix);
    down(t.SpotComment);
    t.SpotCall[kNewestSlot] = spot.line.call;
    t.SpotFreq[kNewestSlot] = float(spot.mhz);
    t.SpotTime[kNewestSlot] = filedAt;
    t.SpotPrefix[kNewestSlot] = CallPrefix(spot.line.call);
    t.SpotComment[kNewestSlot] = spot.line.tableComment;
}

QString CallPrefix(const QString& call)
{
    const qsizetype length = call.size();
    if (length < 3)
        return {};
    // Positions are 1-based; 0 means none.
    qsizetype slash = 0;
    qsizetype lastDigit = 0;
    qsizetype firstDigit = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (call.at(i) == u'/')
            slash = i + 1;
        if (isAsciiDigit(call.at(i))) {
            lastDigit = i + 1;
            if (firstDigit == 0)
                firstDigit = i + 1;
        }
    }
    const qsizetype end = lastDigit > 0 ? lastDigit : length;
    if (slash == 0)
        return call.left(end);
    // A slash in the first half puts a country prefix before the call.
    if (double(slash) < double(length) / 2 + 1)
        return call.left(slash - 1);
    const QString after = cutText(call, slash + 1, end);
    if (!platform::parseNumber(after))
        return after;
    // A call area digit replaces the call's own: KA1AAAA/7 is KA7.
    return call.left(firstDigit > 0 ? firstDigit - 1 : 0) + after;
}

SpotListRow spotListRow(const ScreenedSpot& spot, const QString& neededMark)
{
    const SpotLine& s = spot.line;
    return {
        s.call,
        listFrequencyText(spot.mhz),
        neededMark,
        QStringLiteral("Section"),
        s.spotter + QStringLiteral("    ") + s.remarks + s.tag,
        s.listPrefix,
        s.time,
        s.from,
    };
}

} // namespace spots
