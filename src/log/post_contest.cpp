/*
 * Checks and normalises the date and time typed for late contacts. The patterns test the shape of
 * the text, and QDate and QTime test whether the values exist.
 */
#include "log/post_contest.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace logbook {

std::optional<QString> parsePostContestDate(const QString& text)
{
    static const QRegularExpression yearFirst(QStringLiteral(R"(^\s*(\d{4})/(\d{1,2})/(\d{1,2})\s*$)"));
    static const QRegularExpression monthFirst(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    QDate d;
    if (auto m = yearFirst.match(text); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (auto m = monthFirst.match(text); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    // A day or month out of range matches the pattern but gives an invalid date, so the text is
    // refused.
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

QString withTimeColon(const QString& text)
{
    static const QRegularExpression digitsOnly(QStringLiteral(R"(^\d{3,4}$)"));
    if (!digitsOnly.match(text).hasMatch())
        return text;
    QString withColon = text;
    // The colon goes before the last two digits, so "930" becomes "9:30".
    withColon.insert(text.size() - 2, ':');
    return withColon;
}

std::optional<QString> parsePostContestTime(const QString& typed)
{
    const QString text = withTimeColon(typed.trimmed());
    static const QRegularExpression clock(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const auto m = clock.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(
        m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // "2560" becomes "25:60", which matches the pattern but is no time of day. Valid input comes
    // back padded, so "930" gives "09:30".
    if (!t.isValid())
        return std::nullopt;
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace logbook
