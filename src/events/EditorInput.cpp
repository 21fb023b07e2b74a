/*
 * Pure helpers behind the editor's "T|" button and days-in-advance box: each takes the box's text,
 * or what was typed, and returns what the control should hold, with EventValues supplying the 0 to
 * 31 bound.
 */
#include "EditorInput.h"

#include "EventValues.h"
#include "StoredNumber.h"

#include <QtGlobal>

namespace EditorInput {

QString titleCut(const QString &text)
{
    if (text.size() <= kTitleCutLength)
        return text;
    // With the cut at 15, a 20-character text becomes its first 15 characters, a line break, then
    // the last 5.
    return text.left(kTitleCutLength) + QLatin1Char('\n') + text.mid(kTitleCutLength);
}

QString typedRemindDays(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        // The code-point check keeps out non-ASCII digits that isDigit also accepts.
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    }
    // One character always stays, so "007" becomes "7" and "0" stays "0".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Typing 4 after "31" gives "314", past 31, so the box restarts as "4".
    if (!EventValues::isValidRemindDays(StoredNumber(digits)))
        digits = digits.right(1);
    return digits;
}

int steppedRemindDays(const QString &text, int step)
{
    // The step is applied before clamping: "31" plus 1 stays 31, "0" minus 1 stays 0.
    return int(qBound(qint64(0), StoredNumber(text) + step, qint64(EventValues::kMaxRemindDays)));
}

QString settledRemindDays(const QString &text)
{
    return StoredNumber(text) == 0 ? QStringLiteral("0") : text;
}

bool acceptsRemindDayKey(int key, const QString &text)
{
    if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return true;
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

} // namespace EditorInput
