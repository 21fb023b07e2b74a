/*
 * Loads one event or template row into an EventValues snapshot, compares the window's current
 * values against it, and writes back either a full insert for a new event or an UPDATE of only the
 * changed columns. load() must run before save(): it copies the session's date, position and keys,
 * builds the RepeaterList for the date, and sets m_rowKey, which later chooses between insert and
 * update. After a successful save the snapshot becomes the current values, so saving again with no
 * edits is Unchanged, and a second save of a new event updates the row the first save inserted.
 */
#include "EventEditorModel.h"

#include "Database.h"
#include "Session.h"
#include "StoredNumber.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The columns every load reads, in this order.
const QString kLoadColumns = QStringLiteral("SELECT Description,Value1,Value2,EventIcon,FMEO,RemindDay,RemindRepeat,"
                                            "FileNamePath,");
// Templates keep no rule of their own.
const QString kNoRuleColumns = QStringLiteral("NULL AS OF_NameDay,NULL AS OF_Month,NULL AS OF_Ordinal");

QString tr(const char *text)
{
    return QCoreApplication::translate("EventEditorModel", text);
}

// Both texts pass through WithEditLineBreaks before comparing, so differences that function
// removes do not count as a change.
bool sameText(const QString &a, const QString &b)
{
    return WithEditLineBreaks(a) == WithEditLineBreaks(b);
}

QString storedText(const QString &text)
{
    // Line breaks are put into their stored form first, and the result is then escaped.
    return EscapeText(WithStoredLineBreaks(text));
}

