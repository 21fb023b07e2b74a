#include "EventDisplayText.h"

#include "TextHelpers.h"

int EventDisplayText::wantedWidthForLength(qsizetype length)
{
    return length < kMaxCharacters ? int(length) * kTwipsPerCharacter : kMaxWidthTwips;
}

qsizetype EventDisplayText::firstLineEnd(const QString &text)
{
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    if (lineFeed < 0)
        return text.size();
    return lineFeed > 0 && text.at(lineFeed - 1) == QLatin1Char('\r') ? lineFeed - 1 : lineFeed;
}

EventDisplayText EventDisplayText::build(const QString &description, const QString &value1, const QString &value2,
                                         const QString &fileNamePath)
{
    QString whole;
    whole.reserve(description.size() + value1.size() + value2.size() + 4);
    if (!fileNamePath.trimmed().isEmpty()) {
        whole += QChar(0x00B6);
        whole += QLatin1Char(' ');
    }
    whole += description;
    whole += QLatin1Char(' ');
    whole += value1;
    whole += QLatin1Char(' ');
    whole += value2;

    // Stored texts may break lines with CR LF or with a bare LF; the break
    // starts at the CR when there is one.
    qsizetype breakAt = whole.indexOf(QLatin1Char('\n'));
    if (breakAt > 0 && whole.at(breakAt - 1) == QLatin1Char('\r'))
        --breakAt;

    EventDisplayText result;
    QString line;
    // A text that begins with its line break has no first line to show on
    // its own, so it is shown whole.
    if (breakAt > 0) {
        line = whole.left(breakAt + 1);
        result.secondColumn = UnescapeText(whole.mid(breakAt));
    } else {
        line = whole;
    }
    // The width follows the text as stored, before the apostrophe marker is
    // turned back into an apostrophe and the ends are trimmed.
    result.wantedWidthTwips = wantedWidthForLength(line.size());
    result.text = UnescapeText(line);
    // The values and the later lines are shown but never edited in place.
    result.editText = UnescapeText(description.left(firstLineEnd(description)));
    return result;
}
