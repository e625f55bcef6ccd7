#pragma once
// The rate graph window: the contact rate of the whole log as a blue line in
// a frame, with value marks, time and date marks, a strip coloured by band
// under the time axis and a button that switches between a black and a
// white background. The main window loads it afresh for every showing.

#include "platform/forms.h"
#include "reports/rate_graph.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace logbook {
class MainWindow;
}

namespace reports {

class GraphQSO : public QDialog {
    Q_OBJECT
public:
    explicit GraphQSO(logbook::MainWindow& main);

    platform::DesignedForm& design() { return design_; }
    // What has been drawn so far, in the window's pixels; it stays when the
    // window is covered, and only a change of background clears it.
    const QImage& canvas() const { return canvas_; }

    // Computes the columns from the log and draws them over what is there.
    void DrawRateGraph();
    // The background switch.
    void Command1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    QColor background() const;
    // Sets the background and clears the drawing to it.
    void setBackground(const QColor& c);
    // The marks' texts, Label1's and every line's colour.
    void setInkColor(const QColor& c);
    // The drawing grown to the window's size, new parts in the background.
    QImage& canvasForWindow();
    // Paints the columns into the frame as the window shows it now; false
    // when there is no scale to paint them on.
    bool paintColumns(const RateColumns& g);
    // The window was fitted anew: the line and the strip, drawn for the
    // frame as it stood, are drawn again where the frame is now shown.
    void followFit();

    platform::DesignedForm design_;
    QImage canvas_;
    // The columns last painted, for a new fit of the window.
    std::optional<RateColumns> painted_;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 17> lblY {};
    std::array<QLabel*, 15> lblTime {};
    std::array<QLabel*, 15> lblDate {};
    std::array<QLabel*, 7> lblBnd {};
    QPushButton* Command1 = nullptr;
};

} // namespace reports
