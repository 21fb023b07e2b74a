#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The per-user settings store: application "ChronoLeaf", group "Settings".
// By default the platform's native store; tests pass an INI file of their
// own so that they never touch the real one.
class SettingsStore
{
public:
    SettingsStore();
    explicit SettingsStore(const QString &iniFile);

    QString value(const QString &key, const QString &defaultValue = {}) const;
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);
    bool contains(const QString &key) const;
    void sync();

    QString appPath() const { return value(QStringLiteral("AppPath")); }
    void setAppPath(const QString &path) { setValue(QStringLiteral("AppPath"), path); }
    QString lastUser() const { return value(QStringLiteral("LastUser")); }
    void setLastUser(const QString &name) { setValue(QStringLiteral("LastUser"), name); }

    // The picture panel's counter keeps its own section, "QVT/Chi", key
    // "LS", so that it survives independently of the other settings.
    QString pictureNumber() const;
    void setPictureNumber(const QString &number);
    void removePictureNumber();

    // Remembered prompt answers live under "[user key]message number".
    static QString rememberedAnswerKey(qint64 userKey, int messageNumber);

    // The database key and the built-in user's password are settings, so
    // that no secret is a literal in the program. Reading one stores its
    // default, so the store always shows what is in force.
    QByteArray databaseKey();
    QString builtInPassword();

private:
    QString valueWithDefault(const QString &key, const QString &defaultValue);

    std::unique_ptr<QSettings> m_settings;
};
