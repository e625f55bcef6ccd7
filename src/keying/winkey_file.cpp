#include "keying/winkey_file.h"

#include "platform/seqfile.h"
#include "start/folders.h"

namespace keying {

QString winKeyFilePath()
{
    // No data folder yet (a window made before the start-up found it): no
    // file, rather than one at the root of the file system.
    const QString& folder = start::folders().DataDir;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/WK.txt");
}

bool readWinKeyFile(const QByteArray& data, WinKeyFileValues& v)
{
    platform::SeqReader r(data);
    const std::optional<qint64> port = r.readIntegerIn(0, 255);
    if (!port)
        return false;
    v.port = uint8_t(*port);
    for (QString* box : {&v.wpm, &v.weight, &v.leadIn, &v.tail, &v.ratio}) {
        const std::optional<QString> text = r.readText();
        if (!text)
            return false;
        *box = *text;
    }
    for (uint8_t* byte : {&v.pinCfg, &v.mode}) {
        if (r.atEnd())
            return true;
        const std::optional<qint64> value = r.readIntegerIn(0, 255);
        if (!value)
            return false;
        *byte = uint8_t(*value);
    }
    return true;
}

QByteArray writeWinKeyFile(const WinKeyFileValues& v)
{
    platform::SeqWriter w;
    w.integer(v.port).endLine();
    for (const QString* box : {&v.wpm, &v.weight, &v.leadIn, &v.tail, &v.ratio})
        w.text(*box).endLine();
    w.integer(v.pinCfg).endLine();
    w.integer(v.mode).endLine();
    return w.bytes();
}

} // namespace keying
