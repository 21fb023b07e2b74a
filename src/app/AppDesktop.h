#pragma once

#include <QIcon>
#include <QLocale>

class QCoreApplication;

// What makes ChronoLeaf look like a desktop application of its own.
namespace AppDesktop {

// The application's desktop id (launcher, icon and metainfo names).
QString desktopId();

// The application icon: the installed theme icon when the desktop has one,
// else the sizes built into the program.
QIcon applicationIcon();

// Sets the icon every window and dialog shows and tells the desktop which
// launcher the windows belong to.
void applyIdentity();

// Loads Qt's own translations for `locale` (the standard file, colour and
// print dialogs), where Qt ships them. False when there is none.
bool installQtTranslations(QCoreApplication &application, const QLocale &locale = QLocale());

} // namespace AppDesktop
