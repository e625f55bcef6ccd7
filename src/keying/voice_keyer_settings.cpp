#include "keying/voice_keyer_settings.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>

namespace keying {

namespace {
VoiceKeyerSettings theSettings;

// The repeat timer counts whole milliseconds in a signed int; a number of
// seconds it cannot take makes the item unusable.
std::optional<int> loopIntervalMs(const QString& seconds)
{
    const std::optional<double> s = platform::parseNumber(seconds);
    if (!s || !std::isfinite(*s) || *s < 0)
        return std::nullopt;
    const double ms = std::nearbyint(*s * 1000.0);
    if (ms > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(ms);
}
// Bytes above 127 that read as UTF-8 without a fault.
bool isMultiByteUtf8(const QByteArray& bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

// A wave file's path as the file keeps it. The file is single-byte text, and
// a path with a character outside Latin-1 (a home folder named in Greek,
// say) has no single-byte form: it is kept as UTF-8 instead, so that it comes
// back whole. The reader tells the two apart by the bytes themselves: text
// that is valid UTF-8 with bytes above 127 is read as UTF-8, anything else as
// Latin-1, as the files have always been. A Latin-1 path whose bytes would
// pass for UTF-8 is kept as UTF-8 too, so that it also comes back as it was.
QByteArray pathBytes(const QString& path)
{
    bool latin1 = true;
    for (const QChar c : path)
        latin1 = latin1 && c.unicode() <= 0xFF;
    if (latin1) {
        const QByteArray bytes = path.toLatin1();
        if (!isMultiByteUtf8(bytes))
            return bytes;
    }
    return path.toUtf8();
}

QString pathFromFile(const QString& item)
{
    const QByteArray bytes = item.toLatin1();
    return isMultiByteUtf8(bytes) ? QString::fromUtf8(bytes) : item;
}

} // namespace

VoiceKeyerSettings& voiceKeyerSettings()
{
    return theSettings;
}

void resetVoiceKeyerSettings()
{
    theSettings = VoiceKeyerSettings {};
}

QByteArray voiceKeyerFileText(const VoiceKeyerSettings& s)
{
    QByteArray out;
    for (const QString& waveFile : s.Text)
        out += '"' + pathBytes(waveFile.trimmed()) + "\"\r\n";
    platform::SeqWriter w;
    w.text(s.Text10).endLine();
    w.integer(s.PttLine).endLine();
    w.text(s.txtPHLoop).endLine();
    w.text(s.Text11).endLine();
    return out + w.bytes();
}

bool saveVoiceKeyerSettings(const VoiceKeyerSettings& s)
{
    return platform::writeFileAtomically(start::workFile(QStringLiteral("wave2.txt")), voiceKeyerFileText(s));
}

void loadVoiceKeyerSettings()
{
    std::optional<platform::SeqReader> file = platform::SeqReader::open(
        start::workFile(QStringLiteral("wave2.txt")), platform::SeqReader::Items::Typed);
    if (!file)
        return;
    platform::SeqReader& r = *file;
    VoiceKeyerSettings& s = theSettings;

    for (QString& waveFile : s.Text) {
        const std::optional<QString> v = r.readText();
        if (!v)
            return;
        waveFile = pathFromFile(*v);
        s.loaded = true;
    }
    const std::optional<QString> port = r.readText();
    if (!port)
        return;
    s.Text10 = *port;

    const std::optional<qint64> line = r.readInteger();
    if (!line)
        return;
    // Another value leaves the selection as it was.
    if (*line >= 0 && *line <= 2)
        s.PttLine = int(*line);

    const std::optional<QString> loop = r.readText();
    if (!loop)
        return;
    s.txtPHLoop = *loop;
    const std::optional<int> interval = loopIntervalMs(*loop);
    if (!interval)
        return;
    s.tmrRepeatInterval = *interval;

    const std::optional<QString> address = r.readText();
    if (!address)
        return;
    s.Text11 = *address;
}

} // namespace keying
