#include "Session.h"

#include "Database.h"
#include "PromptService.h"
#include "RepositoryCopies.h"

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
    bool read = false;
    const QString file = db.selectValue(QStringLiteral("SELECT FileNamePath FROM DailyEvents WHERE EventPK = ?"),
                                        {eventKey}, &read)
                             .toString();
    if (!read || !db.execute(QStringLiteral("DELETE FROM DailyEvents WHERE EventPK = ?"), {eventKey}))
        return false;
    currEventKey = 0;
    // The event is gone; a copy of its file that nothing else names goes
    // with it. A copy kept behind is no reason to call the delete failed.
    RepositoryCopies::removeIfUnused(db, appFolder, file);
    return true;
}
