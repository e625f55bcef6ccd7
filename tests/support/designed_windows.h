#pragma once
// Every designed window of the program, by its given name, and how a test
// opens it over the real main window; the evening's log that gives the
// statistics, the graph and the map something to show.

#include <QByteArray>
#include <QWidget>
#include <functional>
#include <vector>

namespace mainwin {
class Form1;
}

namespace testing {

// A window the test makes is the test's to delete; a kept child window is
// the main window's.
struct WindowToOpen {
    const char* name;
    bool keptByMain;
    std::function<QWidget*(mainwin::Form1&)> open;
};

const std::vector<WindowToOpen>& windowsToOpen();
const WindowToOpen* windowToOpen(const QString& name);

// A log of a contest evening on several bands and sections.
QByteArray eveningLog();

} // namespace testing
