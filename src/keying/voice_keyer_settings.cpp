#include "keying/voice_keyer_settings.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <cmath>
#include <limits>

namespace keying {

namespace {
VoiceKeyerSettings theSettings;

// The repeat timer counts whole milliseconds in a signed int; a number of
// seconds it cannot take makes the item unusable.
std::optional<int> repeatIntervalMs(const QString& seconds)
{
    const std::optional<double> s = platform::parseNumber(seconds);
    if (!s || !std::isfinite(*s) || *s < 0)
        return std::nullopt;
    const double ms = std::nearbyint(*s * 1000.0);
    if (ms > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(ms);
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
    platform::SeqWriter w;
    for (const QString& waveFile : s.Text)
        w.text(waveFile.trimmed()).endLine();
    w.text(s.Text10).endLine();
    w.integer(s.PttLine).endLine();
    w.text(s.txtPHLoop).endLine();
    w.text(s.Text11).endLine();
    return w.bytes();
}

bool saveVoiceKeyerSettings(const VoiceKeyerSettings& s)
{
    return platform::writeFileAtomically(start::workFile(QStringLiteral("wave2.txt")), voiceKeyerFileText(s));
}

void loadVoiceKeyerSettings()
{
    std::optional<platform::SeqReader> file
        = platform::SeqReader::open(start::workFile(QStringLiteral("wave2.txt")));
    if (!file)
        return;
    platform::SeqReader& r = *file;
    VoiceKeyerSettings& s = theSettings;

    for (QString& waveFile : s.Text) {
        const std::optional<QString> v = r.readText();
        if (!v)
            return;
        waveFile = *v;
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
    const std::optional<int> interval = repeatIntervalMs(*loop);
    if (!interval)
        return;
    s.tmrRepeatInterval = *interval;

    const std::optional<QString> address = r.readText();
    if (!address)
        return;
    s.Text11 = *address;
}

} // namespace keying
