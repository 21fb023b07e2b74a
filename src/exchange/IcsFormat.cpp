/*
 * Builds iCalendar text from IcsEvent values with libical. calendarText wraps one VEVENT per event
 * in a VCALENDAR. Each VEVENT carries standard properties for other programs, an RRULE and VALARM
 * only for ticked reminders, and X-CHRONOLEAF properties holding the diary's own fields in
 * percent-encoded UTF-8, so that an import can restore them exactly.
 */
#include "IcsFormat.h"

#include "IcsRules.h"
#include "StoredNumber.h"

#include <QUrl>

#include <libical/ical.h>
#include <memory>

namespace IcsFormat {

namespace {

icaltimetype dateOf(const QDate &date)
{
    // is_date makes it a whole-day DATE value with no time part.
    icaltimetype t = icaltime_null_time(); // hours, minutes, seconds 0
    t.is_date = 1;
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

icaltimetype utcOf(qint64 seconds)
{
    return icaltime_from_timet_with_zone(time_t(seconds), 0, icaltimezone_get_utc_timezone());
}

void addX(icalcomponent *event, const QString &what, const QString &value)
{
    icalproperty *property = icalproperty_new_x(encodedX(value).constData());
    icalproperty_set_x_name(property, xName(what).constData());
    icalcomponent_add_property(event, property);
}

void addText(icalcomponent *event, icalproperty *(*make)(const char *), const QString &text)
{
    // The UTF-8 temporary lives until the end of the full expression, so its pointer stays valid
    // during the make call.
    icalcomponent_add_property(event, make(text.toUtf8().constData()));
}

icalcomponent *eventComponent(const IcsEvent &e, const QDateTime &now)
{
    icalcomponent *event = icalcomponent_new_vevent();
    addText(event, icalproperty_new_uid, e.uid);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcOf(now.toSecsSinceEpoch())));
    if (e.lastModified > 0)
        icalcomponent_add_property(event, icalproperty_new_lastmodified(utcOf(e.lastModified)));
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateOf(e.date)));
    // iCalendar's DTEND is exclusive, so a one-day event ends on the next day.
    icalcomponent_add_property(event, icalproperty_new_dtend(dateOf(e.date.addDays(1))));
    addText(event, icalproperty_new_summary, e.description);
    if (!e.value1.isEmpty())
        addText(event, icalproperty_new_description, e.value1);
    if (!e.value2.isEmpty())
        addText(event, icalproperty_new_location, e.value2);
    if (!e.filePath.isEmpty()) {
        // A one-letter scheme is taken as a drive letter, as in C:/x, so such paths and paths with
        // no scheme become file URLs.
        const QUrl url = QUrl(e.filePath).scheme().size() > 1 ? QUrl(e.filePath) : QUrl::fromLocalFile(e.filePath);
        icalattach *attach = icalattach_new_from_url(url.toString(QUrl::FullyEncoded).toUtf8().constData());
        icalcomponent_add_property(event, icalproperty_new_attach(attach));
        // The property holds its own reference to the attachment, so this one is released.
        icalattach_unref(attach);
    }
    if (e.fmeo)
        icalcomponent_add_property(event, icalproperty_new_class(ICAL_CLASS_PRIVATE));

    // Only a ticked reminder repeats and alerts; an unticked one keeps its
    // rule in the X- properties alone.
    const bool reminds = e.reminder.value(2).toString().trimmed() == QLatin1String("1");
    if (reminds) {
        // RemindCriteria, index 3, is parsed into a rule. Text that gives no rule, or a rule with
        // no recurrence text, adds no RRULE, but the alarm is still added.
        if (const auto rule = RepeatRule::fromCriteriaText(e.reminder.value(3).toString().trimmed())) {
            const QString recurrence = IcsRules::RecurrenceFor(*rule, e.date);
            if (!recurrence.isEmpty()) {
                icalcomponent_add_property(
                    event, icalproperty_new_rrule(icalrecurrencetype_from_string(recurrence.toLatin1().constData())));
            }
        }
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        addText(alarm, icalproperty_new_description, e.description);
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        // RemindDay, index 0, counts days before the event: 3 gives a duration of -259200 seconds,
        // an alert three days before DTSTART. With a null time, the trigger uses the duration.
        trigger.duration = icaldurationtype_from_int(-int(StoredNumber(e.reminder.value(0).toString())) * 86400);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(event, alarm);
    }

    // These five are always written, FILE only when not Null and each reminder column only when
    // not Null, so an absent property reads back as Null.
    addX(event, QStringLiteral("DESCRIPTION"), e.description);
    addX(event, QStringLiteral("VALUE1"), e.value1);
    addX(event, QStringLiteral("VALUE2"), e.value2);
    addX(event, QStringLiteral("ICON"), QString::number(e.icon));
    addX(event, QStringLiteral("POSITION"), QString::number(e.position));
    if (!e.filePathNull)
        addX(event, QStringLiteral("FILE"), e.filePath);
    for (int i = 0; i < IcsEvent::reminderColumns().size(); ++i) {
        if (!e.reminder.value(i).isNull())
            addX(event, IcsEvent::reminderColumns()[i], e.reminder.value(i).toString());
    }
    return event;
}

} // namespace

// A literal % encodes as %25, so no non-empty text encodes to a lone %, and decodedX can tell the
// two apart.
QByteArray encodedX(const QString &value)
{
    // A lone "%" is no percent-encoding of anything: it stands for the
    // empty text, which an iCalendar property cannot hold.
    return value.isEmpty() ? QByteArray("%") : QUrl::toPercentEncoding(value);
}

QString decodedX(const char *value)
{
    const QByteArray raw(value);
    return raw == "%" ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

QByteArray xName(const QString &what)
{
    // For example, RemindDay becomes X-CHRONOLEAF-REMINDDAY and OF_NameDay becomes
    // X-CHRONOLEAF-OF-NAMEDAY.
    return "X-CHRONOLEAF-" + what.toUpper().replace(QLatin1Char('_'), QLatin1Char('-')).toLatin1();
}

QByteArray calendarText(const QList<IcsEvent> &events, const QDateTime &now)
{
    // Freeing the calendar also frees the VEVENTs added to it.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent *)> calendar(icalcomponent_new_vcalendar(),
                                                                         icalcomponent_free);
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//ChronoLeaf//ChronoLeaf diary//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    for (const IcsEvent &event : events)
        icalcomponent_add_component(calendar.get(), eventComponent(event, now));
    // The _r variant returns a buffer the caller owns; it is copied here and then released.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace IcsFormat
