/*
 * Each call opens a fresh QSettings on the user-scope INI file named by the "Quenda" organisation
 * and the application, so nothing is cached between calls. A section and a key are joined with a
 * slash into one group/key path. settingsStore hands back the installed double, or realStore when
 * none is installed.
 */
#include "platform/settings_store.h"

#include "platform/installed.h"

#include <QSettings>

namespace platform {

namespace {

// One INI file per application, "Quenda/<application>.ini" in the user's
// configuration folder, one group per section.
class QSettingsStore final : public SettingsStore {
public:
    QString value(const QString& application, const QString& section, const QString& key,
        const QString& defaultValue) const override
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenda"), application);
        const QVariant v = s.value(section + u'/' + key);
        // An absent key gives an invalid QVariant and so the default; a stored empty text stays
        // empty.
        return v.isValid() ? v.toString() : defaultValue;
    }

    bool setValue(
        const QString& application, const QString& section, const QString& key, const QString& value) override
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenda"), application);
        if (!s.isWritable())
            return false;
        s.setValue(section + u'/' + key, value);
        // Written out now, so that status reports this write's failure rather than a later one.
        s.sync();
        return s.status() == QSettings::NoError;
    }

    QString fileName(const QString& application) const override
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenda"), application)
            .fileName();
    }
};

QSettingsStore realStore;

} // namespace

SettingsStore& settingsStore()
{
    return installedOr<SettingsStore>(realStore);
}
void setSettingsStore(SettingsStore* s)
{
    installedDouble<SettingsStore>() = s;
}

} // namespace platform
