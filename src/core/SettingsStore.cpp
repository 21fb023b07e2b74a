/*
 * Wraps a QSettings store: ordinary keys are prefixed with the "Settings/" group, while the
 * picture counter keeps its own path. The database key and built-in password are read through
 * valueWithDefault, which writes the default back when absent. newDatabaseKey makes the file
 * private, stores a fresh random hex key, syncs, and checks the store's status before handing the
 * key out; sync and makePrivate reapply owner-only access after saves.
 */
#include "SettingsStore.h"

#include "FilePrivacy.h"

#include <QFileInfo>
#include <sodium.h>

namespace {
const QString kGroup = QStringLiteral("Settings/");
const QString kPictureNumber = QStringLiteral("QVT/Chi/LS");
const QString kDatabaseKey = QStringLiteral("DatabaseKey");
const QString kBuiltInPassword = QStringLiteral("BuiltInPassword");
const QString kDefaultDatabaseKey = QStringLiteral("qorvelmandizu");
const QString kDefaultBuiltInPassword = QStringLiteral("ChronoLeaf");
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("ChronoLeaf"), QStringLiteral("ChronoLeaf")))
{
}

SettingsStore::SettingsStore(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

QString SettingsStore::value(const QString &key, const QString &defaultValue) const
{
    // Example: key "AppPath" is read from "Settings/AppPath".
    return m_settings->value(kGroup + key, defaultValue).toString();
}

void SettingsStore::setValue(const QString &key, const QString &value)
{
    m_settings->setValue(kGroup + key, value);
}

void SettingsStore::remove(const QString &key)
{
    m_settings->remove(kGroup + key);
}

bool SettingsStore::contains(const QString &key) const
{
    return m_settings->contains(kGroup + key);
}

void SettingsStore::sync()
{
    m_settings->sync();
    // The store is rewritten through a new file on every save; keep the
    // result private even where the file was made by an older version.
    makePrivate();
}

QString SettingsStore::fileName() const
{
    // A native store whose name is not an absolute file path reports no file, so there is nothing
    // for makePrivate to change.
    return m_settings->format() == QSettings::NativeFormat && !QFileInfo(m_settings->fileName()).isAbsolute()
        ? QString()
        : m_settings->fileName();
}

bool SettingsStore::makePrivate()
{
    const QString file = fileName();
    // No file to restrict counts as done.
    if (file.isEmpty())
        return true;
    return MakePrivateFile(file);
}

QString SettingsStore::pictureNumber() const
{
    return m_settings->value(kPictureNumber, QStringLiteral("0")).toString();
}

void SettingsStore::setPictureNumber(const QString &number)
{
    m_settings->setValue(kPictureNumber, number);
}

void SettingsStore::removePictureNumber()
{
    m_settings->remove(kPictureNumber);
}

QString SettingsStore::rememberedAnswerKey(qint64 userKey, int messageNumber)
{
    // Example: user key 7 and message 105 give "[7]105".
    return QStringLiteral("[%1]%2").arg(userKey).arg(messageNumber);
}

QString SettingsStore::valueWithDefault(const QString &key, const QString &defaultValue)
{
    // Writing the default means the store afterwards holds the value in force, not just implies
    // it.
    if (!contains(key))
        setValue(key, defaultValue);
    return value(key, defaultValue);
}

QByteArray SettingsStore::databaseKey()
{
    return valueWithDefault(kDatabaseKey, kDefaultDatabaseKey).toUtf8();
}

QByteArray SettingsStore::legacyDatabaseKey()
{
    // Always the built-in constant, never the stored value, so usesLegacyKey can compare the two.
    return kDefaultDatabaseKey.toUtf8();
}

QByteArray SettingsStore::newDatabaseKey()
{
    // The file is made private before the key is written, so the new key never lands in a file
    // others can read.
    if (sodium_init() < 0 || !makePrivate())
        return {};
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 random bytes become 64 hex characters, and that text is what is stored and returned.
    const QByteArray key = QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex();
    // The raw bytes are wiped once the hex copy exists.
    sodium_memzero(bytes, sizeof bytes);
    setValue(kDatabaseKey, QString::fromLatin1(key));
    // Synced directly and then checked: an empty result on a failed write or failed privacy step
    // keeps a key that is not on disk from being used.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError || !makePrivate())
        return {};
    return key;
}

QString SettingsStore::builtInPassword()
{
    return valueWithDefault(kBuiltInPassword, kDefaultBuiltInPassword);
}
