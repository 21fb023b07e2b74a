#pragma once

#include <QString>
#include <optional>

// What the event and template editor works on, and how a save writes it.
enum class EditorMode {
    NewEvent,             // "NEWEVENTO": a new event on the current day
    NewEventFromTemplate, // "NEWEVENTFT": a new event copied from the current template
    EditEvent,            // "EDITEVENT": the current event
    LockedView,           // "LOCKEDVIEW": the current event, never written
    NewTemplate,          // "NEWTEMPLATE": a template row the tree has just made
    EditTemplate,         // "EDITTEMPLATE": the current template
};

// The window that opens the editor. It decides whom a save refreshes: only
// the month view has a current day to refill.
enum class EditorOpener { MonthView, Reminders, FindList };

namespace EditorModes {

// The mode words the opening windows pass.
QString text(EditorMode mode);
std::optional<EditorMode> fromText(const QString &text);

inline bool isTemplateMode(EditorMode mode)
{
    return mode == EditorMode::NewTemplate || mode == EditorMode::EditTemplate;
}

inline bool isNewEventMode(EditorMode mode)
{
    return mode == EditorMode::NewEvent || mode == EditorMode::NewEventFromTemplate;
}

} // namespace EditorModes
