#pragma once
// The rig types of the rig window's list, in list order, with what choosing
// one puts into the window: serial options, the two poll commands and the
// "Convert to Hex" box. The protocol family of each type decides how it is
// polled and which decoder reads its replies.

#include <QString>
#include <array>
#include <optional>

namespace rig {

// One per list entry, in list order (the value is the row of `List1`).
enum class RigKind {
    None,
    Elecraft,
    Icom,
    Icom735,
    Kenwood,
    Kenwood2,
    TenTecOmniVI,
    TenTecOrion,
    TenTecFntPnl,
    TenTecPegasus,
    Yaesu,
    Yaesu757GXII,
    Yaesu890,
    Yaesu920,
    Yaesu990,
    Yaesu1000D,
    Yaesu1000,
    YaesuFTdx9000,
    Other,
};

constexpr int kRigTypeCount = 19;

enum class RigFamily {
    None, // nothing is controlled
    Kenwood, // text commands ending in ";": Kenwood, Kenwood 2, Elecraft
    CIV, // Icom CI-V frames: Icom, Icom 735, Omni VI
    YaesuFiveByte, // "Yaesu"
    YaesuStatus, // the status-record Yaesus
    FTdx9000, // Kenwood-like text, its own answers
    Orion, // text commands ending in CR
    TenTecFrontPanel, // byte commands
    Pegasus, // exchange files instead of a port
    User, // "Other": the operator's own commands, no decoder
};

// What choosing a type applies. An empty option text means the window's
// option is kept as it is.
struct RigTypePreset {
    const char* text; // the list entry, and the value of RigType
    RigKind kind;
    RigFamily family;
    const char* baud; // "1200", "4800", "56000"; empty: kept
    const char* dataBits; // "8"; empty: kept
    const char* stopBits; // "1", "2"; empty: kept
    bool setsParity; // the parity preset is always None
    const char* freqCmd; // txtFreq
    const char* modeCmd; // txtMode
    bool convToHex; // "Convert to Hex" checked
    bool label10; // the note on Icom addresses shown
};

// The 19 entries of the list, in list order.
const std::array<RigTypePreset, kRigTypeCount>& rigTypes();
const RigTypePreset& rigType(RigKind kind);

// The entry whose text is exactly `text` (case matters, as in the list).
std::optional<RigKind> rigKindOf(const QString& text);

// Types whose first five characters are "Yaesu", apart from the FTdx9000:
// the five-byte and status-record Yaesus, which are switched into and out of
// computer control with five-byte frames.
bool isFiveByteYaesu(const QString& rigTypeText);

} // namespace rig
