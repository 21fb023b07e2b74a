/*
 * Runs the ICS export and import routes without a window. isIcsRoute spots either option among the
 * arguments. run checks the options with QCommandLineParser, opens the existing diary and
 * authenticates the user with a password read from the terminal. It then hands the Session to
 * IcsExport or IcsImport. Prompts raised along the way are answered Cancel by a fixed responder.
 * Every failed check ends through failWith with exit code 1.
 */
#include "IcsCommandLine.h"

#include "AppPaths.h"
#include "Authenticator.h"
#include "CurrentUser.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "IcsExport.h"
#include "IcsImport.h"
#include "Messages.h"
#include "PromptService.h"
#include "Session.h"
#include "SettingsStore.h"
#include "TerminalPassword.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace IcsCommandLine {

namespace {

const QString kExport = QStringLiteral("export-ics");
const QString kImport = QStringLiteral("import-ics");
const QString kUser = QStringLiteral("user");

int failWith(const QString &message)
{
    QTextStream(stderr) << "chronoleaf: " << message << '\n';
    return 1;
}

} // namespace

bool isIcsRoute(const QStringList &arguments)
{
    // Whole arguments are compared, so an option written with =FILE attached does not select this
    // route.
    for (const QString &a : arguments) {
        if (a == QLatin1String("--") + kExport || a == QLatin1String("--") + kImport)
            return true;
    }
    return false;
}

int run(const QStringList &arguments, SettingsStore &settings)
{
    QCommandLineParser parser;
    parser.addOption({kExport, QStringLiteral("Write the user's events to FILE."), QStringLiteral("FILE")});
    parser.addOption({kImport, QStringLiteral("Read the events of FILE into the user's diary."), QStringLiteral("FILE")});
    parser.addOption({kUser, QStringLiteral("Login name."), QStringLiteral("NAME")});
    // parse, unlike process, does not end the program on an unknown option or a missing value; the
    // problem comes back as errorText instead.
    if (!parser.parse(arguments))
        return failWith(parser.errorText());
    // Equal flags mean both options or neither were given, and exactly one route is allowed.
    if (parser.isSet(kExport) == parser.isSet(kImport))
        return failWith(QStringLiteral("give either --export-ics FILE or --import-ics FILE"));
    // A name made only of blanks counts as missing.
    if (!parser.isSet(kUser) || parser.value(kUser).trimmed().isEmpty())
        return failWith(QStringLiteral("--user NAME is required"));

    const QString folder = ApplicationFolder();
    Database db;
    CurrentUser user;
    PromptService prompts(settings, user);
    // No window here: a prompt would have nobody to answer it.
    prompts.setResponder([](const PromptRequest &) { return PromptReply{QStringLiteral("Cancel"), StopBoxChange::Untouched}; });
    Session session(db, settings, prompts, user);
    session.appFolder = folder;
    session.databasePath = DatabasePath(folder);

    QString error;
    DiaryProblem problem = DiaryProblem::None;
    // A folder that still needs installing is refused rather than installed.
    if (DiaryInstaller::needsInstall(folder))
        return failWith(QStringLiteral("there is no diary in %1").arg(folder));
    // A diary from a newer version gets its own message. Any other problem is shown through
    // DiaryOpenCause with DiaryInstaller's description of it.
    if (!DiaryInstaller::openDiary(db, folder, settings.databaseKey(), &error, &problem, settings.diaryFingerprint()))
        return failWith(problem == DiaryProblem::NewerVersion
                            ? MessageText(Msg::DiaryTooNew)
                            : MessageText(Msg::DiaryOpenCause).arg(DiaryInstaller::describe(problem)));

    const QString password = ReadCommandLinePassword(QStringLiteral("Password for %1: ").arg(parser.value(kUser)));
    // The name is trimmed for the login, while the prompt and the failure message show it as
    // typed.
    if (Authenticate(session, parser.value(kUser).trimmed(), password, QStringLiteral("APP"))
        != AuthResult::Authenticated)
        return failWith(QStringLiteral("login failed for %1").arg(parser.value(kUser)));

    // The checks above ensure that when export is not set, import is.
    if (parser.isSet(kExport)) {
        const IcsExportResult result = IcsExport::exportRange(session, parser.value(kExport));
        if (!result.ok)
            return failWith(MessageText(Msg::IcsExportFailed).arg(result.error));
        // Reports how many events were written and to which file.
        QTextStream(stdout) << MessageText(Msg::IcsExported).arg(result.count).arg(parser.value(kExport)) << '\n';
        return 0;
    }
    const IcsImportResult result = IcsImport::importFile(session, parser.value(kImport));
    if (!result.ok)
        return failWith(MessageText(Msg::IcsImportFailed).arg(result.error));
    QTextStream(stdout) << result.summaryText() << '\n';
    return 0;
}

} // namespace IcsCommandLine
