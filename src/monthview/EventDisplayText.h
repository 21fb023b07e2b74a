#pragma once

#include <QString>

// What a day list shows for one event: the first line of the event's text,
// the rest of it for the hidden second column, and how wide the list's
// column wants to be for that line.
struct EventDisplayText
{
    QString text;         // first line, unescaped
    QString secondColumn; // from the first line break on, unescaped; empty without one
    QString editText;     // the first line of the description alone, unescaped: what an in-place edit changes
    int wantedWidthTwips = 0;

    // Each character is taken as 110 twips wide; from 295 characters on the
    // width stops growing.
    static constexpr int kTwipsPerCharacter = 110;
    static constexpr int kMaxCharacters = 295;
    static constexpr int kMaxWidthTwips = kTwipsPerCharacter * kMaxCharacters; // 32450

    // The fields as stored (escaped, Null read as empty). An event with an
    // attached file gets the pilcrow and a blank in front.
    static EventDisplayText build(const QString &description, const QString &value1, const QString &value2,
                                  const QString &fileNamePath);

    static int wantedWidthForLength(qsizetype length);

    // Where the first line of a stored text ends: at the CR of a CR LF, at a
    // bare LF, or at the end of a text without a break.
    static qsizetype firstLineEnd(const QString &text);
};
