#pragma once
// The per-user settings store: texts by application, section and key, kept
// between runs. Tests install an in-memory double.

#include <QString>

namespace platform {

// Where the keying and report windows keep their values.
inline constexpr const char* kStoreApplication = "Tesmar_Software";
inline constexpr const char* kStoreSection = "Settings";

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or `defaultValue` when none is stored.
    virtual QString value(const QString& application, const QString& section, const QString& key,
        const QString& defaultValue = {}) const = 0;
    // Stores the text; false when it could not be kept.
    virtual bool setValue(
        const QString& application, const QString& section, const QString& key, const QString& value)
        = 0;
    // The file that keeps the application's texts, as a message names it.
    virtual QString fileName(const QString& application) const
    {
        return application + QStringLiteral(".ini");
    }
};

// The store in use: QSettings files under the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config) unless a test installed another.
SettingsStore& settingsStore();
void setSettingsStore(SettingsStore* s); // not owned; nullptr restores the real store

} // namespace platform
