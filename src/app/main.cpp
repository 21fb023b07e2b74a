#include "ChronoLeafApp.h"
#include "IcsCommandLine.h"
#include "SettingsStore.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Command-line routes run without windows (and without a display).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (IcsCommandLine::isIcsRoute(arguments)) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ChronoLeaf"));
        SettingsStore settings;
        return IcsCommandLine::run(arguments, settings);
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
