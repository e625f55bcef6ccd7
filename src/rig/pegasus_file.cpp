// The Ten-Tec Pegasus is not polled over a port: its control program keeps
// the rig's frequency and mode in "PEGASUS.OUT" in its own folder.

#include "platform/seqfile.h"
#include "rig/decoders.h"
#include "rig/reply_numbers.h"

#include <QDir>
#include <QFile>

namespace rig {

namespace {
// The file holds two short items; a file far larger is not the control
// program's, and is read no further than this.
constexpr qint64 kMostBytesRead = 4096;
} // namespace

QString pegasusFolder()
{
    const QByteArray named = qgetenv("QUENDA_PEGASUS_DIR");
    if (!named.isEmpty())
        return QString::fromLocal8Bit(named);
    return QDir::homePath() + QStringLiteral("/Pegasus");
}

RigReading ReadPegasusOut(const QByteArray& contents)
{
    platform::SeqReader r(contents);
    const std::optional<double> mhz = r.readNumber();
    if (!mhz)
        return {};
    RigReading reading {.freqMHz = asSingle(*mhz)};
    if (!reading.freqMHz)
        return {};
    std::optional<QString> mode = r.readText();
    if (!mode)
        return reading;
    if (!mode->isEmpty() && *mode != QLatin1String("CW"))
        mode = QStringLiteral("PH");
    reading.mode = mode;
    return reading;
}

RigReading ReadPegasusFile()
{
    QFile f(pegasusFolder() + QStringLiteral("/PEGASUS.OUT"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ReadPegasusOut(f.read(kMostBytesRead));
}

} // namespace rig
