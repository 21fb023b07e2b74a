#pragma once

#include <QColor>

// Colours are stored as the diary file has always stored them: one number
// with red in the low byte, then green, then blue.
class StoredColor
{
public:
    // The day strip's text colour (dark red) and its plain background.
    static constexpr qint64 kStripFore = 128;
    static constexpr qint64 kStripBack = 0xE0E0E0;

    static QColor toColor(qint64 value);
    static qint64 fromColor(const QColor &color);
};
