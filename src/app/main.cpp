#include "AppDesktop.h"
#include "AppPaths.h"
#include "BackupCommand.h"
#include "ChronoLeafApp.h"
#include "DueCommand.h"
#include "IcsCommandLine.h"
#include "SettingsStore.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

bool dueRequested(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--due") == 0)
            return true;
    }
    return false;
}

// The command-line route needs no display.
int runDueCommand(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ChronoLeaf"));
    SettingsStore settings;
    QTextStream out(stdout);
    QTextStream err(stderr);
    return DueCommand::run(QCoreApplication::arguments(), settings, out, err);
}

} // namespace

int main(int argc, char *argv[])
{
    // Command-line routes run without windows (and without a display).
    if (argc == 3 && qstrcmp(argv[1], "--backup") == 0) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ChronoLeaf"));
        SettingsStore settings;
        return RunBackupCommand(settings, QString::fromLocal8Bit(argv[2]));
    }
    if (dueRequested(argc, argv))
        return runDueCommand(argc, argv);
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
    AppDesktop::applyIdentity();
    AppDesktop::installQtTranslations(application);

    // A second start for the same user and diary brings the running copy to
    // the front and ends; the diary's lock (message 17) is left to the
    // causes that are real faults.
    const QString socketName = SingleInstance::serverName(ApplicationFolder());
    if (SingleInstance::handOver(socketName))
        return 0;
    SingleInstance instance;
    if (!instance.listen(socketName) && SingleInstance::handOver(socketName))
        return 0;

    SettingsStore settings;
    ChronoLeafApp app(settings);
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, &ChronoLeafApp::bringToFront);
    if (!app.Main())
        return 1;
    return QApplication::exec();
}
