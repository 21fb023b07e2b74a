/*
 * Reads numbers kept as text and moves line breaks between the stored CR LF form and the LF form
 * used while editing.
 */
#include "StoredNumber.h"

qint64 StoredNumber(const QString &text)
{
    qint64 number = 0;
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // Reading stops before a digit that could overflow qint64, and the digits read so far are
        // kept.
        if (number > (Q_INT64_C(0x7fffffffffffffff) - 9) / 10)
            break;
        number = number * 10 + (text.at(i).unicode() - '0');
    }
    return number;
}

QString WithEditLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString WithStoredLineBreaks(const QString &text)
{
    // Normalising first keeps an existing CR LF from turning into CR CR LF.
    return WithEditLineBreaks(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
