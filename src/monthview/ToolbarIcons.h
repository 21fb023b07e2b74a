#pragma once

#include <QIcon>
#include <QImage>

// The month view's own toolbar pictures, drawn in code on the event icons'
// grid so they stay crisp at toolbar size.
class ToolbarIcons
{
public:
    // "For My Eyes Only": the padlock that marks private events everywhere.
    static QIcon privateEntries();
    // "Check Reminders": a bell.
    static QIcon reminders();

    static QImage renderBell(int size);
};
