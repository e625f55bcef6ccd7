#pragma once
// Shows a receive text in a text box. Rendering waits until the handler that
// changed the text has returned, so that a burst of lines is drawn once; the
// box then shows the end of the text.

#include <QObject>
#include <QPointer>

class QPlainTextEdit;

namespace spots {

class ReceiveText;

// A line break of the text as the box shows it: CR LF, a lone CR and a lone
// LF are each one break. `caret` (0-based in the text) comes back as the
// same place in the shown text.
QString shownText(const QString& text, qsizetype& caret);

class ReceiveView : public QObject {
    Q_OBJECT
public:
    // The box becomes read-only: what it shows always comes from the text.
    // The view must go before the text does.
    ReceiveView(ReceiveText& text, QPlainTextEdit* box);
    ~ReceiveView() override;

    // Draws the text now.
    void render();

private:
    void schedule();

    ReceiveText& text_;
    QPointer<QPlainTextEdit> box_;
    bool pending_ = false;
};

} // namespace spots
