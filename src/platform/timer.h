#pragma once
// The windows' periodic and one-shot timers. A timer fires every interval
// while it is enabled; an interval of 0 never fires. Tests install a maker
// of timers that they fire themselves, without waiting.

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    // Enabling starts a new interval; so does a new interval while enabled.
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // A one-shot timer disables itself as it fires.
    virtual void setSingleShot(bool once) = 0;

signals:
    void timeout();
};

// A new timer, disabled, owned by `parent`; `name` is its objectName, by
// which tests find it.
Timer* makeTimer(QObject* parent, const QString& name);
// Tests: makes the timers; an empty function restores the real ones.
void setTimerMaker(std::function<Timer*(QObject* parent, const QString& name)> maker);

} // namespace platform
