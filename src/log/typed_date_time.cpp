/*
 * Reads typed dates and times with fixed patterns, then builds a QDate or QTime from the numbers,
 * so that a text of the right shape with impossible values is still refused. The log-date,
 * post-contest and edit-dialog formatters all go through parseTypedDate or parseTypedTime and
 * differ only in inserting a colon and keeping seconds.
 */
#include "log/typed_date_time.h"

#include "platform/keys.h"

#include <QRegularExpression>

namespace logbook {

std::optional<QDate> parseTypedDate(const QString& text)
{
    static const QRegularExpression yearFirst(QStringLiteral(R"(^\s*(\d{4})/(\d{1,2})/(\d{1,2})\s*$)"));
    static const QRegularExpression monthFirst(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    // A default QDate is invalid, so text matching neither pattern is refused below, as is a real
    // match like "2023/2/30".
    QDate d;
    if (auto m = yearFirst.match(text); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (auto m = monthFirst.match(text); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<TypedTime> parseTypedTime(const QString& text)
{
    static const QRegularExpression clock(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const auto m = clock.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The optional seconds group has length 0 when absent.
    const bool withSeconds = m.capturedLength(3) > 0;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), withSeconds ? m.captured(3).toInt() : 0);
    if (!t.isValid())
        return std::nullopt;
    return TypedTime {t, withSeconds};
}

void dateTimeKey(int& key, char separator)
{
    if (key != platform::key::Back && !(key >= '0' && key <= '9') && key != separator)
        key = 0;
}

std::optional<QString> logDateText(const QString& typed)
{
    const auto d = parseTypedDate(typed);
    if (!d)
        return std::nullopt;
    return d->toString(QStringLiteral("yyyy/MM/dd"));
}

QString withTimeColon(const QString& text)
{
    static const QRegularExpression digitsOnly(QStringLiteral(R"(^\d{3,4}$)"));
    if (!digitsOnly.match(text).hasMatch())
        return text;
    QString withColon = text;
    // The colon goes before the last two digits: "930" has size 3, so it is inserted at 1, giving
    // "9:30".
    withColon.insert(text.size() - 2, u':');
    return withColon;
}

std::optional<QString> postContestTimeText(const QString& typed)
{
    // Trimmed first because the digits-only pattern allows no blanks, so " 930 " still gets its
    // colon.
    const auto t = parseTypedTime(withTimeColon(typed.trimmed()));
    if (!t)
        return std::nullopt;
    return t->time.toString(QStringLiteral("HH:mm"));
}

std::optional<QString> editedTimeText(const QString& typed)
{
    const auto t = parseTypedTime(typed);
    if (!t)
        return std::nullopt;
    // Fields are padded to two digits: "9:5:7" becomes "09:05:07".
    return t->time.toString(t->withSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

} // namespace logbook
