#pragma once
// The windows of the other subsystems that stay loaded once shown (the
// keyer, rig, spotting and WinKey windows): each is loaded, hidden, on first
// use and kept, with what it holds, until it is unloaded by name. Windows
// that are loaded afresh for every showing go through `showModalFresh`.

#include "keying/keyer_windows.h"

#include <QPointer>
#include <functional>
#include <map>
#include <utility>

class QDialog;
class QWidget;

namespace rig {
class RigControlfrm;
}
namespace spots {
class PacketSpotfrm;
}

namespace mainwin {

class ChildWindows {
public:
    // The windows are owned by `owner`, the main window, and go with it.
    explicit ChildWindows(QWidget* owner);

    // The main window's key handlers, for the CW strings window to pass its
    // keys on to.
    void setKeyForwarding(const keying::KeyForwarding& keys) { keys_ = keys; }

    keying::CWFrm* cwFrm();
    keying::PhoneFrm* phoneFrm();
    keying::BlindFrm* blindFrm();
    keying::frmCWStrings* cwStrings();
    keying::frmWinKey* winKey();
    rig::RigControlfrm* rigControl();
    spots::PacketSpotfrm* packetSpot();

    // By the window's given name ("CWFrm", "PhoneFrm", "BlindFrm",
    // "frmCWStrings", "frmWinKey", "RigControlfrm", "PacketSpotfrm"):
    // `load` loads it when it is not loaded and returns it; `loaded` returns
    // it only when it is loaded; `unload` closes and deletes it (nothing when
    // it is not loaded). Other names give null.
    QDialog* load(const QString& name);
    QDialog* loaded(const QString& name) const;
    void unload(const QString& name);

private:
    QWidget* owner_;
    keying::KeyForwarding keys_;
    std::map<QString, std::function<QDialog*()>> makers_;
    std::map<QString, QPointer<QDialog>> windows_;
};

// Shows a window non-modally and brings it back to its normal size when it
// was minimised or maximised.
void showRestored(QWidget* window);
// Shows a window that stays loaded modally and returns when it is hidden or
// closed. A window already shown non-modally cannot become modal as well:
// it is brought to the front instead, and this returns at once.
void showModalKept(QDialog* window);

// Loads a window afresh, shows it modally and unloads it when it closes, so
// that the next showing starts from its design again.
template<class Window, class... Args> void showModalFresh(QWidget* owner, Args&&... args)
{
    QPointer<Window> window = new Window(owner, std::forward<Args>(args)...);
    window->exec();
    delete window.data();
}

} // namespace mainwin
