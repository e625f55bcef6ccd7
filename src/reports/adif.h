#pragma once
// The ADIF export: a short header and one record per contact, with the
// entity, state and continent of the contact's section.

#include "log/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace reports {

// The operator's answers that go into every record; an empty answer leaves
// its field out.
struct AdifAnswers {
    QString power;
    QString comment;
};

// The four-digit "hhmm" time of a stored "hh:mm:ss" time: the hours before
// the first colon and the minutes after it, cut to four characters and
// filled with leading zeros ("9:05:00" gives "0905"; a time without a colon
// is used as it is).
QString adifTimeOn(const QString& storedTime);

// "<NAME:length>value", or "<NAME:length:type>value" with a type; the
// length counts the bytes of the value as written.
QByteArray adifField(const QString& name, const QString& value, const QString& type = {});

// One contact's record: three lines and an empty line.
QByteArray AdifRecord(const logbook::LogRecord& r, uint8_t contestMode, const AdifAnswers& answers);

// The whole file. `mainCaption` names the program; `exportedAt` is the local
// time written in the header.
QByteArray adifFile(const logbook::ContactLog& log, uint8_t contestMode, const AdifAnswers& answers,
    const QString& mainCaption, const QDateTime& exportedAt);

} // namespace reports
