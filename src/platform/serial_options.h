#pragma once
// The serial settings as the rig and TNC windows offer them: one option
// button a value, in the windows' order, and the settings text a port opens
// with ("9600,N,8,1"), built from the fields the settings files keep.

#include <QString>
#include <array>

namespace platform {

// One option button of a group: its control name and the value it stands for.
struct SerialOption {
    const char* control;
    const char* value;
};

// The rig offers all nine rates; the TNC the first six (up to 19200).
inline constexpr std::array<SerialOption, 9> kBaudOptions = {{{"optBaud12", "1200"}, {"optBaud24", "2400"},
    {"optBaud48", "4800"}, {"optBaud96", "9600"}, {"optBaud144", "14400"}, {"optBaud192", "19200"},
    {"optBaud288", "28800"}, {"optBaud384", "38400"}, {"optBaud560", "56000"}}};
inline constexpr size_t kTncBaudOptionCount = 6;
inline constexpr std::array<SerialOption, 3> kParityOptions
    = {{{"optParityOdd", "O"}, {"optParityNone", "N"}, {"optParityEven", "E"}}};
inline constexpr std::array<SerialOption, 2> kDataOptions = {{{"optData7", "7"}, {"optData8", "8"}}};
inline constexpr std::array<SerialOption, 2> kStopOptions = {{{"optStop1", "1"}, {"optStop2", "2"}}};
inline constexpr std::array<SerialOption, 3> kPowerOptions
    = {{{"optPowerNone", "N"}, {"optPowerRTS", "R"}, {"optPowerDTR", "D"}}};

// "9600,N,8,1" from the four fields; the baud rate is saved in a fixed-width
// field, so its trailing blanks are dropped.
QString serialSettingsText(
    const QString& baud, const QString& parity, const QString& dataBits, const QString& stopBits);

} // namespace platform
