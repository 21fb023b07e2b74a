#pragma once

#include <QString>

// The editor's typing rules, apart from its controls: what the "T|" button
// does to the text and what the days-in-advance box accepts.
namespace EditorInput {

// Characters "T|" leaves on the first line.
constexpr int kTitleCutLength = 15;

// "T|": a text longer than the title length gets a line break after it.
QString titleCut(const QString &text);

// What the days-in-advance box holds after an edit: ASCII digits only, no
// leading zeros, and at most a month; a number past that starts anew with
// the last digit typed.
QString typedRemindDays(const QString &typed);

// The days after a click on the up (+1) or down (-1) arrow: 0 to a month.
int steppedRemindDays(const QString &text, int step);

// What the box holds once it loses the focus: an empty box reads 0 again.
QString settledRemindDays(const QString &text);

// Whether a key press typing `text` may reach the box: digits, Backspace,
// and keys that type nothing (arrows, Tab, Esc) do; other characters not.
bool acceptsRemindDayKey(int key, const QString &text);

} // namespace EditorInput
