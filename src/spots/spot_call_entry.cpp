#include "spots/spot_call_entry.h"

#include "log/main_view.h"
#include "platform/keys.h"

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

} // namespace spots
