#pragma once
// Watches the hooks through which the main window calls its neighbours: a
// watched hook notes its name (with an integer argument, as "FKeyCW 112")
// and then runs what it ran before, or what the test gives in its place.

#include "log/main_view.h"

#include <QString>
#include <QStringList>

namespace testing {

class CallLog {
public:
    QStringList calls; // oldest first

    int count(const QString& name) const { return int(calls.count(name)); }

    // Notes each call, then runs the hook's procedure as it was.
    template<class R, class... Args> void watch(logbook::Hook<R(Args...)>& hook)
    {
        const logbook::Hook<R(Args...)> inner = hook;
        hook = [this, inner](Args... args) -> R {
            note(inner.name(), args...);
            return inner(std::forward<Args>(args)...);
        };
    }
    // Notes each call and runs `instead` in place of the hook's procedure.
    template<class R, class... Args, class F> void watch(logbook::Hook<R(Args...)>& hook, F instead)
    {
        const char* name = hook.name();
        hook = [this, name, instead](Args... args) -> R {
            note(name, args...);
            return instead(std::forward<Args>(args)...);
        };
    }

private:
    template<class... Args> void note(const char* name, const Args&... args)
    {
        QString call = QString::fromLatin1(name);
        ((call += argument(args)), ...);
        calls << call;
    }
    template<class T> static QString argument(const T& value)
    {
        if constexpr (std::is_integral_v<T>)
            return QStringLiteral(" %1").arg(value);
        else if constexpr (std::is_convertible_v<T, QString>)
            return QStringLiteral(" ") + QString(value);
        else
            return {};
    }
};

} // namespace testing
