#pragma once
// Modal questions to the operator. Tests install a scripted double.

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace platform {

enum class MsgButtons { OK, YesNo, OKCancel };
enum class MsgIcon { None, Question, Information, Exclamation, Critical };
enum class MsgResult { OK, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual MsgResult messageBox(const QString& text, const QString& title,
        MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None)
        = 0;
    // The typed text, or an empty text on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText = {})
        = 0;
    // A chosen path, or an empty text on Cancel.
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(
        const QString& title, const QString& folder, const QString& defaultName, const QString& filter)
        = 0;
    // The chosen colour, or nothing on Cancel.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual void beep() = 0;
    // A message that stays on screen until the operator closes it, without
    // taking the keys from the window being typed in: for a failure that
    // comes from work done in the background, which may end while the
    // operator is in the middle of an exchange. It beeps as it appears. One
    // notice is shown at a time: a later one takes the place of one still
    // standing. It belongs to the main window, whatever window is active,
    // and stands in its top right corner, whole on the screen.
    virtual void notice(const QString& text, const QString& title) = 0;
    // A notice is on the screen: the operator has not yet closed it (with
    // OK, its close box or Esc).
    virtual bool noticeStanding() const = 0;
};

// Tells the operator that something could not be written: a message box
// titled "Unable to write file." with the warning icon.
void reportUnwritten(const QString& text);

// The program's main window names itself here as it is made (not owned):
// the owner of the notices.
void setMainWindow(QWidget* window);

// The service in use; the real dialogs unless a test installed another.
Prompts& prompts();
// Installs `p` (not owned); nullptr restores the real dialogs.
void setPrompts(Prompts* p);

} // namespace platform
