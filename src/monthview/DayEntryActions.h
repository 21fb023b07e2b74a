#pragma once

#include <QString>
#include <optional>

class Session;

// What the day lists do to the diary without the editor: the quick add or
// rename of a line edited in place, and the text an event copies.
class DayEntryActions
{
public:
    // After a line was edited in place. Reads the current event key, date
    // and selected position that the start of the edit set in the session.
    // An empty text on an event asks whether to delete it (Cancel writes
    // nothing); otherwise the "New..." line (event key 0) adds an event with
    // the text, and an event line gets the text as the first line of its
    // description, the later lines and the values staying as stored. True
    // when the day's list must be read again; false when nothing was
    // written (a failure has been reported).
    static bool saveInlineEntry(Session &session, const QString &text);

    // The whole description of the user's event (every line, without the
    // values); nothing for an event that does not exist.
    static std::optional<QString> copyEventText(Session &session, qint64 eventKey);
};
