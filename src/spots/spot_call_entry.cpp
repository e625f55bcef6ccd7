#include "spots/spot_call_entry.h"

#include "log/entry_row.h"
#include "log/main_view.h"
#include "platform/keys.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "spots/text_cuts.h"

#include <QLineEdit>

namespace spots {

QString callAsTyped(const QString& call)
{
    // What typing the call could give: the call field's own key filter
    // (capitals, no double quote) over the call's characters, without
    // blanks or control characters, which no call holds.
    QString out;
    out.reserve(call.size());
    for (const QChar c : call) {
        int key = c.unicode();
        if (key == ' ' || key == '"' || isControlCharacter(c))
            continue;
        logbook::Capital(key);
        out += QChar(char16_t(key));
    }
    return out;
}

void enterSpottedCall(logbook::MainView& v, const QString& call)
{
    if (!v.txtCall)
        return;
    // The field's window may have lost the keyboard to a map that has just
    // closed over it: it takes it back first, so that the Tab below leaves
    // the call by the field's own rules (the dupe check) as a typed one does.
    platform::takeKeyboard(v.txtCall->window());
    v.txtCall->setFocus();
    v.txtCall->setText(callAsTyped(call));
    platform::sendTab(v.window);
}

std::optional<QString> spotLabelPressed(Spots& spots, int slot, Qt::MouseButton button)
{
    SpotTable& table = spotTable();
    const size_t i = size_t(slot);
    if (button == Qt::RightButton) {
        // The spot as it stands at the press: the tune runs on after this
        // returns while spots keep arriving and reuse the slots, and a box
        // about a failed change brings them in too. The rig gets a copy of
        // the spot's frequency.
        const QString call = table.SpotCall[i];
        const float mhz = table.SpotFreq[i];
        spots.calls().ChangeFrequency(mhz);
        return call;
    }
    table.SpotFreq[i] = 0;
    return std::nullopt;
}

} // namespace spots
