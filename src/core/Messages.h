#pragma once

#include <QString>

// The message catalogue. Numbers 1..46 have fixed texts; every other number
// belongs to one call site, which passes its own text.
QString MessageText(int number);

// The notice for a diary that could not be read: it names the reason and
// never lets a damaged diary pass for an empty one.
QString ReadFailedText(const QString &reason);
