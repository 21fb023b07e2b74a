/*
 * Maps each EditorMode to the word the opening windows pass and back again, through one shared
 * table that both directions scan in order.
 */
#include "EditorMode.h"

#include <array>
#include <utility>

namespace {

// A function-local static, built on the first call and then shared by both lookups.
const std::array<std::pair<EditorMode, const char *>, 6> &modeWords()
{
    static const std::array<std::pair<EditorMode, const char *>, 6> words{{
        {EditorMode::NewEvent, "NEWEVENTO"},
        {EditorMode::NewEventFromTemplate, "NEWEVENTFT"},
        {EditorMode::EditEvent, "EDITEVENT"},
        {EditorMode::LockedView, "LOCKEDVIEW"},
        {EditorMode::NewTemplate, "NEWTEMPLATE"},
        {EditorMode::EditTemplate, "EDITTEMPLATE"},
    }};
    return words;
}

} // namespace

QString EditorModes::text(EditorMode mode)
{
    for (const auto &[value, word] : modeWords()) {
        if (value == mode)
            return QString::fromLatin1(word);
    }
    // Empty only for a value outside the six listed modes.
    return QString();
}

std::optional<EditorMode> EditorModes::fromText(const QString &text)
{
    for (const auto &[value, word] : modeWords()) {
        if (text == QLatin1String(word))
            return value;
    }
    // The comparison is exact, so a word in another case yields no mode.
    return std::nullopt;
}
