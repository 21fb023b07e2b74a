#pragma once

#include <QString>

// Numbers kept in text columns are read as the digits they start with, so
// that Null, empty and stray text all read as 0 ("7 days" reads as 7).
qint64 StoredNumber(const QString &text);

// Line breaks of a text in the stored form (CR LF), and in the form the
// edit controls hold (LF). Texts that differ only in how their lines break
// are the same text.
QString WithStoredLineBreaks(const QString &text);
QString WithEditLineBreaks(const QString &text);
