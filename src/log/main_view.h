#pragma once
// The controls of the main window that the log subsystem drives, and the
// procedures that cross between the log and the libraries above it. The main
// window fills both; each concern holds only what it needs.

#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;

namespace platform {
class DesignedForm;
}

namespace logbook {

struct MainView {
    QWidget* window = nullptr;
    QLineEdit* txtNum = nullptr;
    QLineEdit* txtPre = nullptr;
    QLineEdit* txtCall = nullptr;
    QLineEdit* txtCK = nullptr;
    QLineEdit* txtSec = nullptr;
    QLineEdit* txtPostConDate = nullptr;
    QLineEdit* txtPostConTime = nullptr;
    QLabel* lblPostConDate = nullptr;
    QLabel* lblPostConTime = nullptr;
    QLabel* lblDialog = nullptr;
    QLabel* lblDupe = nullptr;
    QLabel* lblPossDup = nullptr;
    QPushButton* cmdDup = nullptr;
    QPushButton* cmdClear = nullptr;
    QLabel* lblTotCon = nullptr;
    QLabel* lblTotSec = nullptr;
    QLabel* lblsectogo = nullptr;
    QLabel* lblTotScore = nullptr;
    QLabel* lblNumCurCon = nullptr;
    QLabel* lblAQSO20 = nullptr;
    QLabel* lblAQSO60 = nullptr;
    QLabel* lblCurTime = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* lblutctime = nullptr;
    QLabel* lblttrack = nullptr;
    QLabel* lbltimeon = nullptr;
    QPushButton* cmdLogOn = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QTreeView* ListView1 = nullptr;
    QTreeView* txtDX = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    std::array<QLabel*, 84> Label10 {}; // 1..83; [0] unused

    // Finds every control by its objectName; missing ones stay null.
    static MainView fromForm(QWidget* window, platform::DesignedForm& form);
};

// A procedure that one concern calls of another, set by the main window when
// it wires its concerns. It is typed and gives the callee's result. Calling
// one that nobody set is a wiring fault, not something to pass over: it ends
// the program with the hook's name, and a test of the main window checks
// that every hook is set.
template<class Signature> class Hook;

template<class R, class... Args> class Hook<R(Args...)> {
public:
    explicit Hook(const char* name)
        : name_(name)
    {
    }
    Hook(const Hook&) = default;
    // Takes the other's procedure and keeps its own name.
    Hook& operator=(const Hook& other)
    {
        f_ = other.f_;
        return *this;
    }
    template<class F> Hook& operator=(F&& f)
    {
        f_ = std::function<R(Args...)>(std::forward<F>(f));
        return *this;
    }

    R operator()(Args... args) const
    {
        if (!f_)
            qFatal("The main window's procedure %s was called before it was wired", name_);
        return f_(std::forward<Args>(args)...);
    }
    bool isSet() const { return bool(f_); }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::function<R(Args...)> f_;
};

// What the keyer, rig, spotting and report windows call of the main window's
// log, and what the log calls of the keyer's voice navigation. Those windows
// live in libraries above the log, so the main window, which knows both,
// sets each hook. Within the log the classes call one another directly.
struct Procedures {
    Hook<void()> Mains {"Mains"};
    Hook<void()> mnuopen2 {"mnuopen2"};
    // Writes "nspref.txt"; false when it could not be written. It reports
    // nothing itself: each caller decides what a failure means to it.
    Hook<bool()> SavePref {"SavePref"};
    Hook<void(const QString&)> BlindKeyPhone {"BlindKeyPhone"};
    // True while the voice-navigation prompt is still being played.
    Hook<bool()> BlindFrmPlaying {"BlindFrmPlaying"};
};

} // namespace logbook
