/*
 * Maps a diary event between its DailyEvents row and the exchange form. On reading, texts are
 * unescaped and given edit line breaks; on writing, they are converted back, while the reminder
 * columns pass through untouched. selectColumns and fromRow share one column order, and
 * storedColumns and storedValues share another.
 */
#include "IcsEvent.h"

#include "StoredNumber.h"
#include "TextHelpers.h"

#include <QStringList>

namespace {

// Inverse of stored(): each undoes the other's two steps in reverse order.
QString shown(const QString &stored)
{
    return WithEditLineBreaks(UnescapeText(stored));
}

QString stored(const QString &text)
{
    return EscapeText(WithStoredLineBreaks(text));
}

} // namespace

const QStringList &IcsEvent::reminderColumns()
{
    static const QStringList columns{
        QStringLiteral("RemindDay"), QStringLiteral("RemindRepeat"), QStringLiteral("RemindCheck"),
        QStringLiteral("RemindCriteria"), QStringLiteral("REPEAT_Day"), QStringLiteral("OF_Day"),
        QStringLiteral("OF_NameDay"), QStringLiteral("OF_Week"), QStringLiteral("OF_Month"),
        QStringLiteral("OF_Year"), QStringLiteral("OF_Ordinal"),
    };
    return columns;
}

QStringList IcsEvent::storedColumns()
{
    return QStringList{QStringLiteral("YYYYMMDD"), QStringLiteral("Description"), QStringLiteral("Value1"),
                       QStringLiteral("Value2"), QStringLiteral("EventIcon"), QStringLiteral("FMEO"),
                       QStringLiteral("FileNamePath")}
        + reminderColumns();
}

QVariantList IcsEvent::storedValues() const
{
    // Eighteen values: seven fixed, then the eleven reminder columns. A Null file path stays Null;
    // otherwise it is trimmed.
    QVariantList values{DayKey(date), stored(description), stored(value1), stored(value2), icon,
                        fmeo ? QStringLiteral("Y") : QStringLiteral("N"),
                        filePathNull ? QVariant() : QVariant(filePath.trimmed())};
    for (int i = 0; i < reminderColumns().size(); ++i)
        values.append(reminder.value(i));
    return values;
}

QString IcsEvent::selectColumns()
{
    // Four leading columns, then storedColumns, so fromRow finds the stored values from index 4
    // and the reminder columns from index 11.
    return QStringLiteral("EventPK,EventUID,PositionValue,LastModified,") + storedColumns().join(u',');
}

IcsEvent IcsEvent::fromRow(const QVariantList &row)
{
    IcsEvent event;
    event.key = row.value(0).toLongLong();
    event.uid = row.value(1).toString();
    event.position = row.value(2).toLongLong();
    event.lastModified = row.value(3).toLongLong();
    const qint64 day = row.value(4).toLongLong();
    // The eight-digit day number splits as /10000 for the year, /100 % 100 for the month and % 100
    // for the day; a malformed number gives an invalid QDate.
    event.date = QDate(int(day / 10000), int(day / 100 % 100), int(day % 100));
    event.description = shown(row.value(5).toString());
    event.value1 = shown(row.value(6).toString());
    event.value2 = shown(row.value(7).toString());
    event.icon = int(StoredNumber(row.value(8).toString()));
    event.fmeo = row.value(9).toString().trimmed() == QLatin1String("Y");
    event.filePath = row.value(10).toString().trimmed();
    event.filePathNull = row.value(10).isNull();
    for (int i = 0; i < reminderColumns().size(); ++i)
        event.reminder.append(row.value(11 + i));
    return event;
}

bool SameStoredValues(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // For example, the integer 1 and the string "1" match.
        if (a[i].isNull() != b[i].isNull() || a[i].toString() != b[i].toString())
            return false;
    }
    return true;
}
