#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// Which picture the picture panel shows, and how it steps. The pictures are
// either the numbered set in the application folder (0.sdt ... 60.sdt, any
// image format) with its counter in the settings store, or a folder of the
// user's own JPEG and PNG photos, remembered per user, taken in file-name
// order with a counter of its own. Both step alike: one forward or back; a
// step onto a missing picture goes back to picture 0.
class PictureSet
{
public:
    static constexpr int kLastNumber = 60;

    enum class Direction { Next, Previous };
    // "Prev" steps back; any other text ("Next", "Last") forward.
    static Direction direction(const QString &text);

    PictureSet(SettingsStore &settings, const QString &appFolder, qint64 userKey);

    // Steps the stored number and returns the file of the picture now
    // stored (which may not exist: then nothing is to be shown).
    QString step(Direction direction);

    int number() const;        // the stored number
    QString file(int number) const;
    bool exists(int number) const;

    // The user's own folder; empty while the numbered set is used.
    QString folder() const { return m_folder; }
    // Uses the folder from now on. Choosing the application folder returns
    // to the numbered set. False (and nothing changed) when the folder holds
    // no JPEG or PNG picture.
    bool setFolder(const QString &folder);

    // The JPEG and PNG files of a folder in file-name order.
    static QStringList picturesIn(const QString &folder);
    static QString numberedName(int number) { return QString::number(number) + QStringLiteral(".sdt"); }

private:
    QString folderKey() const;
    QString folderNumberKey() const;
    void setNumber(int number);

    SettingsStore &m_settings;
    QString m_appFolder;
    qint64 m_userKey;
    QString m_folder;
    QStringList m_folderFiles;
};
