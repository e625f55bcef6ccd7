#pragma once
// The main window: a composition root. It builds its controls from the
// design table, owns the key preview and wires the concern classes of the
// subsystems to its controls; the rules themselves live in those classes.

#include "log/logging.h"
#include "log/main_view.h"
#include "log/main_window.h"
#include "mainwin/link_marks.h"
#include "mainwin/subsystem_calls.h"
#include "platform/forms.h"

#include <QMainWindow>
#include <memory>

class QMenuBar;

namespace platform {
class KeyPreview;
}
namespace logbook {
class ContactLogger;
class DupeCheck;
class EntryRow;
class LogMaintenance;
class OperatingTime;
class PostContestMode;
class RecentContacts;
} // namespace logbook
namespace rig {
class RigPoller;
}
namespace spots {
class Spots;
}

namespace mainwin {

class ChildWindows;
class HotKeys;
class BandSelection;
class Startup;
class WindowSizing;

// The window's design font size in points.
constexpr double kForm1DesignFont = platform::kDesignFontPoints;

// Every control of the main window, in the window's fixed control order.
std::vector<platform::ControlSpec> form1DesignTable();
// The menu bar: every item's objectName is its given name (mnuFile ...).
void buildForm1Menus(QMenuBar* bar);
// The caption of the main window.
QString form1Caption();

// The main window, and the interface through which the keyer, rig,
// spotting and report windows reach it.
class Form1 : public QMainWindow, public logbook::MainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    platform::DesignedForm& design() override { return design_; }
    QWidget* surface() const { return surface_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }
    QAction* menuItem(const QString& name) const;

    // The window's layout on the real screen (the load runs the first at
    // construction; the start-up sequence the other two).
    platform::Refusal ScaleMainWindowToScreen();
    void ApplyFormSize();
    void FitMainWindow();
    // Appearance menu: "&Form Size" and "&Taskbar".
    void mnuFormSize_Click();
    void mnuTaskbar_Click();

    logbook::MainView& view() override { return view_; }
    logbook::Procedures& procedures() override { return procedures_; }
    // The keyers' and spotting's procedures that the window's own concerns
    // call.
    SubsystemCalls& subsystemCalls() { return calls_; }
    logbook::EntryRow& entryRow() { return *entryRow_; }
    logbook::DupeCheck& dupeCheck() { return *dupes_; }
    logbook::RecentContacts& recentContacts() { return *recentContacts_; }
    logbook::OperatingTime& operatingTime() { return *operatingTime_; }
    // The spot concern: the way into the spot table, the band map and the
    // needed-section marking.
    spots::Spots& spots() { return *spots_; }
    logbook::LogMaintenance& logMaintenance() { return *maintenance_; }

    BandSelection* bandSelection() const { return bands_; }
    Startup& startup() { return *startup_; }

    // The start-up sequence; the start-up step runs it once, before showing
    // the window.
    void Form_Load();

    // The windows of the other subsystems that stay loaded once shown.
    ChildWindows& childWindows() { return *children_; }
    HotKeys& hotKeys() { return *hotKeys_; }

    // Procedures other windows call.
    logbook::LogOutcome Mains();
    void mnuopen2();

    // The interface of the main window for the other subsystems.
    QWidget* widget() override { return this; }
    // The designed caption; the title bar may carry link marks before it.
    QString caption() const override { return form1Caption(); }
    LinkMarks& linkMarks() { return *linkMarks_; }
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void BandFreqConversion(float frequency) override;
    void ModeSelection(QString& mode) override;
    QDialog* loadedWindow(const QString& name) const override;
    QDialog* loadWindow(const QString& name) override;
    void showWindowModal(const QString& name) override;
    void showWindowRestored(const QString& name) override;
    void unloadWindow(const QString& name) override;
    void ChangeFrequency(float frequency) override;
    logbook::KeyerPorts& keyerPorts() override { return keyerPorts_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void wireConcerns();
    void wireStartup();
    void wireKeysAndMenus();
    void wireSubsystemCalls();

    platform::DesignedForm design_;
    std::unique_ptr<WindowSizing> sizing_;
    QWidget* surface_ = nullptr;
    platform::KeyPreview* keys_ = nullptr;
    logbook::MainView view_;
    logbook::Procedures procedures_;
    SubsystemCalls calls_;
    logbook::KeyerPorts keyerPorts_;
    // Outlives the links and the windows that report to it: a rig window
    // unloaded as the main window goes ends polling, and takes its mark away.
    std::unique_ptr<LinkMarks> linkMarks_;
    std::unique_ptr<spots::Spots> spots_;
    std::unique_ptr<logbook::ContactLogger> logger_;
    // The rig outlives the rig window, which is unloaded first.
    std::unique_ptr<rig::RigPoller> rigPoller_;
    std::unique_ptr<ChildWindows> children_;
    std::unique_ptr<HotKeys> hotKeys_;
    std::unique_ptr<logbook::DupeCheck> dupes_;
    std::unique_ptr<logbook::EntryRow> entryRow_;
    std::unique_ptr<logbook::RecentContacts> recentContacts_;
    std::unique_ptr<logbook::OperatingTime> operatingTime_;
    std::unique_ptr<logbook::PostContestMode> postContest_;
    std::unique_ptr<logbook::LogMaintenance> maintenance_;
    BandSelection* bands_ = nullptr;
    std::unique_ptr<Startup> startup_;
};

} // namespace mainwin
