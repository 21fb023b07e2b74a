#include "BackupCommand.h"
#include "ChronoLeafApp.h"
#include "SettingsStore.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Routes for scripts run without windows.
    if (argc == 3 && qstrcmp(argv[1], "--backup") == 0) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ChronoLeaf"));
        SettingsStore settings;
        return RunBackupCommand(settings, QString::fromLocal8Bit(argv[2]));
    }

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
