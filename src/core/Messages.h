#pragma once

#include <QString>

// The message catalogue. Numbers 1..46 have fixed texts; every other number
// belongs to one call site, which passes its own text.
QString MessageText(int number);
