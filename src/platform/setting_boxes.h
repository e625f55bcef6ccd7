#pragma once
// Settings boxes whose typed values are judged as the operator leaves them,
// and the word he gets when a value is refused. A value that cannot work is
// never taken: the box gets back the text it held before he began to change
// it, so that neither the device nor a settings file ever sees the refused
// one.

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace platform {

// Tells the operator that a value typed into a settings box cannot work and
// was not taken: a message box titled "Invalid setting.", whose text names
// the box and says what it takes. As it closes, `box`, when given, has the
// focus back with its text selected.
void refuseSetting(const QString& text, QWidget* box = nullptr);

class SettingBoxes : public QObject {
public:
    // The refusal's text for a value that cannot work; nothing for one
    // that can.
    using Judge = std::function<std::optional<QString>(const QString& text)>;

    explicit SettingBoxes(QObject* parent);

    // Watches `box`. What the operator types into it (keys, a paste) is
    // judged by `judge` as he leaves the box: a refused text is told, and
    // the text the box held when he entered it is put back. `left` runs
    // when the box was left and nothing was refused, with its text as it
    // then stands. Only moves of the focus within the window enter and
    // leave a box: a switch to another program, or a menu, in between does
    // neither. Texts the program puts in are not judged.
    void watch(QLineEdit* box, Judge judge, std::function<void()> left = {});

    // Judges what was typed into the box that has the focus as if it were
    // left now (a button taken by its key while the focus stays in the
    // box); false when it was refused and put back.
    bool finishEditing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        Judge judge;
        std::function<void()> left;
        QString earlier; // the text the box held when the operator entered it
        bool typed = false; // he has typed into it since
    };
    // Judges what was typed and ends the edit; false when refused.
    bool endEdit(QLineEdit* box, Watched& w);

    QHash<QLineEdit*, Watched> boxes_;
};

} // namespace platform
