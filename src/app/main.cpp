#include "BackupCommand.h"
#include "ChronoLeafApp.h"
#include "DueCommand.h"
#include "IcsCommandLine.h"
#include "SettingsStore.h"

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

    SettingsStore settings;
    ChronoLeafApp app(settings);
    if (!app.Main())
        return 1;
    return QApplication::exec();
}
