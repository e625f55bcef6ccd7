#pragma once
// The windows of the other subsystems that stay loaded once shown (the
// keyer, rig, spotting and WinKey windows): each is loaded, hidden, on first
// use and kept, with what it holds, until it is unloaded by name. Each is
// made with the main window's interface, through which it reaches the main
// window and the others. Windows that are loaded afresh for every showing
// go through `platform::showModalFresh`.

#include <QPointer>
#include <functional>
#include <map>

class QDialog;
class QWidget;

namespace logbook {
class MainWindow;
}
namespace keying {
class BlindFrm;
class CWFrm;
class PhoneFrm;
class frmCWStrings;
class frmWinKey;
} // namespace keying
namespace rig {
class RigControlfrm;
class RigPoller;
} // namespace rig
namespace spots {
class PacketSpotfrm;
class Spots;
} // namespace spots

namespace mainwin {

class ChildWindows {
public:
    // The windows are owned by the main window and go with it. The
    // spotting window hands its spots to the main window's spot concern.
    // The rig window edits and watches the main window's rig poller.
    ChildWindows(logbook::MainWindow& main, spots::Spots& spots, rig::RigPoller& rig);
    // Deletes the windows still loaded while the main window is still whole,
    // so that their own teardown may reach it.
    ~ChildWindows();
    ChildWindows(const ChildWindows&) = delete;
    ChildWindows& operator=(const ChildWindows&) = delete;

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
    logbook::MainWindow& main_;
    spots::Spots& spots_;
    rig::RigPoller& rig_;
    std::map<QString, std::function<QDialog*()>> makers_;
    std::map<QString, QPointer<QDialog>> windows_;
};

} // namespace mainwin
