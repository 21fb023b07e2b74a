#include "Session.h"

#include "Database.h"
#include "PromptService.h"

QString Session::ShowPrompt(int number, const QString &buttons, int left, int top, const QString &defaultAnswer,
                            bool modeless, bool hideStopBox, const QString &text)
{
    return prompts.ShowPrompt(number, buttons, left, top, defaultAnswer, modeless, hideStopBox, text);
}

PromptAnswer Session::ShowPrompt(const Prompt &prompt)
{
    return prompts.ShowPrompt(prompt);
}

bool Session::DeleteEvent(qint64 eventKey)
{
    if (!db.execute(QStringLiteral("DELETE FROM DailyEvents WHERE EventPK = ?"), {eventKey}))
        return false;
    currEventKey = 0;
    return true;
}
