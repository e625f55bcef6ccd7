#include "start/shared_preferences.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace start {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString openTag(const QString& key)
{
    return u'<' + key + u'>';
}
QString closeTag(const QString& key)
{
    return QStringLiteral("</") + key + u'>';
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
        const qsizetype semi = text[i] == u'&' ? text.indexOf(u';', i) : -1;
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
        else if (name.startsWith(u'#')) {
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
    const qsizetype lf = text.indexOf(u'\n', from);
    if (lf < 0)
        return text.size();
    return lf > from && text[lf - 1] == u'\r' ? lf - 1 : lf;
}

// Where an element stands in the text: its value lies between the end of
// its opening tag and the start of its closing tag.
struct ElementSpan {
    qsizetype tagStart = 0; // the "<" of the opening tag
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
    bool closed = false; // false: the text ended or broke before the closing tag
    bool shortForm = false; // written as <KEY/>
};

// Finds the first element named `key` as an XML reader sees the text, so that
// the tag written inside a comment, character data or a processing
// instruction is not taken for the element. The file has no root element of
// its own (one element per line), so the reader is given one around the
// lines after the declaration.
std::optional<ElementSpan> findElement(const QString& text, const QString& key)
{
    qsizetype bodyStart = 0;
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype declEnd = text.indexOf(QLatin1String("?>"));
        if (declEnd < 0)
            return std::nullopt;
        bodyStart = declEnd + 2;
    }
    const QString open = QStringLiteral("<quenda-elements>");
    const QString input = open + text.mid(bodyStart) + QStringLiteral("</quenda-elements>");
    // Offsets in the reader's input, less this, are offsets in the text.
    const qsizetype shift = open.size() - bodyStart;

    QXmlStreamReader xml(input);
    std::optional<ElementSpan> found;
    int depth = 0;
    int foundDepth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (!found && xml.qualifiedName() == key) {
                const qsizetype tagEnd = qsizetype(xml.characterOffset());
                ElementSpan span;
                span.tagStart = input.lastIndexOf(u'<', tagEnd - 1) - shift;
                span.valueStart = tagEnd - shift;
                span.valueEnd = span.valueStart;
                span.shortForm = input.mid(0, tagEnd).endsWith(QLatin1String("/>"));
                found = span;
                foundDepth = depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (found && depth == foundDepth) {
                if (!found->shortForm)
                    found->valueEnd
                        = input.lastIndexOf(QLatin1String("</"), qsizetype(xml.characterOffset()) - 1)
                        - shift;
                found->closed = true;
                return found;
            }
            --depth;
        }
    }
    // A reader error ends the walk: an element whose opening tag was seen is
    // one that was never closed; one never seen stays unknown.
    return found;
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
    const std::optional<QByteArray> bytes = platform::readWholeFile(path);
    if (!bytes)
        return false;

    // The file declares UTF-8; one written in a single-byte character set by
    // another program is still taken in, byte for character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(*bytes);

    // Only a line end is taken off: a file that stops right after its last
    // element keeps all of it.
    if (text.endsWith(kLineEnd))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    if (!text.trimmed().isEmpty())
        f.XMLText = text;
    return true;
}

bool SetXMLValue(const QString& key, const QString& value, uint8_t save)
{
    const QString upperKey = key.toUpper();
    const QString close = closeTag(upperKey);
    QString& text = folders().XMLText;

    const std::optional<ElementSpan> element = findElement(text, upperKey);
    if (!element) {
        text += kLineEnd + openTag(upperKey) + escaped(value) + close;
    } else if (element->shortForm) {
        text.replace(element->tagStart, element->valueStart - element->tagStart,
            openTag(upperKey) + escaped(value) + close);
    } else if (element->closed) {
        text.replace(element->valueStart, element->valueEnd - element->valueStart, escaped(value));
    } else {
        // An element that was never closed: the rest of its line becomes the
        // value and the closing tag, and every other line stays.
        text.replace(element->valueStart, endOfLine(text, element->valueStart) - element->valueStart,
            escaped(value) + close);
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
    const std::optional<ElementSpan> element = findElement(text, key.toUpper());
    if (!element || !element->closed)
        return std::nullopt;
    return unescaped(text.mid(element->valueStart, element->valueEnd - element->valueStart));
}

} // namespace start
