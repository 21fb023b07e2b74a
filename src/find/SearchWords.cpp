/*
 * Splits typed text into search words, with isSepChar deciding where a word ends, and turns each
 * word into a LIKE pattern for the stored, upper-cased texts. split hands each candidate word to
 * its take helper, which drops one-character words and stops the scan at the word limit.
 */
#include "SearchWords.h"

#include "TextHelpers.h"

namespace {

// The characters below 128 that belong to a word besides the letters.
bool isAsciiWordChar(char16_t code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return true;
    if (code >= 112 && code <= 127) // p..z and { | } ~ DEL
        return true;
    if (code >= 33 && code <= 40) // ! " # $ % & ' (
        return true;
    switch (code) {
    case 8:
    case 16:
    case 17:
    case 19:
    case 20:
    case 27:
    case '*':
    case '-':
    case '.':
        return true;
    default:
        return false;
    }
}

} // namespace

bool SearchWords::isSepChar(char32_t c)
{
    // ASCII goes by the fixed table; beyond it, digits of any script separate, and letters and
    // marks do not.
    if (c < 128)
        return !isAsciiWordChar(char16_t(c));
    if (c == 144)
        return false;
    if (QChar::isDigit(c))
        return true;
    return !(QChar::isLetter(c) || QChar::isMark(c));
}

SearchWords SearchWords::split(const QString &text)
{
    SearchWords result;
    const QString s = text.trimmed();
    // The start of the current word moves past each separator; for "a cat, 12 dogs", "a" is too
    // short, ", " and "12" give only short runs, and the words are "cat" and "dogs".
    qsizetype start = 0;
    // A word is taken when it is longer than one character; runs of
    // separators therefore give nothing.
    auto take = [&](qsizetype end) {
        if (end - start <= 1)
            return true;
        if (result.words.size() == kMaxWords) {
            result.tooMany = true;
            return false;
        }
        result.words.append(s.mid(start, end - start));
        return true;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        // A surrogate pair is classified as one code point, and its low half is then skipped.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
        if (!isSepChar(c)) {
            i += pair ? 1 : 0;
            continue;
        }
        if (!take(i))
            return result;
        i += pair ? 1 : 0;
        start = i + 1;
    }
    // Takes the last word; its result is ignored, but it may still set tooMany.
    take(s.size());
    return result;
}

QString SearchWords::likePattern(const QString &word)
{
    const QString stored = EscapeText(word).toUpper();
    QString pattern;
    pattern.reserve(stored.size() + 4);
    pattern.append(QLatin1Char('%'));
    for (QChar c : stored) {
        // A stored form "A_B" gives "%A\_B%", so the underscore matches only itself.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern.append(QLatin1Char('\\'));
        pattern.append(c);
    }
    pattern.append(QLatin1Char('%'));
    return pattern;
}
