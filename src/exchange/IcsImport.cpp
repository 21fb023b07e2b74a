/*
 * Imports an iCalendar text into the current user's DailyEvents rows. importText checks the
 * envelope first, then parses it with libical and walks the top-level components. readEvent turns
 * each VEVENT into an Incoming: an IcsEvent, whether it carries a modification stamp, a skip
 * reason and notes. Events are kept in file order, and a UID already seen is skipped. Only after
 * the whole file has been read does one transaction open. Inside it, apply matches each kept event
 * by UID to insert, update or leave its row. Counts and notes gather in one IcsImportResult, and
 * summaryText turns them into lines for the user.
 */
#include "IcsImport.h"

#include "Database.h"
#include "DateHelpers.h"
#include "IcsEvent.h"
#include "IcsFormat.h"
#include "IcsRules.h"
#include "Session.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QUrl>

#include <libical/ical.h>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcExchange)

namespace {

using Note = IcsImportResult::Note;

// Translates in the IcsImport context. n is passed on so that %n texts choose their plural form;
// -1 means there is no count.
QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("IcsImport", text, nullptr, n);
}

// An event read from the file, or why it was left out.
struct Incoming
{
    IcsEvent event;
    // Set only when LAST-MODIFIED or DTSTAMP gave a non-null time. apply then uses e.lastModified
    // for the newer-in-diary check and also as the stored stamp.
    bool hasStamp = false;
    // When set, the event is counted as skipped under this note and is never written.
    std::optional<Note> skip;
    // Notes for an event that is still imported. importText adds them to the result only after
    // apply has succeeded for that event.
    QList<Note> notes;
};

QString textOf(const char *value)
{
    // A null libical string becomes a null QString, so a missing property reads as empty.
    return value ? QString::fromUtf8(value) : QString();
}

// The X- properties of an event, by name, decoded.
QMap<QByteArray, QString> xValues(icalcomponent *event)
{
    QMap<QByteArray, QString> values;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        // Names are upper-cased to form the keys. A later property with the same name replaces an
        // earlier one in the map.
        const char *name = icalproperty_get_x_name(p);
        const char *value = icalproperty_get_value_as_string(p);
        if (name && value)
            values.insert(QByteArray(name).toUpper(), IcsFormat::decodedX(value));
    }
    return values;
}

// The local date of a start: a date stays as it is, a time in a zone (or
// UTC) is moved to this computer's zone, a floating time keeps its date.
QDate localDate(icaltimetype t, icalproperty *start)
{
    // A null or invalid time gives an invalid date, which readEvent treats as no date.
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return {};
    if (t.is_date)
        return QDate(t.year, t.month, t.day);
    // When libical attached no zone, the start property's TZID is looked up among libical's
    // built-in zones. A TZID it does not know leaves the time floating, so its own date is kept.
    const icaltimezone *zone = t.zone;
    if (!zone && start && !icaltime_is_utc(t)) {
        if (icalparameter *tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER))
            zone = icaltimezone_get_builtin_timezone(icalparameter_get_tzid(tzid));
    }
    if (!zone && !icaltime_is_utc(t))
        return QDate(t.year, t.month, t.day);
    // Example: 23:30 UTC on a computer two hours ahead of UTC gives the next day's date.
    const time_t seconds = icaltime_as_timet_with_zone(t, zone ? zone : icaltimezone_get_utc_timezone());
    return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toLocalTime().date();
}

// Days in advance of the earliest alarm; nothing without an alarm.
std::optional<int> alarmDays(icalcomponent *event, const QDate &date)
{
    // Each alarm's advance is counted in whole days and clamped to 0..31. The largest advance is
    // kept, so the alarm that fires first decides.
    std::optional<int> days;
    for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        int advance = 0;
        // An absolute trigger counts the days from its local date to the event's date. A trigger
        // that falls after the event counts as 0.
        if (!icaltime_is_null_time(trigger.time)) {
            const QDate when = localDate(trigger.time, nullptr);
            if (!when.isValid())
                continue;
            advance = int(qMax<qint64>(0, when.daysTo(date)));
        } else {
            // A relative trigger counts only when it is negative, truncated to whole days. -P2D
            // gives 2, -PT12H gives 0, and any positive offset gives 0.
            const int seconds = icaldurationtype_as_int(trigger.duration);
            advance = seconds < 0 ? -seconds / 86400 : 0;
        }
        advance = qMin(advance, 31);
        days = days ? qMax(*days, advance) : advance;
    }
    return days;
}

