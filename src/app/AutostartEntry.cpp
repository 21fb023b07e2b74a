/*
 * Manages the login autostart entry under the user's config folder: filePath derives its location
 * from the desktop id, isEnabled reads it, contents builds it with an escaped Exec line, and
 * setEnabled writes or removes it. Writing goes through QSaveFile, so the entry is replaced whole
 * or not at all.
 */
#include "AutostartEntry.h"

#include "AppDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace AutostartEntry {

QString filePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/%1.desktop").arg(AppDesktop::desktopId()));
}

bool isEnabled()
{
    QFile file(filePath());
    // No readable file means autostart is off.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Only keys inside the [Desktop Entry] group count; any other group header ends it.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Hidden")))
            return line.section(QLatin1Char('='), 1).trimmed() != QLatin1String("true");
    }
    // A file with no Hidden key counts as enabled.
    return true;
}

QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted, or it would vanish from the Exec line.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString quoted = argument;
    // Inside quotes ", `, $ and \ are escaped with a backslash; then the
    // value as a whole escapes its backslashes once more.
    if (quote) {
        quoted.clear();
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // Applies to every backslash, including those added above: a b\c becomes "a b\\c" when quoted,
    // then "a b\\\\c" here; /usr/bin/app has nothing reserved and stays as it is.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // A literal percent sign is written twice (field codes begin with one).
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return quoted;
}

QString contents(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=ChronoLeaf\n"
                          "Comment=Show due reminders at login\n"
                          "Exec=%1\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(program), AppDesktop::desktopId());
}

bool setEnabled(bool enabled, const QString &program, QString *error)
{
    const QString path = filePath();
    if (!enabled) {
        // A file that is already gone counts as success.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("%1: cannot remove the file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Creates the autostart folder when it is missing.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("%1: cannot create the folder")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(contents(program).toUtf8()) < 0
        || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace AutostartEntry
