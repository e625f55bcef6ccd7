/*
 * QtTimer keeps interval and enabled itself and, through apply, restarts or stops its QTimer
 * whenever either changes. makeTimer uses the installed maker when one is set, else a QtTimer, and
 * names the result either way.
 */
#include "platform/timer.h"

#include <QTimer>

namespace platform {

namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(QObject* parent)
        : Timer(parent)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            // A single-shot QTimer stops itself as it fires; clearing enabled_ keeps isEnabled in
            // step with it.
            if (timer_.isSingleShot())
                enabled_ = false;
            emit timeout();
        });
    }

    void setInterval(int ms) override
    {
        interval_ = std::max(ms, 0);
        apply();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override
    {
        enabled_ = on;
        apply();
    }
    bool isEnabled() const override { return enabled_; }
    void setSingleShot(bool once) override { timer_.setSingleShot(once); }

private:
    void apply()
    {
        // A zero interval stops the QTimer rather than starting it, which would fire on every pass
        // of the event loop.
        if (enabled_ && interval_ > 0)
            timer_.start(interval_);
        else
            timer_.stop();
    }

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

std::function<Timer*(QObject*, const QString&)>& maker()
{
    static std::function<Timer*(QObject*, const QString&)> m;
    return m;
}

} // namespace

Timer* makeTimer(QObject* parent, const QString& name)
{
    Timer* t = maker() ? maker()(parent, name) : new QtTimer(parent);
    t->setObjectName(name);
    return t;
}

void setTimerMaker(std::function<Timer*(QObject*, const QString&)> m)
{
    maker() = std::move(m);
}

} // namespace platform
