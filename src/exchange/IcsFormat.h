#pragma once

#include "IcsEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The .ics text of events and back, with libical. Widget- and
// database-free; IcsExport and IcsImport move events between it and the
// diary.
namespace IcsFormat {

// Name of the X- properties that carry what only the diary knows.
QByteArray xName(const QString &what);

// X- values are percent-encoded UTF-8: libical neither escapes nor splits
// them consistently, and this keeps commas, semicolons and line breaks
// exact.
QByteArray encodedX(const QString &value);
QString decodedX(const char *value);

// One VCALENDAR holding every event; `now` stamps DTSTAMP.
QByteArray calendarText(const QList<IcsEvent> &events, const QDateTime &now);

} // namespace IcsFormat