QVariantList reminderOf(const std::optional<RepeatRule> &rule, int choice, int days)
{
    // The values follow the order in which readEvent reads the reminder columns back: advance
    // days, repeat choice, a tick of "1", the criteria text, then the rule's bound values and its
    // ordinal. Without a rule, only the first four are given.
    QVariantList values{QString::number(days), QString::number(choice), QStringLiteral("1"),
                        rule ? rule->criteriaText() : QString()};
    if (rule) {
        values += rule->boundValues();
        values.append(rule->ordinalValue());
    }
    return values;
}

// A UID for an event that has none, the same on every import of it.
QString madeUid(icalcomponent *event)
{
    // The UID is the SHA-1 of the component's serialized text. An event without a UID that is
    // edited in any way therefore gets a new UID, and the next import adds it instead of updating
    // it. The serialized buffer is freed once it has been hashed.
    char *text = icalcomponent_as_ical_string_r(event);
    const QByteArray hash = QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha1).toHex();
    icalmemory_free_buffer(text);
    return QString::fromLatin1(hash) + QStringLiteral("@imported.chronoleaf");
}

Incoming readEvent(icalcomponent *component)
{
    Incoming in;
    IcsEvent &e = in.event;
    // Occurrences that override one date of a repeating event are skipped before anything else is
    // read.
    if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        in.skip = Note::ChangedOccurrence;
        return in;
    }
    icalproperty *start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    e.date = start ? localDate(icalcomponent_get_dtstart(component), start) : QDate();
    // A year outside 1 to 9999 is refused as if there were no date.
    if (!e.date.isValid() || e.date.year() < 1 || e.date.year() > 9999) {
        in.skip = Note::NoDate;
        return in;
    }
    e.uid = textOf(icalcomponent_get_uid(component)).trimmed();
    if (e.uid.isEmpty())
        e.uid = madeUid(component);

    // LAST-MODIFIED is preferred over DTSTAMP, and the time is stored as seconds since the epoch,
    // read in UTC.
    icalproperty *modified = icalcomponent_get_first_property(component, ICAL_LASTMODIFIED_PROPERTY);
    if (!modified)
        modified = icalcomponent_get_first_property(component, ICAL_DTSTAMP_PROPERTY);
    if (modified) {
        const icaltimetype t = icalproperty_get_datetime_with_component(modified, component);
        if (!icaltime_is_null_time(t)) {
            e.lastModified = qint64(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()));
            in.hasStamp = true;
        }
    }

    const QMap<QByteArray, QString> x = xValues(component);
    auto own = [&x](const char *what, const QString &shown) {
        // The diary's own verbatim copy wins while the standard property
        // still says the same (another program may have edited it).
        const QString key = QString::fromLatin1(IcsFormat::xName(QString::fromLatin1(what)));
        const auto it = x.find(key.toLatin1());
        if (it == x.end())
            return shown;
        // Example: an X copy "Line one\n  line two" and a summary "Line one line two" simplify to
        // the same text, so the copy is kept with its line break.
        return it->simplified() == shown.simplified() ? *it : shown;
    };
    // SUMMARY fills description, DESCRIPTION fills value1 and LOCATION fills value2; each can be
    // replaced by its X copy.
    e.description = own("DESCRIPTION", textOf(icalcomponent_get_summary(component)));
    icalproperty *description = icalcomponent_get_first_property(component, ICAL_DESCRIPTION_PROPERTY);
    e.value1 = own("VALUE1", description ? textOf(icalproperty_get_description(description)) : QString());
    icalproperty *location = icalcomponent_get_first_property(component, ICAL_LOCATION_PROPERTY);
    e.value2 = own("VALUE2", location ? textOf(icalproperty_get_location(location)) : QString());
    // Only the first ATTACH is read, and only when it holds a URL. A file URL becomes a local
    // path; any other URL is kept as text.
    if (icalproperty *attach = icalcomponent_get_first_property(component, ICAL_ATTACH_PROPERTY)) {
        icalattach *a = icalproperty_get_attach(attach);
        if (a && icalattach_get_is_url(a)) {
            const QUrl url(QString::fromUtf8(icalattach_get_url(a)));
            e.filePath = url.isLocalFile() ? url.toLocalFile() : url.toString();
        }
    }
    // The X file value replaces the attachment only when there is no attachment or the two agree.
    const auto file = x.find(IcsFormat::xName(QStringLiteral("FILE")));
    if (file != x.end() && (e.filePath.isEmpty() || e.filePath == *file))
        e.filePath = *file;
    // A diary row without a file column stays so; other programs' events
    // have no file unless they attach one.
    e.filePathNull = e.filePath.isEmpty() && file == x.end() && x.contains(IcsFormat::xName(QStringLiteral("DESCRIPTION")));
    bool ok = false;
    const int icon = x.value(IcsFormat::xName(QStringLiteral("ICON"))).toInt(&ok);
    // A missing or non-numeric icon falls back to 22. Position reads as 0 when absent, and apply
    // treats that as no position.
    e.icon = ok ? icon : 22;
    e.position = x.value(IcsFormat::xName(QStringLiteral("POSITION"))).toLongLong();
    if (icalproperty *cls = icalcomponent_get_first_property(component, ICAL_CLASS_PROPERTY)) {
        const icalproperty_class value = icalproperty_get_class(cls);
        // fmeo is set for PRIVATE or CONFIDENTIAL. It keeps its default for any other class, or
        // when there is no CLASS.
        e.fmeo = value == ICAL_CLASS_PRIVATE || value == ICAL_CLASS_CONFIDENTIAL;
    }

    // The repetition: the diary's own columns when the file still repeats
    // as they say; otherwise the RRULE read afresh.
    icalproperty *rrule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
    const bool repeats = rrule || icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
    QVariantList ownReminder;
    bool hasOwn = false;
    // hasOwn becomes true as soon as any one reminder column has an X copy. Columns without a copy
    // become null values.
    for (const QString &column : IcsEvent::reminderColumns()) {
        const auto it = x.find(IcsFormat::xName(column));
        hasOwn = hasOwn || it != x.end();
        ownReminder.append(it != x.end() ? QVariant(*it) : QVariant());
    }
    if (hasOwn) {
        const auto rule = RepeatRule::fromCriteriaText(ownReminder.value(3).toString());
        const bool ticked = ownReminder.value(2).toString() == QLatin1String("1");
        const QString said = ticked && rule ? IcsRules::RecurrenceFor(*rule, e.date) : QString();
        // The own columns are kept when they and the file agree on whether the event repeats: both
        // give a recurrence, or neither does. Only presence is compared, not the RRULE text. When
        // they disagree, the repetition is rebuilt from the file.
        if (said.isEmpty() == !rrule) {
            e.reminder = ownReminder;
            return in;
        }
    }

    const std::optional<int> days = alarmDays(component, e.date);
    // An event without RRULE or RDATE that has an alarm gets a one-date rule built from its day,
    // month and year, with choice 0. Without an alarm, no reminder is set.
    if (!repeats) {
        if (days) {
            RepeatRule once{0, e.date.day(), 0, 0, e.date.month(), e.date.year()};
            e.reminder = reminderOf(once, 0, *days);
        }
        return in;
    }
    std::optional<RepeatRule> rule;
    // Only a single RRULE with no RDATE is translated. Anything else, or a rule that RuleFor
    // cannot express, is imported on its first date with a FirstDateOnly note.
    if (rrule && !icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY)
        && !icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY))
        rule = IcsRules::RuleFor(icalproperty_get_rrule(rrule), e.date);
    if (!rule) {
        in.notes.append(Note::FirstDateOnly);
        if (days) {
            RepeatRule once{0, e.date.day(), 0, 0, e.date.month(), e.date.year()};
            e.reminder = reminderOf(once, 0, *days);
        }
        return in;
    }
    // EXDATEs are not carried over; the note tells the user that the event repeats on every date.
    if (icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY))
        in.notes.append(Note::ExceptionsDropped);
    // A repeating event reminds on each of its dates, with its alarm's
    // advance or on the day itself.
    e.reminder = reminderOf(rule, IcsRules::RepeatChoiceFor(*rule, e.date), days.value_or(0));
    return in;
}

