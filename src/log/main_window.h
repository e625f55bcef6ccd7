#pragma once
// The main window as the keyer, rig, spotting and report windows reach it.
// Their libraries sit below the main window's and never include it: the main
// window implements this interface and hands it to every window of theirs
// that it makes, and those windows pass it on to the windows they open.

#include "log/main_view.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace platform {
class DesignedForm;
}

namespace logbook {

// The ports of the keyers. One serial keying line serves one keyer at a
// time, so a keyer closes the others' ports before it opens its own.
enum class KeyerPort {
    Comm, // the CW keyer's keying line
    CommPhone, // the voice keyer's push-to-talk line
    WinKey, // the WinKey keyer device
};

// Who closes each keyer port. A keyer window registers its closer when it is
// made and withdraws it when it goes; a port without a closer belongs to a
// window that is not loaded, so it is not open and there is nothing to close.
class KeyerPorts {
public:
    void setCloser(KeyerPort port, std::function<void()> close);
    void clearCloser(KeyerPort port);
    void close(KeyerPort port) const;

private:
    std::array<std::function<void()>, 3> closers_;
};

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The window itself: the owner of the windows it opens; its font, size
    // and focus.
    virtual QWidget* widget() = 0;
    // Its caption as designed: the program's title and version in the first
    // 50 characters. The program never changes it while it runs.
    virtual QString caption() const = 0;
    // Its controls by name, with their kinds and design geometry, in the
    // window's control order.
    virtual platform::DesignedForm& design() = 0;
    // The controls the subsystems read and write by name.
    virtual MainView& view() = 0;
    // The log's procedures the other windows call (Mains, mnuopen2,
    // SavePref) and the voice navigation's that the log calls.
    virtual Procedures& procedures() = 0;

    // The main window's key handlers, for a window that passes its keys on
    // so that the hot keys work while it has the focus (the CW strings
    // window). Each sets its argument to 0 when it takes the key.
    virtual void Form_KeyDown(int& KeyCode, int Shift) = 0;
    virtual void Form_KeyPress(int& KeyAscii) = 0;
    virtual void Form_KeyUp(int& KeyCode, int Shift) = 0;

    // The rig poll's frequency in MHz: the band follows it exactly as the
    // band menu switches it, and the next contact carries it.
    virtual void BandFreqConversion(float frequency) = 0;
    // The rig poll's mode text; the main window does not use it.
    virtual void ModeSelection(QString& mode) = 0;

    // The windows that stay loaded once shown, by their given names
    // ("CWFrm", "PhoneFrm", "BlindFrm", "frmCWStrings", "frmWinKey",
    // "RigControlfrm", "PacketSpotfrm"). `loadedWindow` gives null when the
    // window is not loaded; `loadWindow` loads it hidden first. Other names
    // are a programming error.
    virtual QDialog* loadedWindow(const QString& name) const = 0;
    virtual QDialog* loadWindow(const QString& name) = 0;
    // Loads the window when needed and shows it modally; returns when it is
    // hidden or closed. A window already shown non-modally is brought to the
    // front instead and this returns at once.
    virtual void showWindowModal(const QString& name) = 0;
    // Loads the window when needed, shows it non-modally and brings it back
    // to its normal size.
    virtual void showWindowRestored(const QString& name) = 0;
    // Closes and deletes the window, which runs its own unload step; nothing
    // when it is not loaded.
    virtual void unloadWindow(const QString& name) = 0;

    // The rig window's frequency change, for the spotting windows' clicks:
    // tunes the rig to `frequency` MHz while the rig is being polled, and
    // does nothing while it is not (or the rig window is not loaded). It
    // returns once the change has started; the change runs on with the
    // program, and a later one replaces what is left of it.
    virtual void ChangeFrequency(float frequency) = 0;
    // The keyer windows' ports, for each other.
    virtual KeyerPorts& keyerPorts() = 0;

    // A loaded window as its own class (the caller's library defines it).
    template<class Window> Window* loadWindowAs(const QString& name)
    {
        return qobject_cast<Window*>(loadWindow(name));
    }
};

} // namespace logbook
