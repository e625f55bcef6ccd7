#pragma once
// Shows a receive text in a text box. Drawing waits until the handler that
// changed the text has returned, so that a burst of lines is drawn once; the
// box then shows the end of the text. A read adds its own text at the end of
// the box, and a trim takes the start away, so that what a read costs does
// not grow with the text already shown. While the box is hidden (the
// spotting window closed with Done) it is left alone; it catches up with
// the text when it is shown again.

#include <QObject>
#include <QPointer>

class QPlainTextEdit;

namespace spots {

class ReceiveText;

// The text as the box shows it: CR LF, a lone CR and a lone LF are each one
// line break, and the other control characters are left out. `caret`
// (0-based in the text) comes back as the same place in the shown text.
QString shownText(const QString& text, qsizetype& caret);

class ReceiveView : public QObject {
    Q_OBJECT
public:
    // The box becomes read-only: what it shows always comes from the text.
    // The view must go before the text does.
    ReceiveView(ReceiveText& text, QPlainTextEdit* box);
    ~ReceiveView() override;

    // Brings the box up to the text now (nothing while it is hidden).
    void render();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void schedule();
    // The whole text into the box.
    void renderAll();
    // Only what changed since the box was last brought up to the text;
    // false when that cannot be told apart and the whole text is needed.
    bool renderChanges();
    void placeCaret();

    ReceiveText& text_;
    QPointer<QPlainTextEdit> box_;
    bool pending_ = false;
    // What the box shows: the text as it stood at its replacement
    // `generation_`, from `shownFrom_` to `shownTo_` (counted from the
    // start of that replacement, trimmed characters included).
    bool drawn_ = false;
    quint64 generation_ = 0;
    qint64 shownFrom_ = 0;
    qint64 shownTo_ = 0;
    qsizetype shownChars_ = 0; // characters in the box
    bool endsInCr_ = false;
};

} // namespace spots
