// A TNC stream of any bytes, read in pieces of any size, through the line
// cutting, the repeat test, the receive window's trim and every spot rule:
// the filters, the section tag, the stored comment, the table's move down,
// the call prefix and the spot list's row. Nothing may crash, the receive
// window stays within its limit and the line buffer within its own.

#include "pieced_input.h"
#include "spots/receive_text.h"
#include "spots/receive_view.h"
#include "spots/spot_intake.h"
#include "spots/spot_line.h"
#include "spots/spot_reception.h"
#include "spots/spot_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<PiecedInput> input = piecedInput(data, size, 97);
    if (!input)
        return 0;
    // The first byte also chooses "List DX Only".
    const bool dxOnly = (data[0] & 0x80) != 0;
    const auto& [piece, stream] = *input;

    spots::ReceiveText window;
    spots::SpotTable table;
    qsizetype filed = 0;
    spots::SpotReception reception(
        window, [dxOnly] { return dxOnly; },
        [&](const spots::SpotLine& line) {
            const std::optional<spots::ScreenedSpot> spot = spots::screenSpot(line);
            if (!spot)
                return;
            spots::fileSpot(table, *spot, QDateTime());
            const spots::SpotListRow row = spots::spotListRow(*spot, table.SpotNeeded[spots::kNewestSlot]);
            filed += row[0].size();
        });

    for (qsizetype at = 0; at < stream.size(); at += piece) {
        reception.takeTncBytes(stream.mid(at, piece));
        if (window.length() > spots::ReceiveText::kTrimAbove
            || reception.TNCBuffer().size() > spots::SpotReception::kLineLimit)
            std::abort();
    }
    qsizetype caret = window.caret();
    const QString shown = spots::shownText(window.text(), caret);
    if (caret < 0 || caret > shown.size())
        std::abort();
    return filed < 0 ? 1 : 0;
}
