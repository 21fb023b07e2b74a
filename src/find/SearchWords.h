#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The words a user typed into the find box, split the way the find window
// reads them: at every separator character (blanks, commas, digits and most
// punctuation), one-letter words dropped, at most ten words kept.
struct SearchWords
{
    static constexpr int kMaxWords = 10;

    QStringList words;
    // An eleventh word was found; the scan stopped after the tenth.
    bool tooMany = false;

    static SearchWords split(const QString &text);

    // True when `c` ends a word. Every letter (of any script) and combining
    // mark belongs to a word, and so do the apostrophe and a few marks
    // people type inside words (! " # $ % & ( * - . { | } ~); digits,
    // blanks, commas and the rest of the punctuation separate.
    static bool isSepChar(char32_t c);

    // The LIKE pattern that finds `word` inside upper-cased stored text:
    // the word in its stored form (apostrophes as the storage marker),
    // upper-cased the same way as the stored text, with the pattern's own
    // wildcards and the escape character taken literally. Use it with
    // ESCAPE '\'.
    static QString likePattern(const QString &word);
};
