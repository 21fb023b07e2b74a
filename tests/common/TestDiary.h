#pragma once

// A small diary in a temporary folder for tests: a real encrypted database
// with the schema, the built-in user and the starter tree, a settings file of
// its own and a prompt service whose answers the test decides.

#include "Database.h"
#include "DiaryInstaller.h"
#include "PromptService.h"
#include "Session.h"
#include "SettingsStore.h"

#include <QList>
#include <QTemporaryDir>
#include <QTest>

class TestDiary
{
public:
    explicit TestDiary(bool create = true)
        : settings(dir.filePath(QStringLiteral("settings.ini")))
        , prompts(settings, user)
        , session(db, settings, prompts, user)
    {
        session.appFolder = dir.path() + QLatin1Char('/');
        session.databasePath = dir.filePath(QStringLiteral("ZarkMon.sym"));
        if (create) {
            if (!db.open(session.databasePath, "test-key", Database::Mode::CreateNew)
                || !DiaryInstaller::createDiary(db, QStringLiteral("ChronoLeaf")))
                qFatal("cannot create the test diary: %s", qPrintable(db.lastError()));
        }
        answerAll(QStringLiteral("OK"));
    }

    // Every prompt is recorded and answered with `answer`.
    void answerAll(const QString &answer)
    {
        prompts.setResponder([this, answer](const PromptRequest &request) {
            asked.append(request);
            return PromptReply{answer, StopBoxChange::Untouched};
        });
    }

    // Logs the built-in user in without the login window.
    void loginDefaultUser()
    {
        user.key = 1;
        user.userName = DiaryInstaller::builtInUserName();
        user.fullName = DiaryInstaller::builtInUserName();
    }

    QList<int> askedNumbers() const
    {
        QList<int> numbers;
        for (const PromptRequest &r : asked)
            numbers.append(r.number);
        return numbers;
    }

    QTemporaryDir dir;
    SettingsStore settings;
    CurrentUser user;
    PromptService prompts;
    Database db;
    Session session;
    QList<PromptRequest> asked;
};