QString flagOf(const EventValues &values)
{
    // Any fmeo text other than "Y" after trimming is written as "N".
    return values.isFmeo() ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// Only a reference to the session is kept, so the session must outlive the model; nothing is read
// until load().
EventEditorModel::EventEditorModel(Session &session, EditorMode mode)
    : m_session(session)
    , m_mode(mode)
{
}

// Event modes show the year padded to four digits, the month name, the day padded to two and the
// weekday name, all from the RepeaterList; with no list the caption is empty.
QString EventEditorModel::dateCaption() const
{
    if (m_mode == EditorMode::NewTemplate)
        return tr(" Add New Template... ");
    if (m_mode == EditorMode::EditTemplate)
        return tr(" Editing Template ");
    if (!m_repeater)
        return QString();
    return QStringLiteral(" %1 %2 %3 %4")
        .arg(m_repeater->year(), 4, 10, QLatin1Char('0'))
        .arg(RepeaterList::monthName(m_repeater->month()))
        .arg(m_repeater->day(), 2, 10, QLatin1Char('0'))
        .arg(RepeaterList::weekdayName(m_repeater->weekday()));
}

QStringList EventEditorModel::repeaterTexts() const
{
    // Template modes ask the list for its template texts; without a list the choice box gets
    // nothing.
    return m_repeater ? m_repeater->itemTexts(isTemplateMode()) : QStringList();
}

std::optional<RepeatRule> EventEditorModel::rule(int choice) const
{
    // Without a RepeaterList, no choice has a rule.
    return m_repeater ? m_repeater->rule(choice) : std::nullopt;
}

bool EventEditorModel::load()
{
    m_lastError.clear();
    const int year = m_session.currYear;
    const int month = m_session.currMonth;
    const int day = m_session.currDay;
    // forDate can return no list; m_date then stays invalid, and insertEvent refuses to save.
    m_repeater = RepeaterList::forDate(day, month, year);
    m_date = m_repeater ? QDate(year, month, day) : QDate();
    // Position and template key are copied now, so later moves in the session do not redirect the
    // save.
    m_position = m_session.selectedPosition;
    m_templateKey = m_session.currTemplateKey;
    const qint64 user = m_session.user.key;

    switch (m_mode) {
    case EditorMode::NewEvent:
        // Row key 0 tells save() that the first save must insert.
        m_rowKey = 0;
        return loadDefaults(tr("New Event"));
    case EditorMode::NewTemplate:
        // The tree has already made the template row, so its key is the row key; the default title
        // ends with CR LF, which leaves the title alone on the first line.
        m_rowKey = m_templateKey;
        return loadDefaults(tr("New Template Title") + QStringLiteral("\r\n"));
    case EditorMode::NewEventFromTemplate:
        m_rowKey = 0;
        // UserPK -1 rows are accepted alongside the user's own; RemindCheck reads empty, so remind
        // loads false, and the null OF_Ordinal skips the stored-rule lookup in loadRow.
        return loadRow(kLoadColumns
                           + QStringLiteral("'' AS TemplatePK,'' AS RemindCheck,") + kNoRuleColumns
                           + QStringLiteral(" FROM Templates "
                                            "WHERE UserPK IN(?,-1) AND TempPK = ?"),
                       {user, m_templateKey});
    case EditorMode::EditEvent:
    case EditorMode::LockedView:
        // Editing and locked viewing both read the session's current event; only save() treats
        // them differently.
        m_rowKey = m_session.currEventKey;
        return loadRow(kLoadColumns
                           + QStringLiteral("TemplatePK,RemindCheck,OF_NameDay,OF_Month,OF_Ordinal "
                                            "FROM DailyEvents WHERE EventPK = ?"),
                       {m_rowKey});
    case EditorMode::EditTemplate:
        m_rowKey = m_templateKey;
        return loadRow(kLoadColumns
                           + QStringLiteral("TempPK AS TemplatePK,'' AS RemindCheck,") + kNoRuleColumns
                           + QStringLiteral(" FROM Templates WHERE TempPK = ?"),
                       {m_templateKey});
    }
    // Reached only for a mode value outside the enumerators.
    return false;
}

bool EventEditorModel::loadDefaults(const QString &description)
{
    // Every other field takes its EventValues default (icon 22, "N", no reminder, choice 0).
    m_loaded = EventValues();
    m_loaded.description = description;
    return true;
}

bool EventEditorModel::loadRow(const QString &sql, const QVariantList &params)
{
    Statement row(m_session.db, sql, params);
    // No row, or a failed statement, leaves m_loaded as it was and records the statement's error.
    if (!row.next()) {
        m_lastError = row.error();
        return false;
    }
    EventValues values;
    values.description = UnescapeText(row.text(0));
    values.value1 = UnescapeText(row.text(1));
    values.value2 = UnescapeText(row.text(2));
    values.icon = int(StoredNumber(row.text(3)));
    values.fmeo = row.text(4).trimmed();
    // The tick is what the user left in the box; templates have none.
    values.remind = row.text(9).trimmed() == QLatin1String("1");
    values.remindDays = EventValues::remindDaysOf(row.text(5));
    // RemindRepeat is read by its first three characters, padded with blanks so left(3) always
    // takes three; the number is capped at 999, and a choice the list rejects falls back to 0.
    const int choice = int(qMin<qint64>(StoredNumber((row.text(6) + QStringLiteral("   ")).left(3)), 999));
    values.repeatChoice = m_repeater && m_repeater->isValidChoice(choice) ? choice : 0;
    // A k-th weekday rule finds its item by the rule it stores, not by the
    // place the item had when it was saved.
    if (m_repeater && row.int64(12) != 0) {
        // Only the three columns a k-th weekday rule stores are filled; a negative result from
        // choiceOf leaves the saved choice in place.
        RepeatRule stored;
        stored.ofNameDay = row.int64(10);
        stored.ofMonth = row.int64(11);
        stored.ofOrdinal = row.int64(12);
        if (const int found = m_repeater->choiceOf(stored); found >= 0)
            values.repeatChoice = found;
    }
    values.filePath = row.text(7).trimmed();
    m_loaded = values;
    return true;
}

bool EventEditorModel::isChanged(const EventValues &current) const
{
    // Texts compare through sameText, fmeo and the file path ignoring surrounding blanks, the rest
    // exactly; any one difference counts.
    return !sameText(m_loaded.description, current.description) || !sameText(m_loaded.value1, current.value1)
        || !sameText(m_loaded.value2, current.value2) || m_loaded.icon != current.icon
        || m_loaded.fmeo.trimmed() != current.fmeo.trimmed() || m_loaded.remind != current.remind
        || m_loaded.remindDays != current.remindDays || m_loaded.repeatChoice != current.repeatChoice
        || m_loaded.filePath.trimmed() != current.filePath.trimmed();
}

EventEditorModel::SaveResult EventEditorModel::save(const EventValues &current)
{
    m_lastError.clear();
    // Returns before any comparison, so a locked view never writes, whatever the window holds.
    if (m_mode == EditorMode::LockedView)
        return SaveResult::Unchanged;
    // A template dropped on a day makes its event even when nothing was
    // changed; once made, the window only writes changes to it.
    const bool mustWrite = m_mode == EditorMode::NewEventFromTemplate && m_rowKey == 0;
    if (!mustWrite && !isChanged(current))
        return SaveResult::Unchanged;

    bool ok = true;
    if (m_mode == EditorMode::NewTemplate) {
        // The tree has already made the row; this window only confirms it.
    } else if (EditorModes::isNewEventMode(m_mode) && m_rowKey == 0) {
        ok = insertEvent(current);
    } else {
        ok = updateRow(current);
    }
    if (!ok)
        return SaveResult::Failed;
    // The next isChanged and updateRow compare against what has just been written.
    m_loaded = current;
    return SaveResult::Saved;
}

bool EventEditorModel::insertEvent(const EventValues &current)
{
    // A rule is needed only when the reminder is ticked; a ticked reminder with no rule for the
    // choice, or an invalid date, stops the insert before any statement.
    std::optional<RepeatRule> rule = current.remind ? this->rule(current.repeatChoice) : std::nullopt;
    if (!m_date.isValid() || (current.remind && !rule)) {
        m_lastError = tr("The event has no valid date.");
        return false;
    }

    QString columns = QStringLiteral("EventPK,UserPK,YYYYMMDD,PositionValue,Description,Value1,Value2,EventIcon,"
                                     "FMEO,TemplatePK,FileNamePath");
    // The first value only holds EventPK's place until the new key is known; columns and params
    // must stay in the same order.
    QVariantList params{
        QVariant(), m_session.user.key, DayKey(m_date), m_position,
        storedText(current.description), storedText(current.value1), storedText(current.value2), current.icon,
        flagOf(current), m_mode == EditorMode::NewEventFromTemplate ? m_templateKey : 0,
        current.filePath.trimmed(),
    };
    // An unticked reminder leaves the remind and rule columns out of the insert altogether.
    if (current.remind) {
        columns += QStringLiteral(",RemindDay,RemindRepeat,RemindCheck,RemindCriteria,") + RepeatRule::ruleColumnNames()
            + QStringLiteral(",OF_Ordinal");
        params << QString::number(current.remindDays) << QString::number(current.repeatChoice) << QStringLiteral("1")
               << rule->criteriaText();
        params += rule->boundValues();
        params.append(rule->ordinalValue());
    }
    // One placeholder per bound value: 11 without a reminder, more with one.
    QStringList placeholders;
    for (int i = 0; i < params.size(); ++i)
        placeholders.append(QStringLiteral("?"));

    Database &db = m_session.db;
    Transaction transaction(db);
    // NewKey runs only once the transaction is active; otherwise the key is 0 and the && chain
    // stops at key > 0, so nothing is inserted or committed.
    const qint64 key = transaction.isActive() ? db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents")) : 0;
    params[0] = key;
    const bool ok = key > 0
        && db.execute(QStringLiteral("INSERT INTO DailyEvents (%1) VALUES (%2)").arg(columns, placeholders.join(u',')),
                      params)
        && transaction.commit();
    if (!ok) {
        m_lastError = db.lastError();
        return false;
    }
    // The key goes to both the model and the session, so a later save updates this row and the
    // session's current event is the new one.
    m_rowKey = key;
    m_session.currEventKey = key;
    return true;
}

bool EventEditorModel::updateRow(const EventValues &current)
{
    QStringList assignments;
    QVariantList params;
    // Each call adds "column=?" and its value together, so the SET list and the parameters stay
    // aligned; the row key follows last for the WHERE.
    auto assign = [&assignments, &params](const QString &column, const QVariant &value) {
        assignments.append(column + QStringLiteral("=?"));
        params.append(value);
    };

    if (!sameText(m_loaded.description, current.description))
        assign(QStringLiteral("Description"), storedText(current.description));
    if (!sameText(m_loaded.value1, current.value1))
        assign(QStringLiteral("Value1"), storedText(current.value1));
    if (!sameText(m_loaded.value2, current.value2))
        assign(QStringLiteral("Value2"), storedText(current.value2));
    if (m_loaded.icon != current.icon)
        assign(QStringLiteral("EventIcon"), current.icon);

    if (isTemplateMode()) {
        // Templates are never private, so every changed template is written.
        assign(QStringLiteral("FMEO"), QStringLiteral("N"));
    } else {
        if (m_loaded.fmeo.trimmed() != current.fmeo.trimmed())
            assign(QStringLiteral("FMEO"), flagOf(current));
        // Unticking only switches the reminder off ('0'): the days in
        // advance and the rule stay, so ticking it again brings them back.
        if (m_loaded.remind != current.remind)
            assign(QStringLiteral("RemindCheck"), current.remind ? QStringLiteral("1") : QStringLiteral("0"));
        // Also written when the reminder was unticked at load and is ticked now, even if the days
        // equal the loaded ones.
        if ((current.remind && !m_loaded.remind) || m_loaded.remindDays != current.remindDays)
            assign(QStringLiteral("RemindDay"), QString::number(current.remindDays));
        const std::optional<RepeatRule> rule = this->rule(current.repeatChoice);
        // A ticked reminder needs a rule for the choice; without one the update fails before any
        // statement.
        if (current.remind && !rule) {
            m_lastError = tr("The event has no valid date.");
            return false;
        }
        // With the reminder ticked, the whole rule is rewritten on every save even if the choice
        // is the same; unticked, only a changed choice rewrites it.
        if (rule && (current.remind || m_loaded.repeatChoice != current.repeatChoice)) {
            assign(QStringLiteral("RemindRepeat"), QString::number(current.repeatChoice));
            assign(QStringLiteral("RemindCriteria"), rule->criteriaText());
            const auto values = rule->values();
            // columnNames and values are indexed together up to kColumnCount, so both must list
            // the rule columns in the same order.
            for (int i = 0; i < RepeatRule::kColumnCount; ++i)
                assign(RepeatRule::columnNames()[i], values[i]);
            assign(QStringLiteral("OF_Ordinal"), rule->ordinalValue());
        }
    }
    if (m_loaded.filePath.trimmed() != current.filePath.trimmed())
        assign(QStringLiteral("FileNamePath"), current.filePath.trimmed());

    // Nothing to write, or no row to address, counts as success without a statement.
    if (assignments.isEmpty() || m_rowKey == 0)
        return true;
    // Templates are addressed by TempPK, events by EventPK; either way the row key is the last
    // parameter.
    const QString sql = isTemplateMode()
        ? QStringLiteral("UPDATE Templates SET %1 WHERE TempPK= ?")
        : QStringLiteral("UPDATE DailyEvents SET %1 WHERE EventPK = ?");
    params.append(m_rowKey);
    if (!m_session.db.execute(sql.arg(assignments.join(QStringLiteral(", "))), params)) {
        m_lastError = m_session.db.lastError();
        return false;
    }
    return true;
}

bool EventEditorModel::deleteEvent()
{
    m_lastError.clear();
    // Templates, locked views and a window with no saved row have nothing to delete; they return
    // false with an empty error.
    if (isTemplateMode() || m_mode == EditorMode::LockedView || m_rowKey == 0)
        return false;
    if (!m_session.DeleteEvent(m_rowKey)) {
        m_lastError = m_session.db.lastError();
        return false;
    }
    // With row key 0, a later save in a new-event mode inserts again, while in edit mode it writes
    // nothing.
    m_rowKey = 0;
    return true;
}

void EventEditorModel::forgetRow()
{
    // The session's current keys are cleared together with the model's row key; m_templateKey is
    // kept, so a new event from a template still records it.
    m_session.currTemplateKey = 0;
    m_session.currEventKey = 0;
    m_rowKey = 0;
}
