/*
 * Builds each subsystem window on first request from a table of makers keyed by its name, and
 * keeps it in a second map until it is unloaded or this object is destroyed. `load` returns the
 * kept window or makes one; `loaded` only looks it up; `unload` forgets the entry, then closes and
 * deletes the window. The typed accessors all go through `load`, so any of them makes its window
 * when none is kept.
 */
#include "mainwin/child_windows.h"

#include "keying/blind_frm.h"
#include "keying/cw_strings_window.h"
#include "keying/cw_window.h"
#include "keying/phone_frm.h"
#include "keying/winkey_window.h"
#include "rig/rig_windows.h"
#include "spots/packet_spot_window.h"

#include <QDialog>

namespace mainwin {

ChildWindows::ChildWindows(logbook::MainWindow& main, spots::Spots& spots, rig::RigPoller& rig)
    : main_(main)
    , spots_(spots)
    , rig_(rig)
{
    makers_ = {
        {QStringLiteral("CWFrm"), [this] { return new keying::CWFrm(main_); }},
        {QStringLiteral("PhoneFrm"), [this] { return new keying::PhoneFrm(main_); }},
        {QStringLiteral("BlindFrm"), [this] { return new keying::BlindFrm(main_); }},
        {QStringLiteral("frmCWStrings"), [this] { return new keying::frmCWStrings(main_); }},
        {QStringLiteral("frmWinKey"), [this] { return new keying::frmWinKey(main_); }},
        {QStringLiteral("RigControlfrm"), [this] { return new rig::RigControlfrm(main_, rig_); }},
        {QStringLiteral("PacketSpotfrm"), [this] { return new spots::PacketSpotfrm(main_, spots_); }},
    };
}

ChildWindows::~ChildWindows()
{
    // A window already deleted elsewhere leaves its QPointer null, and deleting null does nothing.
    for (auto& [name, window] : windows_)
        delete window.data();
}

QDialog* ChildWindows::load(const QString& name)
{
    if (QDialog* window = loaded(name))
        return window;
    const auto maker = makers_.find(name);
    // An unknown name gives null and adds no entry.
    if (maker == makers_.end())
        return nullptr;
    QDialog* window = maker->second();
    // Held by QPointer: if the window is destroyed elsewhere, `loaded` then gives null and the
    // next `load` makes a fresh one in its place.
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
    // The entry goes even when its window is already gone, so the name is free for the next
    // `load`.
    windows_.erase(name);
    if (!window)
        return;
    window->close();
    delete window;
}

keying::CWFrm* ChildWindows::cwFrm()
{
    // The cast holds because the maker under "CWFrm" makes a CWFrm; the other accessors pair each
    // name with its type the same way.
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

} // namespace mainwin
