/*
 * Lists the repeater choices the scheme editor offers for an anchor date and the RuleFields each
 * choice stores. texts() and fields() both walk the fixed items first and then ordinalItems() in
 * the same order, so item text and stored fields line up index by index. ordinalIndexOf() finds a
 * stored k-th weekday rule among the items, and sameKindIndex() carries a chosen item over to a
 * new anchor date. anchorText() and anchorDate() convert between dates and the stored yyyymmdd
 * text.
 */
#include "RepeaterItems.h"

#include "DateHelpers.h"
#include "TextHelpers.h"

namespace {

// Qt counts Monday = 1 .. Sunday = 7; the rules count Sunday = 1.
int qtDayOfWeek(int weekday)
{
    // For example, Sunday (1) gives 7 and Tuesday (3) gives 2.
    return weekday == 1 ? 7 : weekday - 1;
}

QString ordinal(int number)
{
    return QString::number(number) + OrdinalSuffix(number);
}

// The k-th weekday items of a date: the ordinals it is, each monthly, then
// each in its month yearly.
struct OrdinalItem
{
    int ordinal = 0;
    bool yearly = false;
};

// All monthly items come first, then all yearly ones: two ordinals from OrdinalsOfDay() give four
// items at indexes 368..371.
QList<OrdinalItem> ordinalItems(const QDate &anchor)
{
    const QList<int> ordinals = OrdinalsOfDay(anchor.day(), anchor.month(), anchor.year());
    QList<OrdinalItem> items;
    for (bool yearly : {false, true}) {
        for (int ordinal : ordinals)
            items.append(OrdinalItem{ordinal, yearly});
    }
    return items;
}

} // namespace

int RepeaterItems::count(const QDate &anchor)
{
    // An invalid anchor gives 0, so fields() rejects every index for it.
    return anchor.isValid() ? kFixedCount + int(ordinalItems(anchor).size()) : 0;
}

QStringList RepeaterItems::texts(const QDate &anchor, const QLocale &locale)
{
    QStringList items;
    if (!anchor.isValid())
        return items;
    const int d = anchor.day();
    const int m = anchor.month();
    const int y = anchor.year();
    // A failed lookup falls back to 1 here for the text only; fields() falls back to 0.
    const int w = WeekdayOfDate(d, m, y).value_or(1);
    const int k = WeekOfMonth(d, m, y).value_or(1);
    const QString weekdayName = locale.dayName(qtDayOfWeek(w), QLocale::LongFormat);
    const QString monthName = locale.monthName(m, QLocale::LongFormat);

    items.reserve(count(anchor));
    items.append(tr("%1 %2 %3 [This Date]")
                     .arg(y, 4, 10, QLatin1Char('0'))
                     .arg(locale.monthName(m, QLocale::ShortFormat))
                     .arg(d, 2, 10, QLatin1Char('0')));
    items.append(tr("%1 Day of Every Month").arg(ordinal(d)));
    items.append(tr("%1 %2, Every Year").arg(ordinal(d), monthName));
    items.append(tr("%1s, %2 Week, Every Month").arg(weekdayName, ordinal(k)));
    items.append(tr("%1s, %2 Week, %3").arg(weekdayName, ordinal(k), monthName));
    items.append(tr("All %1s").arg(weekdayName));
    // Index 6 gives n = 3 and index 367 gives n = 364.
    for (int index = kFirstEveryNthDay; index < kFixedCount; ++index)
        items.append(tr("This Date and Every %1 day").arg(ordinal(index - kFirstEveryNthDay + kSmallestN)));
    for (const OrdinalItem &item : ordinalItems(anchor)) {
        const QString occurrence = item.ordinal == kLastWeekday ? tr("Last") : ordinal(item.ordinal);
        items.append(item.yearly ? tr("%1 %2 of %3, Every Year").arg(occurrence, weekdayName, monthName)
                                 : tr("%1 %2 of Every Month").arg(occurrence, weekdayName));
    }
    return items;
}

std::optional<RuleFields> RepeaterItems::fields(int index, const QDate &anchor)
{
    // Also turns away -1, the "nothing chosen" index.
    if (index < 0 || index >= count(anchor))
        return std::nullopt;
    const int d = anchor.day();
    const int m = anchor.month();
    const int y = anchor.year();
    const int w = WeekdayOfDate(d, m, y).value_or(0);
    const int k = WeekOfMonth(d, m, y).value_or(0);

    RuleFields f;
    if (index >= kFirstOrdinal) {
        const OrdinalItem item = ordinalItems(anchor).at(index - kFirstOrdinal);
        f.nameDay = w;
        // A monthly ordinal stores month 0, meaning any month; a yearly one stores the anchor's
        // month.
        f.monthCount = item.yearly ? m : 0;
        f.ordinalCount = item.ordinal;
        return f;
    }
    switch (index) {
    case 0:
        // The week is stored with the date although matching never needs it.
        f.dayCount = d;
        f.weekCount = k;
        f.monthCount = m;
        f.yearCount = y;
        break;
    case 1:
        f.dayCount = d;
        break;
    case 2:
        f.dayCount = d;
        f.monthCount = m;
        break;
    case 3:
        f.nameDay = w;
        f.weekCount = k;
        break;
    case 4:
        f.nameDay = w;
        f.weekCount = k;
        f.monthCount = m;
        break;
    case 5:
        f.nameDay = w;
        break;
    default:
        // For example, index 10 stores repeatDay 7.
        f.repeatDay = index - kFirstEveryNthDay + kSmallestN;
        break;
    }
    return f;
}

int RepeaterItems::ordinalIndexOf(const RuleFields &stored, const QDate &anchor)
{
    if (stored.ordinalCount == 0)
        return -1;
    for (int index = kFirstOrdinal; index < count(anchor); ++index) {
        // The whole field set is compared, so the weekday and month taken from the anchor must
        // match as well as the ordinal.
        if (fields(index, anchor) == stored)
            return index;
    }
    return -1;
}

int RepeaterItems::sameKindIndex(int index, const QDate &from, const QDate &to)
{
    // An index from -1 up to 367 is kept as long as the new date has items; an invalid new date
    // gives -1.
    if (index < kFirstOrdinal)
        return index < count(to) ? index : -1;
    const std::optional<RuleFields> old = fields(index, from);
    if (!old)
        return -1;
    const QList<OrdinalItem> items = ordinalItems(to);
    const bool yearly = old->monthCount != 0;
    const bool last = old->ordinalCount == kLastWeekday;
    int samePeriod = -1;
    // An item of the same period and the same kind (numbered or last) wins; otherwise the first
    // item of the same period is used. For example, a monthly "2nd Tuesday" carried to the 30th,
    // which is only a last occurrence, becomes that date's monthly "Last" item.
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).yearly != yearly)
            continue;
        if ((items.at(i).ordinal == kLastWeekday) == last)
            return kFirstOrdinal + i;
        if (samePeriod < 0)
            samePeriod = kFirstOrdinal + i;
    }
    return samePeriod;
}

QString RepeaterItems::anchorText(const QDate &anchor)
{
    return DayKeyText(anchor.year(), anchor.month(), anchor.day());
}

QDate RepeaterItems::anchorDate(const QString &yyyymmdd)
{
    // For "20240315", year = 2024, month = 3 and day = 15; numbers that form no real date give an
    // invalid QDate.
    const QString text = yyyymmdd.trimmed();
    if (text.size() < 6)
        return QDate();
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    const int year = text.left(4).toInt(&okYear);
    const int month = text.mid(4, 2).toInt(&okMonth);
    const int day = text.right(2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return QDate();
    return QDate(year, month, day);
}
