#pragma once
// The section map: a picture of the ARRL and RAC sections in which every
// worked section is flood-filled with a colour of its own, drawn at random
// at every opening. Invisible rectangles over the map name their section in
// a tool tip. The main window loads it afresh for every showing.

#include "platform/forms.h"

#include <QDialog>
#include <QImage>
#include <QMargins>
#include <QString>
#include <array>
#include <vector>

class QLabel;

namespace logbook {
class MainWindow;
}
namespace platform {
class RandomSource;
class Timer;
} // namespace platform

namespace reports {

// The map picture as shipped, 479 x 442 pixels.
QImage sectionMapPicture();

struct MapSection {
    QString abbr; // as the main window's section grid shows it
    bool worked = false;
};

// Fills the area of every part of every worked section, in the order given,
// each section in a colour drawn from `random`. Three channel values are
// drawn for every section, worked or not, so that a section's colour does
// not depend on which others were worked.
void fillWorkedSections(
    QImage& picture, const std::vector<MapSection>& sections, platform::RandomSource& random);

class SectionMap : public QDialog {
    Q_OBJECT
public:
    explicit SectionMap(logbook::MainWindow& main);

    platform::DesignedForm& design() { return design_; }
    // The picture as it is shown, fills included.
    const QImage& picture() const { return picture_; }

protected:
    bool event(QEvent* e) override;

private:
    void Form_Load();
    // Centres the window on the screen at its design size inside the frame.
    void placeOnScreen();
    void Timer1_Timer();

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    QImage picture_;
    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 94> lblCounty {};
    platform::Timer* Timer1 = nullptr;
    int N = 0;
    QMargins placedFrame_ {-1, -1, -1, -1};
};

} // namespace reports
