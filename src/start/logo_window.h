#pragma once
// The logo shown while the program starts: the maker's logo with the
// program's wordmark joining it, or the operator's own picture in its place.

#include "platform/forms.h"

#include <QDialog>
#include <QPixmap>

class QLabel;
class QTimer;

namespace start {

// The window's design size in twips; it is not scaled to the screen.
constexpr double kLogoWidth = 6750;
constexpr double kLogoHeight = 2250;

// How long the window stays, in milliseconds.
constexpr int kLogoCloseMs = 1900;
constexpr int kWordmarkShowMs = 1100;
constexpr int kCustomPictureCloseMs = 2700;

// The built-in pictures, drawn at the given size in pixels.
QPixmap drawMakerLogo(const QSize& size);
QPixmap drawWordmark(const QSize& size);

class frmTesmarLogo : public QDialog {
    Q_OBJECT
public:
    // `customPicture` is the full name of a picture that replaces the logo
    // when it is an ordinary file that reads as a picture.
    explicit frmTesmarLogo(const QString& customPicture, QWidget* parent = nullptr);

    platform::DesignedForm& design() { return design_; }
    // true when the custom picture took the logo's place.
    bool showsCustomPicture() const { return custom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unload();

    platform::DesignedForm design_;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    bool custom_ = false;
};

// Shows the logo window modally and returns once it has closed. A
// "splash.jpg" in the shared folder (Folders::SharedDir, found and made
// here when the start-up has not set it yet) replaces the logo.
void showLogoWindow();

} // namespace start
