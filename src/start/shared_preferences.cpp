#include "start/shared_preferences.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace start {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString openTag(const QString& key)
{
    return '<' + key + '>';
}
QString closeTag(const QString& key)
{
    return QStringLiteral("</") + key + '>';
}

// Other programs read this file as XML, so markup characters in a value are
// written as entities; line breaks too, so that each element keeps to its
// own line.
QString escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '\r':
            out += QStringLiteral("&#13;");
            break;
        case '\n':
            out += QStringLiteral("&#10;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype semi = text[i] == '&' ? text.indexOf(';', i) : -1;
        if (semi < 0) {
            out += text[i++];
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        char32_t code = 0;
        if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("apos"))
            code = '\'';
        else if (name.startsWith('#')) {
            bool ok = false;
            const uint n = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16)
                                                                : name.mid(1).toUInt(&ok);
            if (ok && n > 0 && n <= 0x10FFFF && (n < 0xD800 || n > 0xDFFF))
                code = n;
        }
        if (code == 0) {
            // Not an entity: the ampersand stands for itself.
            out += text[i++];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = semi + 1;
    }
    return out;
}

// The end of the line that holds position `from`.
qsizetype endOfLine(const QString& text, qsizetype from)
{
    const qsizetype lf = text.indexOf('\n', from);
    if (lf < 0)
        return text.size();
    return lf > from && text[lf - 1] == '\r' ? lf - 1 : lf;
}

} // namespace

QString xmlDeclaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
}

bool LoadXMLFile(const QString& path)
{
    Folders& f = folders();
    f.XMLFile = path;
    f.XMLText = xmlDeclaration();
    if (!QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    // The file declares UTF-8; one written in a single-byte character set by
    // another program is still taken in, byte for character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    // Only a line end is taken off: a file that stops right after its last
    // element keeps all of it.
    if (text.endsWith(kLineEnd))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    if (!text.trimmed().isEmpty())
        f.XMLText = text;
    return true;
}

bool SetXMLValue(const QString& key, const QString& value, uint8_t save)
{
    const QString upperKey = key.toUpper();
    const QString open = openTag(upperKey);
    const QString close = closeTag(upperKey);
    QString& text = folders().XMLText;

    const qsizetype openAt = text.indexOf(open);
    if (openAt >= 0) {
        const qsizetype valueAt = openAt + open.size();
        const qsizetype closeAt = text.indexOf(close, valueAt);
        if (closeAt >= 0) {
            text.replace(valueAt, closeAt - valueAt, escaped(value));
        } else {
            // An element that was never closed: the rest of its line becomes
            // the value and the closing tag, and every other line stays.
            text.replace(valueAt, endOfLine(text, valueAt) - valueAt, escaped(value) + close);
        }
    } else {
        text += kLineEnd + open + escaped(value) + close;
    }
    if (save == 1)
        return SaveXMLFile(folders().XMLFile);
    return true;
}

bool SaveXMLFile(const QString& path)
{
    folders().XMLFile = path;
    return platform::writeFileAtomically(path, (folders().XMLText + kLineEnd).toUtf8());
}

std::optional<QString> xmlValue(const QString& key)
{
    const QString& text = folders().XMLText;
    const QString open = openTag(key.toUpper());
    const qsizetype openAt = text.indexOf(open);
    if (openAt < 0)
        return std::nullopt;
    const qsizetype valueAt = openAt + open.size();
    const qsizetype closeAt = text.indexOf(closeTag(key.toUpper()), valueAt);
    if (closeAt < 0)
        return std::nullopt;
    return unescaped(text.mid(valueAt, closeAt - valueAt));
}

} // namespace start
