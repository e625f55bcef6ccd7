#include "keying/keying_ports.h"

#include "platform/seqfile.h"

#include <QLineEdit>

#include <cmath>

namespace keying {

namespace {
// The control register sits at the base address + 2, and the port's address
// space ends at 32,767.
constexpr double kHighestBaseAddress = 32767 - 2;
constexpr double kHighestPortNumber = 255;
} // namespace

bool usablePortText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> port = platform::parseNumber(text);
    return port && std::nearbyint(*port) <= kHighestPortNumber;
}

platform::SettingBoxes::Judge portBoxJudge(const QString& field)
{
    return [field](const QString& text) -> std::optional<QString> {
        if (usablePortText(text))
            return std::nullopt;
        return QStringLiteral("%1 must be a whole number from 0 (none) to 255.").arg(field);
    };
}

platform::SettingBoxes::Judge parallelAddressBoxJudge(const QString& field)
{
    return [field](const QString& text) -> std::optional<QString> {
        // Nothing typed names no port: keying on the parallel port then keys
        // nothing, and a box an earlier run saved empty loads as it was.
        if (text.trimmed().isEmpty() || parallelBaseAddress(text))
            return std::nullopt;
        return QStringLiteral("%1 must be a number up to 32765 (&H7FFD), such as &H378.").arg(field);
    };
}

platform::SettingBoxes::Judge repeatBoxJudge(double longestSeconds)
{
    return [longestSeconds](const QString& text) -> std::optional<QString> {
        const std::optional<double> seconds = platform::parseNumber(text);
        if (text.trimmed().isEmpty() || (seconds && *seconds >= 0 && *seconds < longestSeconds))
            return std::nullopt;
        return QStringLiteral("Loop (Sec) must be a number of seconds from 0 to under %1.")
            .arg(longestSeconds);
    };
}

void zeroUnlessNumber(QLineEdit* box)
{
    if (!platform::parseNumber(box->text()))
        box->setText(QStringLiteral("0"));
}

std::optional<int> parallelBaseAddress(const QString& text)
{
    const std::optional<double> base = platform::parseNumber(text);
    if (!base || *base < 0 || *base > kHighestBaseAddress)
        return std::nullopt;
    return int(std::nearbyint(*base));
}

} // namespace keying
