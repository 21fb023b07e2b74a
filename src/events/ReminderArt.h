#pragma once

#include <QImage>
#include <QPixmap>

// The small pictures of reminders, drawn on the event icons' grid so that
// they stay crisp at any size.
namespace ReminderArt {

// The reminder bell, the one drawing of it: the editor's reminder box, the
// tray icon and the month view's "Check Reminders" button.
QImage bellImage(int size);
QPixmap bell(int size);
// A magnifying glass (the reminders window's find button).
QPixmap magnifier(int size);
// The bell with the number of reminders due today in a badge (none at 0).
QPixmap bellWithCount(int size, int count);

} // namespace ReminderArt
