#pragma once

// A small diary in a temporary folder for tests: a real encrypted database
// with the schema, the built-in user and the starter tree, a settings file of
// its own and a prompt service whose answers the test decides.

#include "Database.h"
#include "DiaryInstaller.h"
#include "PromptService.h"
#include "Session.h"
#include "SettingsStore.h"

#include <QFile>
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

    // Logs the built-in user in with `year-month-day` as the current day and
    // `position` as the selected line's position.
    void loginDefaultUserOn(int year, int month, int day, int position = 0)
    {
        loginDefaultUser();
        session.currYear = year;
        session.currMonth = month;
        session.currDay = day;
        session.selectedPosition = position;
    }

    // Damages the stored root page of `table` the way a disk fault would and
    // reopens the diary: it still opens, but reading that table fails. The
    // table must hold rows (an index alone could answer for an empty one).
    void damageTable(const QString &table)
    {
        const qint64 page = db.selectValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                                           {table})
                                .toLongLong();
        const qint64 pageSize = db.selectValue(QStringLiteral("PRAGMA page_size")).toLongLong();
        QVERIFY(page > 1 && pageSize > 0);
        db.close();
        QFile file(session.databasePath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek((page - 1) * pageSize + pageSize / 4));
        QVERIFY(file.write(QByteArray(int(pageSize / 2), '\xA5')) == pageSize / 2);
        file.close();
        QVERIFY2(db.open(session.databasePath, "test-key"), qPrintable(db.lastError()));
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