bool fail(IcsImportResult &result, const QString &error)
{
    // Records the error on the result and returns false, so callers can return the call directly.
    result.ok = false;
    result.error = error;
    return false;
}

// Applies one event inside the import's transaction.
bool apply(Session &session, const Incoming &in, IcsImportResult &result)
{
    Database &db = session.db;
    const IcsEvent &e = in.event;
    const qint64 user = session.user.key;
    const QStringList columns = IcsEvent::storedColumns();

    // Fetches the key, the stamp and the stored columns in storedColumns order, so that they line
    // up with storedValues.
    Statement existing(db,
                       QStringLiteral("SELECT EventPK,LastModified,%1 FROM DailyEvents WHERE UserPK = ? AND EventUID = ?")
                           .arg(columns.join(u',')),
                       {user, e.uid});
    const bool found = existing.next();
    // Checked after next(), so that a failed query is told apart from finding no row.
    if (!existing.isValid())
        return fail(result, existing.error());

    QVariantList values = e.storedValues();
    // An event without a reminder clears the reminder columns. This relies on those columns being
    // the last ones of storedColumns.
    if (e.reminder.isEmpty()) {
        for (int i = 0; i < IcsEvent::reminderColumns().size(); ++i)
            values[columns.size() - IcsEvent::reminderColumns().size() + i] = QVariant();
    }
    // An event without a stamp is stamped with the current time.
    const qint64 stamp = in.hasStamp ? e.lastModified : QDateTime::currentSecsSinceEpoch();

    if (found) {
        const qint64 key = existing.int64(0);
        const qint64 storedStamp = existing.int64(1);
        QVariantList stored;
        for (int c = 0; c < columns.size(); ++c)
            stored.append(existing.value(2 + c));
        // The lookup statement is reset before any write is issued.
        existing.reset();
        // Identical values count as unchanged even when the stamps differ, and the stored stamp is
        // left as it is.
        if (SameStoredValues(stored, values)) {
            ++result.unchanged;
            return true;
        }
        // A row changed later than the file's stamp wins. An event without a stamp never takes
        // this branch and overwrites the row.
        if (in.hasStamp && storedStamp > e.lastModified) {
            ++result.skipped;
            ++result.notes[Note::NewerInDiary];
            return true;
        }
        QStringList assignments;
        for (const QString &column : columns)
            assignments.append(column + QStringLiteral("=?"));
        // Appended after the column values to match the SET list's LastModified and then the WHERE
        // key.
        values << stamp << key;
        if (!db.execute(QStringLiteral("UPDATE DailyEvents SET %1,LastModified=? WHERE EventPK = ?")
                            .arg(assignments.join(u',')),
                        values))
            return fail(result, db.lastError());
        ++result.updated;
        return true;
    }
    existing.reset();

    const qint64 key = db.NewKey(QStringLiteral("EventPK"), QStringLiteral("DailyEvents"));
    qint64 position = e.position;
    // Without a position from the file, the event goes after the user's other events on that day.
    if (position <= 0) {
        Statement last(db, QStringLiteral("SELECT MAX(PositionValue) FROM DailyEvents WHERE UserPK = ? AND YYYYMMDD = ?"),
                       {user, DayKey(e.date)});
        if (!last.next())
            return fail(result, last.error().isEmpty() ? QStringLiteral("no position") : last.error());
        position = last.int64(0) + 1;
    }
    // A new key of 0 or less means that NewKey failed.
    if (key <= 0)
        return fail(result, db.lastError());
    QStringList marks;
    // Six placeholders for EventPK, UserPK, PositionValue, TemplatePK (bound as 0), EventUID and
    // LastModified, then one for each stored column.
    for (int i = 0; i < columns.size() + 6; ++i)
        marks.append(QStringLiteral("?"));
    const QVariantList params = QVariantList{key, user, position, 0, e.uid, stamp} + values;
    if (!db.execute(QStringLiteral("INSERT INTO DailyEvents (EventPK,UserPK,PositionValue,TemplatePK,EventUID,"
                                   "LastModified,%1) VALUES (%2)")
                        .arg(columns.join(u','), marks.join(u',')),
                    params))
        return fail(result, db.lastError());
    ++result.added;
    return true;
}

