#pragma once
// A reader of ADIF files written from the published format alone, to check
// what our writer produces: an optional header ended by <EOH>, then fields
// <NAME:LENGTH[:TYPE]>DATA, each record ended by <EOR>. Names are compared
// without regard to case; text between fields is ignored.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace testing {

struct AdifDocument {
    QMap<QByteArray, QByteArray> header; // upper-case name -> data
    QList<QMap<QByteArray, QByteArray>> records;
    QString error; // empty when the whole file was read
};

AdifDocument readAdif(const QByteArray& file);

} // namespace testing
