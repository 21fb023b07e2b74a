/*
 * Reads and writes the scheme editor's rows in the CalSetup (schemes) and CalEntry (rules) tables
 * through the session's database. Loads decode stored text with UnescapeText, and writes encode it
 * with EscapeText. Each failed statement copies the database's last error into m_lastError through
 * fail(), which returns false so callers can write `ok || fail()`. Writes clear any earlier error
 * first. swapPriorities does its two updates inside one Transaction.
 */
#include "CalendarSchemes.h"

#include "Database.h"
#include "RepeaterItems.h"
#include "Session.h"
#include "TextHelpers.h"

namespace {

// Flags are stored as text and compared against this after trimming.
const QString kYes = QStringLiteral("Y");
// Schemes stored under this user key are listed for every user.
constexpr qint64 kSharedUser = -1;
// The text colour of a rule is fixed; only its background is chosen.
constexpr qint64 kRuleColorSpec = StoredColor::kStripFore;

} // namespace

CalendarSchemes::CalendarSchemes(Session &session)
    : m_session(session)
{
}

// Always returns false, so `statement.isValid() || fail()` records an error only when the
// statement failed.
bool CalendarSchemes::fail()
{
    m_lastError = m_session.db.lastError();
    return false;
}

bool CalendarSchemes::loadSchemes(QList<SchemeItem> *schemes)
{
    // Private (FMEO 'Y') schemes are filtered out in SQL only while they are hidden. The extra
    // clause adds a third placeholder, which is bound below. Equal priorities are ordered by key.
    const QString sql = QStringLiteral("SELECT CalSetupPK,CalSetupName,Priority,Applied,FMEO "
                                       "FROM CalSetup "
                                       "WHERE UserPK IN (?,?) %1"
                                       "ORDER BY Priority,CalSetupPK")
                            .arg(m_session.fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? "));
    Statement statement(m_session.db, sql);
    statement.bind(1, m_session.user.key).bind(2, kSharedUser);
    if (!m_session.fmeoShown)
        statement.bind(3, kYes);
    while (statement.next()) {
        SchemeItem item;
        item.key = statement.int64(0);
        item.name = UnescapeText(statement.text(1));
        item.priority = statement.int64(2);
        // Anything but a trimmed 'Y', such as 'N' or an empty value, reads as false.
        item.applied = statement.text(3).trimmed() == kYes;
        item.fmeo = statement.text(4).trimmed() == kYes;
        schemes->append(item);
    }
    // Rows appended before a failing step stay in the list, and the result is then false.
    return statement.isValid() || fail();
}

bool CalendarSchemes::loadRules(qint64 schemeKey, QList<RuleItem> *rules)
{
    Statement statement(m_session.db,
                        QStringLiteral("SELECT CalEntryPK,Description,ColorSpec,BkColorSpec,IncExec "
                                       "FROM CalEntry "
                                       "WHERE CalSetupPK = ? "
                                       "ORDER BY EntryPriority,CalEntryPK"),
                        {schemeKey});
    while (statement.next()) {
        RuleItem item;
        item.key = statement.int64(0);
        item.description = UnescapeText(statement.text(1));
        // A NULL background keeps the default StoredColor::kStripBack.
        if (!statement.isNull(3))
            item.bkColorSpec = statement.int64(3);
        rules->append(item);
    }
    return statement.isValid() || fail();
}

bool CalendarSchemes::isFmeoScheme(qint64 schemeKey)
{
    // This method never calls fail(), so lastError is left as it was.
    return m_session.db.selectValue(QStringLiteral("SELECT FMEO FROM CalSetup WHERE CalSetupPK = ?"), {schemeKey})
               .toString()
               .trimmed()
        == kYes;
}

std::optional<StoredRule> CalendarSchemes::loadRule(qint64 entryKey)
{
    Statement statement(m_session.db,
                        QStringLiteral("SELECT CalEntryPK,Description,ColorSpec,BkColorSpec,IncExec,ComboList,YYYYMMDD,"
                                       "NameDay,MonthCount,OrdinalCount "
                                       "FROM CalEntry "
                                       "WHERE CalEntryPK = ?"),
                        {entryKey});
    // Both no row and a failed read give nullopt; only the failure calls fail().
    if (!statement.next()) {
        if (!statement.isValid())
            fail();
        return std::nullopt;
    }
    StoredRule rule;
    rule.key = statement.int64(0);
    rule.description = UnescapeText(statement.text(1));
    if (!statement.isNull(3))
        rule.bkColorSpec = statement.int64(3);
    // An IncExec other than 1 reads as 0 (Include).
    rule.incExec = statement.integer(4) == 1 ? 1 : 0;
    // A NULL ComboList becomes -1, the no-choice value.
    rule.comboList = statement.isNull(5) ? -1 : statement.integer(5);
    rule.anchor = RepeaterItems::anchorDate(statement.text(6));
    // A k-th weekday rule finds its item by the rule it stores, not by the
    // place the item had when it was saved.
    RuleFields stored;
    stored.nameDay = statement.integer(7);
    stored.monthCount = statement.integer(8);
    stored.ordinalCount = statement.integer(9);
    // When the stored NameDay, MonthCount and OrdinalCount match an item for the anchor date, that
    // item's index replaces ComboList. Otherwise the stored ComboList stands.
    if (const int index = RepeaterItems::ordinalIndexOf(stored, rule.anchor); index >= 0)
        rule.comboList = index;
    return rule;
}

CalendarSchemes::Outcome CalendarSchemes::saveScheme(qint64 *schemeKey, int position, const QString &name,
                                                     const QString &applied, const QString &fmeo)
{
    // The error of an earlier call is cleared, so lastError reflects only this one.
    m_lastError.clear();
    const QString storedName = EscapeText(name);
    Database &db = m_session.db;
    if (*schemeKey == 0) {
        if (storedName.isEmpty())
            return Outcome::Refused;
        // A zero key from NewKey counts as a failure. The new scheme starts unapplied ('N') and
        // takes the session's private flag.
        const qint64 key = db.NewKey(QStringLiteral("CalSetupPK"), QStringLiteral("CalSetup"));
        if (key == 0 || !db.execute(QStringLiteral("INSERT INTO CalSetup (CalSetupPK,UserPK,CalSetupName,Priority,Applied,FMEO) "
                                       "VALUES (?,?,?,?,?,?)"),
                        {key, m_session.user.key, storedName, position, QStringLiteral("N"), m_session.fmeoFlag()})) {
            fail();
            return Outcome::Failed;
        }
        *schemeKey = key;
        return Outcome::Saved;
    }

    // Only non-empty arguments become assignments, with params in placeholder order and the key
    // last for the WHERE. For example, a name and fmeo 'Y' give SET CalSetupName=?,FMEO=? with
    // params [escaped name, 'Y', key].
    QStringList assignments;
    QVariantList params;
    if (!storedName.isEmpty()) {
        assignments.append(QStringLiteral("CalSetupName=?"));
        params.append(storedName);
    }
    if (!applied.isEmpty()) {
        assignments.append(QStringLiteral("Applied=?"));
        params.append(applied);
    }
    if (!fmeo.isEmpty()) {
        assignments.append(QStringLiteral("FMEO=?"));
        params.append(fmeo);
    }
    if (assignments.isEmpty())
        return Outcome::Refused;
    params.append(*schemeKey);
    if (!db.execute(QStringLiteral("UPDATE CalSetup SET %1 WHERE CalSetupPK = ?").arg(assignments.join(QLatin1Char(','))),
                    params)) {
        fail();
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

CalendarSchemes::Outcome CalendarSchemes::saveRule(qint64 schemeKey, qint64 *entryKey, const RuleInput &rule)
{
    m_lastError.clear();
    // fields is empty when the repeater index gives no fields for the anchor. In that case, or
    // without a scheme, nothing is written.
    const std::optional<RuleFields> fields = RepeaterItems::fields(rule.repeaterIndex, rule.anchor);
    if (schemeKey == 0 || !fields)
        return Outcome::Refused;
    Database &db = m_session.db;
    const QString description = EscapeText(rule.description);
    const QString anchor = RepeaterItems::anchorText(rule.anchor);
    // Any value but 1 is stored as 0.
    const int incExec = rule.incExec == 1 ? 1 : 0;
    bool ok = false;
    if (*entryKey == 0) {
        const qint64 key = db.NewKey(QStringLiteral("CalEntryPK"), QStringLiteral("CalEntry"));
        // ColorSpec is always kRuleColorSpec. The repeater index goes to ComboList and the anchor
        // as text to YYYYMMDD, which loadRule reads back.
        ok = key != 0 && db.execute(QStringLiteral("INSERT INTO CalEntry (CalEntryPK,CalSetupPK,"
                                       "NameDay,DayCount,WeekCount,MonthCount,YearCount,Description,ColorSpec,"
                                       "BkColorSpec,IncExec,RepeatDay,ComboList,YYYYMMDD,OrdinalCount) "
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {key, schemeKey, fields->nameDay, fields->dayCount, fields->weekCount, fields->monthCount,
                         fields->yearCount, description, kRuleColorSpec, rule.bkColorSpec, incExec, fields->repeatDay,
                         rule.repeaterIndex, anchor, fields->ordinalCount});
        // *entryKey changes only when the insert succeeded.
        if (ok)
            *entryKey = key;
    } else {
        ok = db.execute(QStringLiteral("UPDATE CalEntry SET "
                                       "NameDay=?,DayCount=?,WeekCount=?,MonthCount=?,YearCount=?,"
                                       "Description=?,ColorSpec=?,BkColorSpec=?,"
                                       "IncExec=?,RepeatDay=?,ComboList=?,YYYYMMDD=?,OrdinalCount=? "
                                       "WHERE CalEntryPK = ?"),
                        {fields->nameDay, fields->dayCount, fields->weekCount, fields->monthCount, fields->yearCount,
                         description, kRuleColorSpec, rule.bkColorSpec, incExec, fields->repeatDay,
                         rule.repeaterIndex, anchor, fields->ordinalCount, *entryKey});
    }
    if (!ok) {
        fail();
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

bool CalendarSchemes::deleteScheme(qint64 schemeKey)
{
    m_lastError.clear();
    return m_session.db.execute(QStringLiteral("DELETE FROM CalSetup WHERE CalSetupPK = ?"), {schemeKey}) || fail();
}

bool CalendarSchemes::deleteRule(qint64 entryKey)
{
    m_lastError.clear();
    return m_session.db.execute(QStringLiteral("DELETE FROM CalEntry WHERE CalEntryPK = ?"), {entryKey}) || fail();
}

bool CalendarSchemes::swapPriorities(qint64 firstKey, qint64 secondKey)
{
    m_lastError.clear();
    Database &db = m_session.db;
    Transaction transaction(db);
    // Every early return leaves without calling commit, so this method commits neither update.
    if (!transaction.isActive())
        return fail();
    const QString read = QStringLiteral("SELECT Priority FROM CalSetup WHERE CalSetupPK = ?");
    // A priority that could not be read is never written back as empty.
    bool firstRead = false;
    bool secondRead = false;
    // Both priorities are read first and written back crossed: 3 and 5 become 5 and 3.
    const QVariant first = db.selectValue(read, {firstKey}, &firstRead);
    const QVariant second = db.selectValue(read, {secondKey}, &secondRead);
    if (!firstRead || !secondRead)
        return fail();
    const QString write = QStringLiteral("UPDATE CalSetup SET Priority=? WHERE CalSetupPK = ?");
    Statement moveFirst(db, write, {second, firstKey});
    if (!moveFirst.exec())
        return fail();
    Statement moveSecond(db, write, {first, secondKey});
    if (!moveSecond.exec())
        return fail();
    // A failed commit is reported like a failed statement.
    return transaction.commit() || fail();
}
