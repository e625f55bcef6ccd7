#pragma once
// The frame a window manager draws around a top-level window, which a
// window that must lie whole on the screen, frame and all, counts in.

#include <QMargins>
#include <functional>

class QObject;
class QWidget;

namespace platform {

// The frame around `window` as the platform has it now, in pixels; nothing
// before the window manager has framed the window, where none runs, and for
// a window that is not a top-level one.
QMargins windowFrame(const QWidget* window);

// Calls `maybeChanged` whenever `window`'s frame may have changed: as the
// window is shown, moved or resized, and when the window manager tells a
// frame drawn without moving the window. The watcher returned is a child of
// the window; deleting it ends the calls.
QObject* watchWindowFrame(QWidget* window, std::function<void()> maybeChanged);

} // namespace platform
