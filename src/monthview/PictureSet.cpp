#include "PictureSet.h"

#include "AppPaths.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// The numeric value of a stored number: leading digits (with a sign), 0
// for anything else.
int numericValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit() && end < 10)
        ++end;
    return trimmed.left(end).toInt();
}

} // namespace

PictureSet::Direction PictureSet::direction(const QString &text)
{
    return text == QLatin1String("Prev") ? Direction::Previous : Direction::Next;
}

PictureSet::PictureSet(SettingsStore &settings, const QString &appFolder, qint64 userKey)
    : m_settings(settings)
    , m_appFolder(WithTrailingSeparator(appFolder))
    , m_userKey(userKey)
{
    const QString folder = m_settings.value(folderKey());
    if (!folder.isEmpty()) {
        m_folderFiles = picturesIn(folder);
        // A remembered folder that is gone or empty falls back to the
        // numbered set until the user chooses again.
        if (!m_folderFiles.isEmpty())
            m_folder = folder;
    }
}

QString PictureSet::folderKey() const
{
    return QStringLiteral("[%1]PictureFolder").arg(m_userKey);
}

QString PictureSet::folderNumberKey() const
{
    return QStringLiteral("[%1]PictureFolderNumber").arg(m_userKey);
}

int PictureSet::number() const
{
    return numericValue(m_folder.isEmpty() ? m_settings.pictureNumber()
                                           : m_settings.value(folderNumberKey(), QStringLiteral("0")));
}

void PictureSet::setNumber(int number)
{
    if (m_folder.isEmpty())
        m_settings.setPictureNumber(QString::number(number));
    else
        m_settings.setValue(folderNumberKey(), QString::number(number));
}

QString PictureSet::file(int number) const
{
    if (m_folder.isEmpty())
        return m_appFolder + numberedName(number);
    return number >= 0 && number < m_folderFiles.size() ? QDir(m_folder).filePath(m_folderFiles.at(number)) : QString();
}

bool PictureSet::exists(int number) const
{
    const QString path = file(number);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString PictureSet::step(Direction direction)
{
    const int n = number() + (direction == Direction::Previous ? -1 : 1);
    // A step onto a missing picture starts the set again; only then can a
    // number outside the range exist as a file, and it wraps.
    if (!exists(n))
        setNumber(0);
    else if (n > kLastNumber)
        setNumber(0);
    else if (n < 0)
        setNumber(kLastNumber);
    else
        setNumber(n);
    return file(number());
}

bool PictureSet::setFolder(const QString &folder)
{
    if (sameFolder(folder, m_appFolder)) {
        m_folder.clear();
        m_folderFiles.clear();
        m_settings.remove(folderKey());
        return true;
    }
    const QStringList files = picturesIn(folder);
    if (files.isEmpty())
        return false;
    m_folder = folder;
    m_folderFiles = files;
    m_settings.setValue(folderKey(), folder);
    m_settings.setValue(folderNumberKey(), QStringLiteral("0"));
    return true;
}

QStringList PictureSet::picturesIn(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    // Name filters match regardless of letter case.
    return QDir(folder).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")},
                                  QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}
