#include "ChronoLeafApp.h"
#include "SettingsStore.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ChronoLeaf"));
    // Windows come and go (the login window closes before the month view
    // opens); the program ends only through ExitProgram.
    QApplication::setQuitOnLastWindowClosed(false);

    SettingsStore settings;
    ChronoLeafApp app(settings);
    if (!app.Main())
        return 1;
    return QApplication::exec();
}
