/*
 * Lists one user's due reminders from the command line. parse turns the arguments into a Request.
 * run then opens the diary, asks for the password and authenticates through a Session built from
 * its own prompts and user objects. It prints the lines that DueReminders::scan returns. Each
 * failure writes to err and returns one of the ExitCode values.
 */
#include "DueCommand.h"

#include "AppPaths.h"
#include "Authenticator.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "DueReminders.h"
#include "PromptService.h"
#include "Session.h"
#include "SettingsStore.h"
#include "TerminalPassword.h"

#include <QDate>
#include <QTextStream>


namespace {

const QString kDueOption = QStringLiteral("--due");
const QString kUserOption = QStringLiteral("--user");

struct Request
{
    // The date stays today when --due comes without a date after it.
    QDate date = QDate::currentDate();
    QString user;
    QString error;
};

// Walks the arguments after the program name. Only the first unknown argument is recorded. --user
// may be written as two words or as --user=NAME, and a later one replaces an earlier one.
Request parse(const QStringList &arguments)
{
    Request request;
    bool userSeen = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == kDueOption) {
            // A following word that begins with '-' is read as the next option, not as a date, so
            // `--due --user ann` keeps today.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1Char('-'))) {
                request.date = QDate::fromString(arguments.at(++i), Qt::ISODate);
                if (!request.date.isValid())
                    request.error = QStringLiteral("not a date (YYYY-MM-DD): %1").arg(arguments.at(i));
            }
        } else if (argument == kUserOption && i + 1 < arguments.size()) {
            request.user = arguments.at(++i);
            userSeen = true;
        } else if (argument.startsWith(kUserOption + QLatin1Char('='))) {
            request.user = argument.mid(kUserOption.size() + 1);
            userSeen = true;
        } else if (request.error.isEmpty()) {
            request.error = QStringLiteral("unknown argument: %1").arg(argument);
        }
    }
    // A missing --user is reported only when no other error was found.
    if (request.error.isEmpty() && !userSeen)
        request.error = QStringLiteral("--user NAME is required");
    return request;
}

} // namespace

int DueCommand::run(const QStringList &arguments, SettingsStore &settings, QTextStream &out, QTextStream &err)
{
    const Request request = parse(arguments);
    if (!request.error.isEmpty()) {
        err << "chronoleaf: " << request.error << Qt::endl
            << "usage: chronoleaf --due [YYYY-MM-DD] --user NAME" << Qt::endl;
        return Usage;
    }

    const QString folder = ApplicationFolder();
    Database db;
    QString error;
    // needsInstall is checked first, so this command never opens a folder that still needs
    // installing. The message asks whether ChronoLeaf is running because the diary cannot be
    // opened while a running copy holds it.
    if (DiaryInstaller::needsInstall(folder)
        || !DiaryInstaller::openDiary(db, folder, settings.databaseKey(), &error)) {
        err << "chronoleaf: the diary in " << folder
            << " cannot be opened (is ChronoLeaf running?)" << (error.isEmpty() ? QString() : QStringLiteral(": ") + error)
            << Qt::endl;
        return Refused;
    }

    CurrentUser user;
    PromptService prompts(settings, user);
    Session session(db, settings, prompts, user);
    // The password is asked only after the diary has opened, so an unusable folder fails without a
    // prompt.
    const QString password = ReadCommandLinePassword(QStringLiteral("Password for %1: ").arg(request.user));
    if (Authenticate(session, request.user, password, QStringLiteral("APP")) != AuthResult::Authenticated) {
        err << "chronoleaf: Login failed! Invalid User Name or Password." << Qt::endl;
        return Refused;
    }

    // The scan uses the authenticated user's key, so only that user's reminders are listed.
    const DueReminders::Result result = DueReminders::scan(db, user.key, false, request.date);
    if (!result.ok()) {
        err << "chronoleaf: the reminders could not be read: " << result.error << Qt::endl;
        return Refused;
    }
    for (const ReminderLine &line : result.lines)
        out << line.eventDate.toString(Qt::ISODate) << '\t' << DueReminders::singleLineText(line.text) << '\n';
    out.flush();
    return Listed;
}
