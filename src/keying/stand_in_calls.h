#pragma once
// The calls that the keyer stand-ins have received, oldest first ("FKeyCW
// 112", "wk_clearbuf" ...), so that the windows calling them can be watched.
// The real keyer windows and the WinKey device replace the stand-ins.

#include <QStringList>

namespace keying {

QStringList& standInCalls();

} // namespace keying
