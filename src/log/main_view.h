#pragma once
// The controls of the main window that the log subsystem drives, and the
// procedures its concerns call of one another. The main window fills both;
// each concern holds only what it needs.

#include <QPointer>
#include <array>
#include <functional>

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

// What the concerns of the main window call of one another. The main window
// sets each to the concern that owns it; unset ones do nothing.
struct Procedures {
    std::function<void()> Mains;
    std::function<void()> mnuopen2;
    std::function<void()> dupcheck;
    std::function<void(int)> PartialCheck; // the key code typed, 0 for none
    std::function<void()> DupeHold;
    std::function<void()> ListContacts;
    std::function<void()> TimeStats;
    std::function<void()> cmdLogOn_Click;
    std::function<void()> ClearEntryFields;
    std::function<void()> SavePref;
    std::function<void(const QString&)> BlindKeyPhone;
    // True while the voice-navigation prompt is still being played.
    std::function<bool()> BlindFrmPlaying;

    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
};

} // namespace logbook
