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

// One VCALENDAR holding every event; `now` stamps DTSTAMP.
QByteArray calendarText(const QList<IcsEvent> &events, const QDateTime &now);

} // namespace IcsFormat
