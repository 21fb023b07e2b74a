#include "DayEntryActions.h"

#include "Database.h"
#include "EventDisplayText.h"
#include "Messages.h"
#include "Session.h"
#include "TextHelpers.h"


bool DayEntryActions::saveInlineEntry(Session &session, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        // The "New..." line holds no event: emptying it adds nothing.
        if (session.currEventKey == 0)
            return false;
        const PromptAnswer answer = session.ShowPrompt(
            Prompt{.number = Msg::DeleteEmptiedEvent, .buttons = PromptButtons::OkCancel, .focus = PromptFocus::Ok});
        if (answer == PromptAnswer::Ok && session.DeleteEvent(session.currEventKey)) {
            session.currEventKey = 0;
            session.selectedPosition -= 1;
            return true;
        }
        // Kept as it was: the line still shows its old text.
        return false;
    }

    Database &db = session.db;
    bool ok = false;
    Transaction transaction(db);
    if (session.currEventKey == 0) {
        const qint64 key = transaction.isActive() ? db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents"))
                                                  : 0;
        // A quick-added event is private exactly while private entries are
        // shown, and has no reminder.
        ok = key > 0
            && db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,YYYYMMDD,PositionValue,"
                                         "Description,EventIcon,FMEO) VALUES (?,?,?,?,?,'22',?)"),
                          {key, session.user.key, DayKey(session.currYear, session.currMonth, session.currDay),
                           session.selectedPosition, EscapeText(text), session.fmeoFlag()})
            && transaction.commit();
        if (ok)
            session.currEventKey = key;
    } else {
        // The line shows only the first line of the description (and the
        // values); the edit replaces that first line and keeps the rest as
        // stored.
        Statement row(db, QStringLiteral("SELECT Description FROM DailyEvents WHERE UserPK = ? AND EventPK = ?"),
                      {session.user.key, session.currEventKey});
        if (transaction.isActive() && row.next()) {
            const QString stored = row.text(0);
            row.reset();
            const QString description = EscapeText(text) + stored.mid(EventDisplayText::firstLineEnd(stored));
            ok = db.execute(QStringLiteral("UPDATE DailyEvents SET Description=? WHERE UserPK = ? AND EventPK = ?"),
                            {description, session.user.key, session.currEventKey})
                && transaction.commit();
        } else {
            // Not this user's event, or gone meanwhile: nothing to rename.
            ok = transaction.isActive() && row.error().isEmpty();
        }
    }
    if (!ok) {
        session.ShowPrompt(Prompt{.number = Msg::QuickSaveFailed,
                                  .text = MessageText(Msg::QuickSaveFailed).arg(db.lastError()),
                                  .focus = PromptFocus::Ok,
                                  .hideStopBox = true});
    }
    return ok;
}

std::optional<QString> DayEntryActions::copyEventText(Session &session, qint64 eventKey)
{
    Statement row(session.db, QStringLiteral("SELECT Description FROM DailyEvents WHERE UserPK = ? AND EventPK = ?"),
                  {session.user.key, eventKey});
    if (!row.next())
        return std::nullopt;
    return UnescapeText(row.text(0));
}
