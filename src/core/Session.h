#pragma once

#include "CurrentUser.h"
#include "PromptService.h"

#include <QString>

class Database;
class SettingsStore;

// The process-wide values of one run, owned by the application and handed
// to every window by reference.
class Session
{
public:
    Session(Database &db, SettingsStore &settings, PromptService &prompts, CurrentUser &user)
        : db(db)
        , settings(settings)
        , prompts(prompts)
        , user(user)
    {
    }

    Database &db;
    SettingsStore &settings;
    PromptService &prompts;
    CurrentUser &user;

    QString appFolder;    // ends with the separator
    QString databasePath; // appFolder + "ZarkMon.sym"

    // Month view date.
    int currYear = 0;
    int currMonth = 0;
    int currDay = 0;

    // "For My Eyes Only" rows are shown only while this is set.
    bool fmeoShown = false;
    QString fmeoFlag() const { return fmeoShown ? QStringLiteral("Y") : QStringLiteral("N"); }

    // What a day line or a template hands to the editor.
    bool editorOpen = false;
    qint64 currEventKey = 0;
    qint64 currTemplateKey = 0;
    int selectedCell = 0;
    int selectedPosition = 0;

    PromptAnswer ShowPrompt(const Prompt &prompt);
    QString ShowPrompt(int number, const QString &buttons, int left = 0, int top = 0,
                       const QString &defaultAnswer = {}, bool modeless = false, bool hideStopBox = false,
                       const QString &text = {});

    // Deletes one event in its own transaction and forgets it as the
    // current event; its copy in the Repository folder goes too unless
    // another event or template names it.
    bool DeleteEvent(qint64 eventKey);
};
