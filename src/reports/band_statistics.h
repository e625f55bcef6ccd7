#pragma once
// Contacts per contest band with each band's share of the log, and the
// window that shows them.

#include "log/records.h"
#include "platform/forms.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace logbook {
class MainWindow;
}

namespace reports {

constexpr int kStatBands = 6;

struct BandStatistics {
    // In the order 160, 80, 40, 20, 15, 10.
    std::array<int, kStatBands> counts {};
    // Whole percent of the log, rounded down.
    std::array<int, kStatBands> percents {};
    // Every row, those on no contest band included.
    int total = 0;
};

// The figures for rows 1..QSOCount; a band text must match exactly.
BandStatistics bandStatistics(const logbook::ContactLog& log);

// "   Band Statistics": computed afresh each time the window loads.
class frmbndstats : public QDialog {
    Q_OBJECT
public:
    explicit frmbndstats(logbook::MainWindow& main);

    platform::DesignedForm& design() { return design_; }

private:
    void Form_Load();

    platform::DesignedForm design_;
    // Counts 0..5, percents 6..11, the total 12.
    std::array<QLabel*, 13> lblcon {};
    QPushButton* Command1 = nullptr;
};

} // namespace reports
