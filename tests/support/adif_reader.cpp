/*
 * Parses ADIF bytes in one pass into a header map and a list of record maps, stopping at the first
 * malformed specifier with a message in error and whatever was read so far. Each '<' begins a
 * specifier. One with a length takes exactly that many bytes after its '>' as data, and one
 * without a length must be EOH while in the header or EOR after it.
 */
#include "support/adif_reader.h"

namespace testing {

namespace {

struct Specifier {
    QByteArray name; // upper case
    QByteArray data;
};

} // namespace

AdifDocument readAdif(const QByteArray& file)
{
    AdifDocument doc;
    qsizetype pos = 0;
    // A file that begins with "<" has no header.
    bool inHeader = !file.startsWith('<');
    QMap<QByteArray, QByteArray> current;
    while (true) {
        const qsizetype open = file.indexOf('<', pos);
        if (open < 0)
            break;
        const qsizetype close = file.indexOf('>', open);
        if (close < 0) {
            doc.error = QStringLiteral("unclosed data specifier at %1").arg(open);
            return doc;
        }
        // "<CALL:5:S>" splits into CALL, 5 and S; a one-character type is accepted and otherwise
        // ignored.
        const QList<QByteArray> parts = file.mid(open + 1, close - open - 1).split(':');
        const QByteArray name = parts[0].trimmed().toUpper();
        pos = close + 1;
        if (parts.size() == 1) {
            if (name == "EOH" && inHeader) {
                inHeader = false;
            } else if (name == "EOR" && !inHeader) {
                doc.records.append(current);
                current.clear();
            } else {
                doc.error = QStringLiteral("unexpected <%1>").arg(QString::fromLatin1(name));
                return doc;
            }
            continue;
        }
        bool ok = false;
        const qsizetype length = parts[1].toLongLong(&ok);
        if (!ok || length < 0 || parts.size() > 3 || (parts.size() == 3 && parts[2].size() != 1)) {
            doc.error = QStringLiteral("bad data specifier <%1>")
                            .arg(QString::fromLatin1(file.mid(open + 1, close - open - 1)));
            return doc;
        }
        // The data must lie wholly inside the file: "<CALL:5>K1A" fails here instead of yielding a
        // short value.
        if (pos + length > file.size()) {
            doc.error = QStringLiteral("data of %1 runs past the end").arg(QString::fromLatin1(name));
            return doc;
        }
        // Header fields and record fields go into separate maps, so a name may appear once in the
        // header and once in each record.
        auto& target = inHeader ? doc.header : current;
        if (target.contains(name)) {
            doc.error = QStringLiteral("%1 twice in one record").arg(QString::fromLatin1(name));
            return doc;
        }
        target.insert(name, file.mid(pos, length));
        pos += length;
    }
    // Reaching the end while still in the header means no <EOH>; leftover fields mean a record was
    // never closed.
    if (inHeader)
        doc.error = QStringLiteral("no <EOH>");
    else if (!current.isEmpty())
        doc.error = QStringLiteral("last record without <EOR>");
    return doc;
}

} // namespace testing
