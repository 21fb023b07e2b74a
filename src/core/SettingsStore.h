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

    // The key every installation had before keys were made per
    // installation; a diary still on it is re-keyed.
    static QByteArray legacyDatabaseKey();
    bool usesLegacyKey() { return databaseKey() == legacyDatabaseKey(); }
    // Makes and stores a new random key (32 random bytes, hex), after the
    // file holding it has been made private; written to disk before it is
    // returned, so a diary is never keyed with a key the store could lose.
    QByteArray newDatabaseKey();

    // A fingerprint of the key together with the diary's salt: it tells a
    // wrong key (another diary, or a lost setting) from a damaged file.
    QString diaryFingerprint() const { return value(QStringLiteral("DiaryFingerprint")); }
    void setDiaryFingerprint(const QString &fingerprint) { setValue(QStringLiteral("DiaryFingerprint"), fingerprint); }

    // The file behind the store (empty where the platform keeps none).
    QString fileName() const;
    // Makes the settings file readable by its owner only, whatever the
    // umask, creating it empty first when it does not exist yet.
    bool makePrivate();

private:
    QString valueWithDefault(const QString &key, const QString &defaultValue);

    std::unique_ptr<QSettings> m_settings;
};
