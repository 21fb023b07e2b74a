/*
 * Gives the application its desktop identity: a fixed id, an icon from the theme with built-in
 * sizes as fallback, and Qt's own translations. applyIdentity sets both the desktop file name and
 * the window icon from the same id.
 */
#include "AppDesktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace AppDesktop {

QString desktopId()
{
    return QStringLiteral("org.chronoleaf.ChronoLeaf");
}

QIcon applicationIcon()
{
    QIcon builtIn;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(desktopId()), QSize(size, size));
    // The theme icon is used when the theme has it; otherwise the built-in set.
    return QIcon::fromTheme(desktopId(), builtIn);
}

void applyIdentity()
{
    QGuiApplication::setDesktopFileName(desktopId());
    QApplication::setWindowIcon(applicationIcon());
}

bool installQtTranslations(QCoreApplication &application, const QLocale &locale)
{
    // Parented to the application so it lives as long; deleted at once when loading fails.
    auto *translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace AppDesktop
