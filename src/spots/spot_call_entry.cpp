#include "spots/spot_call_entry.h"

#include "log/main_view.h"
#include "platform/keys.h"
#include "spots/spot_table.h"
#include "spots/spots.h"

#include <QLineEdit>

namespace spots {

void enterSpottedCall(logbook::MainView& v, const QString& call)
{
    if (!v.txtCall)
        return;
    // The field's window may have lost the keyboard to a map that has just
    // closed over it; focusing the field brings its window back first.
    v.txtCall->window()->activateWindow();
    v.txtCall->setFocus();
    v.txtCall->setText(call);
    platform::sendTab(v.window);
}

std::optional<QString> spotLabelPressed(Spots& spots, int slot, Qt::MouseButton button)
{
    SpotTable& table = spotTable();
    const size_t i = size_t(slot);
    if (button == Qt::RightButton) {
        // The rig gets a copy of the spot's frequency.
        spots.calls().ChangeFrequency(table.SpotFreq[i]);
        return table.SpotCall[i];
    }
    table.SpotFreq[i] = 0;
    return std::nullopt;
}

} // namespace spots
