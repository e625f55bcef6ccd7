/*
 * Builds the main window's menu bar from two helpers: addMenu creates a titled menu on the bar or
 * inside another menu, and addItem adds a named action with optional tick or greyed state.
 * buildForm1Menus calls them in display order, so each call's position is its place on screen.
 * Menus and actions are parented to their container, which owns them.
 */
#include "mainwin/form1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The menu tree of the main window. Each item's objectName is its given name
// so that the subsystems find and connect it; nothing is connected here. No
// item has a shortcut key: the window's Ctrl keys are handled by its key
// preview.

namespace mainwin {

namespace {

// The parent must be either a QMenuBar or a QMenu; anything that is not a bar is treated as a
// menu.
QMenu* addMenu(QWidget* parent, const char* caption, const char* name)
{
    QMenu* m = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        m = bar->addMenu(QString::fromUtf8(caption));
    else
        m = static_cast<QMenu*>(parent)->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromUtf8(name));
    // A submenu sits in its parent as its menuAction. Giving that action the same name lets a
    // search over actions find the submenu as well as a search over menus.
    m->menuAction()->setObjectName(QString::fromUtf8(name));
    return m;
}

// Bits that can be combined: Checkable | Disabled (3) gives an item that can be ticked but starts
// greyed.
enum Flag { Plain = 0, Checkable = 1, Disabled = 2 };

// The menu is the action's parent and so owns it. The menu may also be the bar itself, which puts
// a command directly on the bar.
QAction* addItem(QWidget* menu, const char* caption, const char* name, int flags = Plain)
{
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(QString::fromUtf8(name));
    a->setCheckable(flags & Checkable);
    a->setEnabled(!(flags & Disabled));
    menu->addAction(a);
    return a;
}

} // namespace

// Separators split each menu into groups. No item is ticked here, and the checkable ones start
// unticked.
void buildForm1Menus(QMenuBar* bar)
{
    QMenu* file = addMenu(bar, "&File", "mnuFile");
    addItem(file, "&New", "mnuNew");
    file->addSeparator();
    addItem(file, "Archive Current &Log", "mnuArchive");
    file->addSeparator();
    addItem(file, "&Restore from Archive or Backup", "mnuRestore");
    file->addSeparator();
    addItem(file, "&Open", "mnuOpen", Disabled);
    addItem(file, "&Print", "mnuprintrec", Disabled);
    addItem(file, "&Write Cabrillo File", "mnuWriteSumm");
    file->addSeparator();
    addItem(file, "&Export For Dravik Import", "mnuExport", Disabled);
    addItem(file, "Export &ADIF Format", "expADIF");
    file->addSeparator();
    addItem(file, "&Copy Listed Items to Clipboard", "mnuCopyListtoClipboard");
    file->addSeparator();
    addItem(file, "E&xit", "mnuExit");

    QMenu* tab = addMenu(bar, "&TabOrder", "mnuTab");
    // The three start choices form no QActionGroup, so nothing here keeps them exclusive.
    addItem(tab, "Begin in # Field", "numopt", Checkable);
    addItem(tab, "Begin in Call Field", "callopt", Checkable);
    addItem(tab, "Begin in Call Field and pass through Call again", "mnuCallTwice", Checkable);

    QMenu* options = addMenu(bar, "&Options", "mnuOptions");
    QMenu* transmit = addMenu(options, "&Transmit", "mnuTransmit");
    addItem(transmit, "&CW", "mnuCW");
    addItem(transmit, "&Voice", "mnuPhone");
    options->addSeparator();
    QMenu* appearance = addMenu(options, "&Appearance", "mnuAppearance");
    addItem(appearance, "&Colors", "mnuColors");
    addItem(appearance, "&Form Size", "mnuFormSize");
    addItem(appearance, "&Taskbar", "mnuTaskbar", Checkable);
    options->addSeparator();
    addItem(options, "&Rig Interface", "mnuRigInterface");
    options->addSeparator();
    QMenu* spotting = addMenu(options, "&DX Spotting", "mnuDXSpottingMain");
    addItem(spotting, "&Configure", "mnuDXSpotting");
    addItem(spotting, "&View Spectrum Map", "mnuViewSpectrumMap");
    addItem(spotting, "Color &Needed DX Spots Green", "mnuDXSpotsColor", Checkable);
    addItem(spotting, "&Audio Alert of Needed Spots", "mnuAudioAlert", Checkable);
    options->addSeparator();
    addItem(options, "&Voice Navigation", "mnuBlind");
    options->addSeparator();
    addItem(options, "&Post Contest Mode", "mnuPostContest", Checkable);

    // A command on the bar itself.
    addItem(bar, "&Setup", "mnuSetup");

    QMenu* band = addMenu(bar, "&Band", "mnuBand");
    addItem(band, "160", "mnu160", Checkable);
    // The leading spaces line the two-digit bands up under "160".
    addItem(band, "  80", "mnu80", Checkable);
    addItem(band, "  40", "mnu40", Checkable);
    addItem(band, "  20", "mnu20", Checkable);
    addItem(band, "  15", "mnu15", Checkable);
    addItem(band, "  10", "mnu10", Checkable);
    band->addSeparator();
    addItem(band, "Statistics", "mnuStats");
    band->addSeparator();
    addItem(band, "&Privileges", "mnuPrivileges");

    // Graph, Map and Help, like Setup, are commands on the bar rather than menus.
    addItem(bar, "&Graph", "mnuGraph");
    addItem(bar, "&Map", "mnuMap");
    addItem(bar, "&Help", "mnuHelp");
}

} // namespace mainwin
