/*
 * Builds each toolbar icon from one drawing rendered at every size in kSizes, one pixmap per size,
 * so QIcon picks the closest size.
 */
#include "ToolbarIcons.h"

#include "DayEntryIcons.h"
#include "ReminderArt.h"

#include <QPixmap>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48};

} // namespace

QImage ToolbarIcons::renderBell(int size)
{
    return ReminderArt::bellImage(size);
}

QIcon ToolbarIcons::privateEntries()
{
    QIcon icon;
    for (int size : kSizes)
        icon.addPixmap(QPixmap::fromImage(DayEntryIcons::render(DayEntryIcons::kFmeoButton, size)));
    return icon;
}

QIcon ToolbarIcons::reminders()
{
    QIcon icon;
    for (int size : kSizes)
        icon.addPixmap(QPixmap::fromImage(renderBell(size)));
    return icon;
}