// The text must be one whole VCALENDAR: a file that is something else, or
// was cut short, is refused before anything is read from it.
QString envelopeError(const QByteArray &text)
{
    // Three leading bytes, when present, are removed, then surrounding whitespace, before the
    // checks.
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    body = body.trimmed();
    // 15 and 13 are the lengths of the two markers, and the comparison ignores case.
    if (!body.left(15).toUpper().startsWith("BEGIN:VCALENDAR"))
        return tr("The file is not an iCalendar file.");
    if (!body.right(13).toUpper().endsWith("END:VCALENDAR"))
        return tr("The iCalendar file is incomplete (it ends before the calendar does).");
    return {};
}

} // namespace

QString IcsImportResult::summaryText() const
{
    // Each note kind that occurred adds one line with its count. The lines come in Note enum
    // order, because QMap keeps its keys sorted.
    QStringList lines{tr("%1 added, %2 updated, %3 unchanged, %4 skipped.")
                          .arg(added)
                          .arg(updated)
                          .arg(unchanged)
                          .arg(skipped)};
    for (auto it = notes.begin(); it != notes.end(); ++it) {
        const int n = it.value();
        switch (it.key()) {
        case Note::NotAnEvent:
            lines.append(tr("%n item(s) are to-dos or journal entries, not events: skipped.", n));
            break;
        case Note::NoDate:
            lines.append(tr("%n event(s) have no start date that can be read: skipped.", n));
            break;
        case Note::ChangedOccurrence:
            lines.append(tr("%n changed single date(s) of repeating events: skipped.", n));
            break;
        case Note::Duplicate:
            lines.append(tr("%n event(s) appear twice in the file: the first copy was imported.", n));
            break;
        case Note::NewerInDiary:
            lines.append(tr("%n event(s) were changed in the diary after the file was written: kept as in the diary.", n));
            break;
        case Note::FirstDateOnly:
            lines.append(tr("%n event(s) repeat in a way ChronoLeaf cannot express: imported on their first date.", n));
            break;
        case Note::ExceptionsDropped:
            lines.append(tr("%n repeating event(s) leave out some dates, which ChronoLeaf cannot: they repeat on every date.", n));
            break;
        }
    }
    return lines.join(u'\n');
}

