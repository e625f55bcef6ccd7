#include "mainwin/child_windows.h"

#include "rig/rig_windows.h"
#include "spots/spot_windows.h"

#include <QDialog>

namespace mainwin {

ChildWindows::ChildWindows(QWidget* owner)
    : owner_(owner)
{
    makers_ = {
        {QStringLiteral("CWFrm"), [this] { return new keying::CWFrm(owner_); }},
        {QStringLiteral("PhoneFrm"), [this] { return new keying::PhoneFrm(owner_); }},
        {QStringLiteral("BlindFrm"), [this] { return new keying::BlindFrm(owner_); }},
        // The handlers are looked up at each key, so that the window passes
        // its keys on to whatever the main window has set by then.
        {QStringLiteral("frmCWStrings"),
            [this] {
                keying::KeyForwarding forward {
                    [this](int& code, int shift) {
                        if (keys_.keyDown)
                            keys_.keyDown(code, shift);
                    },
                    [this](int& ascii) {
                        if (keys_.keyPress)
                            keys_.keyPress(ascii);
                    },
                    [this](int& code, int shift) {
                        if (keys_.keyUp)
                            keys_.keyUp(code, shift);
                    },
                };
                return new keying::frmCWStrings(owner_, forward);
            }},
        {QStringLiteral("frmWinKey"), [this] { return new keying::frmWinKey(owner_); }},
        {QStringLiteral("RigControlfrm"), [this] { return new rig::RigControlfrm(owner_); }},
        {QStringLiteral("PacketSpotfrm"), [this] { return new spots::PacketSpotfrm(owner_); }},
    };
}

QDialog* ChildWindows::load(const QString& name)
{
    if (QDialog* window = loaded(name))
        return window;
    const auto maker = makers_.find(name);
    if (maker == makers_.end())
        return nullptr;
    QDialog* window = maker->second();
    windows_[name] = window;
    return window;
}

QDialog* ChildWindows::loaded(const QString& name) const
{
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.data();
}

void ChildWindows::unload(const QString& name)
{
    QDialog* window = loaded(name);
    windows_.erase(name);
    if (!window)
        return;
    window->close();
    delete window;
}

keying::CWFrm* ChildWindows::cwFrm()
{
    return static_cast<keying::CWFrm*>(load(QStringLiteral("CWFrm")));
}

keying::PhoneFrm* ChildWindows::phoneFrm()
{
    return static_cast<keying::PhoneFrm*>(load(QStringLiteral("PhoneFrm")));
}

keying::BlindFrm* ChildWindows::blindFrm()
{
    return static_cast<keying::BlindFrm*>(load(QStringLiteral("BlindFrm")));
}

keying::frmCWStrings* ChildWindows::cwStrings()
{
    return static_cast<keying::frmCWStrings*>(load(QStringLiteral("frmCWStrings")));
}

keying::frmWinKey* ChildWindows::winKey()
{
    return static_cast<keying::frmWinKey*>(load(QStringLiteral("frmWinKey")));
}

rig::RigControlfrm* ChildWindows::rigControl()
{
    return static_cast<rig::RigControlfrm*>(load(QStringLiteral("RigControlfrm")));
}

spots::PacketSpotfrm* ChildWindows::packetSpot()
{
    return static_cast<spots::PacketSpotfrm*>(load(QStringLiteral("PacketSpotfrm")));
}

void showRestored(QWidget* window)
{
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window->show();
    window->raise();
    window->activateWindow();
}

void showModalKept(QDialog* window)
{
    if (window->isVisible()) {
        showRestored(window);
        return;
    }
    window->exec();
}

} // namespace mainwin
