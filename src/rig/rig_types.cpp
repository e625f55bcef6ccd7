/*
 * Holds the fixed table of rig-type presets, one row per entry of the rig window's type list, and
 * looks things up in it. The rows are in RigKind order, so a kind's numeric value is also its row.
 * Callers can get the whole table, get a kind's row by indexing, find the kind whose text matches
 * exactly, or test a type's text against the Yaesu name prefix.
 */
#include "rig/rig_types.h"

namespace rig {

namespace {

using K = RigKind;
using F = RigFamily;

// The CI-V commands carry the rig's bus address as their third pair: 64 is a
// common Icom default, 04 the Omni VI's.
constexpr std::array<RigTypePreset, kRigTypeCount> kTypes = {{
    {"None", K::None, F::None, "", "", "", false, "", "", false, false},
    {"Elecraft", K::Elecraft, F::Kenwood, "4800", "8", "2", true, "FA;", "MD;", false, false},
    {"Icom", K::Icom, F::CIV, "1200", "8", "1", true, "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, true},
    {"Icom 735", K::Icom735, F::CIV, "1200", "8", "1", true, "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true,
        true},
    {"Kenwood", K::Kenwood, F::Kenwood, "4800", "8", "2", true, "FA;", "MD;", false, false},
    {"Kenwood 2", K::Kenwood2, F::Kenwood, "4800", "8", "2", true, "IF;", "", false, false},
    {"Ten Tec Omni VI", K::TenTecOmniVI, F::CIV, "1200", "8", "1", true, "FE FE 04 E0 03 FD",
        "FE FE 04 E0 04 FD", true, false},
    {"Ten Tec Orion", K::TenTecOrion, F::Orion, "56000", "8", "1", true, "?AF", "?RMM", false, false},
    {"Ten Tec Fnt Pnl", K::TenTecFntPnl, F::TenTecFrontPanel, "56000", "8", "1", true, "3F 41 0D", "3F 4D 0D",
        true, false},
    {"Ten Tec Pegasus", K::TenTecPegasus, F::Pegasus, "", "", "", false, "", "", false, false},
    {"Yaesu", K::Yaesu, F::YaesuFiveByte, "4800", "8", "2", true, "00 00 00 00 03", "", true, false},
    {"Yaesu 757 GX II", K::Yaesu757GXII, F::YaesuStatus, "4800", "8", "2", true, "00 00 00 00 10", "", true,
        false},
    {"Yaesu 890", K::Yaesu890, F::YaesuStatus, "4800", "8", "2", true, "00 00 00 02 10", "", true, false},
    {"Yaesu 920", K::Yaesu920, F::YaesuStatus, "4800", "8", "2", true, "00 00 00 02 10", "", true, false},
    {"Yaesu 990", K::Yaesu990, F::YaesuStatus, "4800", "8", "2", true, "00 00 00 02 10", "", true, false},
    {"Yaesu 1000 D", K::Yaesu1000D, F::YaesuStatus, "4800", "8", "2", true, "00 00 00 02 10", "", true,
        false},
    {"Yaesu 1000", K::Yaesu1000, F::YaesuStatus, "4800", "8", "2", true, "00 00 00 02 10", "", true, false},
    // Only the baud is set: the FTdx9000 takes what the operator chose.
    {"Yaesu FTdx9000", K::YaesuFTdx9000, F::FTdx9000, "4800", "", "", false, "FA;", "MD0;", false, false},
    {"Other", K::Other, F::User, "", "", "", false, "", "", false, false},
}};

} // namespace

// Returns the one static table, so the reference stays valid for the whole program.
const std::array<RigTypePreset, kRigTypeCount>& rigTypes()
{
    return kTypes;
}

const RigTypePreset& rigType(RigKind kind)
{
    // Indexes by the enum's value, so the table must stay in RigKind order: Icom has the value 2
    // and gets the third row, {"Icom", K::Icom, ...}. `kind` must be one of the enum's 19 values.
    return kTypes[size_t(kind)];
}

std::optional<RigKind> rigKindOf(const QString& text)
{
    // Scans the rows in list order and compares the whole text, case included. "None" gives
    // RigKind::None, not nothing; "icom" or "" gives std::nullopt.
    for (const RigTypePreset& t : kTypes) {
        if (text == QLatin1String(t.text))
            return t.kind;
    }
    return std::nullopt;
}

bool isFiveByteYaesu(const QString& rigTypeText)
{
    // For example, "Yaesu 890" and "Yaesu" give true, "Yaesu FTdx9000" gives false, and "yaesu
    // 890" gives false because startsWith is case-sensitive here.
    return rigTypeText.startsWith(QLatin1String("Yaesu")) && rigTypeText != QLatin1String("Yaesu FTdx9000");
}

} // namespace rig