namespace IcsImport {

IcsImportResult importText(Session &session, const QByteArray &text)
{
    IcsImportResult result;
    // An envelope error returns before any parsing, with ok left false.
    if (const QString error = envelopeError(text); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    // The root component is freed by icalcomponent_free on every return path.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent *)> root(icalparser_parse_string(text.constData()),
                                                                     icalcomponent_free);
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        result.error = tr("The iCalendar file could not be read.");
        return result;
    }

    QList<Incoming> incoming;
    QSet<QString> uids;
    // Only top-level components are walked. VTODO and VJOURNAL count as skipped; any other
    // component that is not a VEVENT is passed over uncounted.
    for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT) {
            ++result.skipped;
            ++result.notes[Note::NotAnEvent];
            continue;
        }
        if (kind != ICAL_VEVENT_COMPONENT)
            continue; // time zones and the like serve the events
        Incoming in = readEvent(c);
        // A UID is recorded only for events that are kept. The first readable copy of a UID is
        // therefore imported, and later copies are counted as duplicates.
        if (!in.skip && uids.contains(in.event.uid))
            in.skip = Note::Duplicate;
        if (in.skip) {
            ++result.skipped;
            ++result.notes[*in.skip];
            continue;
        }
        uids.insert(in.event.uid);
        incoming.append(in);
    }

    // One transaction for the whole file: any failure leaves the diary as
    // it was.
    Transaction transaction(session.db);
    if (!transaction.isActive()) {
        result.error = session.db.lastError();
        return result;
    }
    for (const Incoming &in : incoming) {
        if (!apply(session, in, result)) {
            qCWarning(lcExchange) << "import: writing an event failed";
            // On failure, a fresh result carries only the error: the counts so far are dropped and
            // ok stays false.
            return IcsImportResult{.error = result.error};
        }
        for (Note note : in.notes)
            ++result.notes[note];
    }
    if (!transaction.commit()) {
        qCWarning(lcExchange) << "import: commit failed";
        return IcsImportResult{.error = session.db.lastError()};
    }
    // ok is set only after the commit has succeeded.
    result.ok = true;
    return result;
}

IcsImportResult importFile(Session &session, const QString &file)
{
    // A file that cannot be opened yields its error without touching the database. Otherwise the
    // whole file is read into memory.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        IcsImportResult result;
        result.error = in.errorString();
        return result;
    }
    return importText(session, in.readAll());
}

} // namespace IcsImport
