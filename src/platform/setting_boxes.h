#pragma once
// Settings boxes and the one rule for a value that cannot work: each box has
// a judge, and the value last taken. A value the judge refuses is never
// taken: the operator is told in a word naming the box, and the box gets
// back the value taken last, so that neither a device nor a settings file
// ever sees the refused one. A box is judged as the operator leaves it, when
// an action uses its value (Open, Test, Done), or both; values loaded from a
// file are judged by the same judges and told once.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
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
    // Runs as the operator leaves a box; `typed`: he changed its text by
    // typing since he entered it, however an action judged and took it on
    // the way (a value from a file passed over unchanged is no value of
    // his).
    using Left = std::function<void(bool typed)>;

    // When a box's value is judged.
    enum class Judged {
        // As the operator leaves the box, and when an action uses it or it
        // is loaded.
        WhenLeftAndUsed,
        // As the operator leaves the box only: a value that matters to a
        // later key alone never stops an action.
        WhenLeft,
        // When an action uses it or it is loaded: what is typed stands
        // until then, and a refusal puts back the value last used.
        WhenUsed,
    };

    explicit SettingBoxes(QObject* parent);

    // Watches `box`; the text it holds now is taken. A box is watched once:
    // watched again, it keeps its judge, rule and time of judging. What the
    // operator types into it (keys, a paste) is judged by `judge` as `when`
    // says. Left, a box judged then has a refused text told and the value
    // taken last put back: what it held as he entered it, or what an action
    // took since. `left` runs when the box was left and nothing was
    // refused, with its text as it then stands. Only moves of the focus
    // within the window enter and leave a box: a switch to another program,
    // or a menu, in between does neither. Texts the program puts in are not
    // judged until an action uses them; one he has not typed over is what a
    // refusal puts back.
    void watch(QLineEdit* box, Judge judge, Left left = {}, Judged when = Judged::WhenLeftAndUsed);

    // The texts the boxes hold now are taken: they are what a refusal puts
    // back. For values the program puts in (loaded from a file, preset).
    void takeAll();

    // An action is about to use the box's value: it is judged as it stands,
    // typed or not. A refusal is told, the value taken last is put back, and
    // the action must not go on: false. A value that can work is taken.
    // A box judged only when left is taken unjudged.
    bool use(QLineEdit* box);
    // Done, about to store every box: each judged when used is judged so, in
    // the order watched, up to the first refusal; then the box being typed
    // in is left (judged if it is judged when left, and its `left` run), as
    // the window closes without it being left. (A value refused as a button's key moved the
    // focus to it spends that key's press: the button runs nothing, Done
    // included, and the operator sees the value put back before anything is
    // stored.)
    bool allUsable();
    // The same for the boxes whose text is not the one taken last only
    // (boxes that hold what an action does not need may be stored as they
    // were loaded).
    bool changedUsable();

    // An action taken while the focus stays in a box (Enter taking a
    // window's default button, a screen reader's press): what was typed into
    // the box that has the focus is judged and set up as if it were left now,
    // its `left` run, before the action uses it; false when it was refused
    // and put back. The operator stays in the box; leaving it later runs
    // `left` with "typed" only for what he changes from here on.
    bool finishEditing();

    // The refusals of the values the boxes judged when used hold now, in the
    // order watched: what a file brought that cannot work.
    QStringList refusals() const;
    // Tells the refusals of the values loaded, in one word, once, where the
    // window that uses them is loaded; `what` names them ("The saved CW
    // settings"). They are kept as they are: no other value is put in their
    // place.
    void tellLoaded(const QString& what) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        Judge judge;
        Left left;
        Judged when = Judged::WhenLeftAndUsed;
        QString taken; // what a refusal puts back
        bool typed = false; // he has typed into it since it was taken
        bool put = false; // its text has changed since it was taken
        QString entered; // what it held as he entered it
        bool edited = false; // he has typed into it since he entered it
    };
    static bool judgedWhenLeft(const Watched& w) { return w.when != Judged::WhenUsed; }
    static bool judgedWhenUsed(const Watched& w) { return w.when != Judged::WhenLeft; }
    void take(QLineEdit* box);
    // Judges the box's text: refused, it is told and the taken text put
    // back (false); else it is taken.
    bool judge(QLineEdit* box, Watched& w);
    // Judges what was typed as the box is left, the focus moved for `why`;
    // false when refused.
    bool endEdit(QLineEdit* box, Watched& w, Qt::FocusReason why);
    // The box is left: judged as endEdit, then its `left` runs; false when
    // refused (he is still in the box).
    bool leave(QLineEdit* box, Watched& w, Qt::FocusReason why);
    bool usable(bool changedOnly);

    QHash<QLineEdit*, Watched> boxes_;
    QList<QLineEdit*> order_;
};

} // namespace platform
