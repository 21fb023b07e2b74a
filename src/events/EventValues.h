#pragma once

#include "StoredNumber.h"

#include <QString>

// The editable content of an event or template as the editor holds it:
// texts unescaped, line breaks as CR LF (the diary's stored form).
struct EventValues
{
    static constexpr int kDefaultIcon = 22;
    static constexpr int kMaxRemindDays = 31;

    QString description;
    QString value1;
    QString value2;
    int icon = kDefaultIcon;
    QString fmeo = QStringLiteral("N"); // "Y" marks a For-My-Eyes-Only event
    bool remind = false;
    int remindDays = 0;
    int repeatChoice = 0;
    QString filePath;

    bool isFmeo() const { return fmeo.trimmed() == QLatin1String("Y"); }

    // The one rule for days in advance, whether they come from a stored row
    // or from the editor's box: the number in the text, at most a month.
    static int remindDaysOf(const QString &text)
    {
        return int(qBound(qint64(0), StoredNumber(text), qint64(kMaxRemindDays)));
    }
    static bool isValidRemindDays(qint64 days) { return days >= 0 && days <= kMaxRemindDays; }
};
