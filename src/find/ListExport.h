#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The exports of the find window's checked rows: a tab-separated table for
// a spreadsheet ("Book1.xls"), the same text as a plain file
// ("Untitled1.txt") and a rich-text document with a bold header row
// ("Document1.doc"), each in the application folder and replaced at every
// export.
namespace ListExport {

enum class Kind { Xls, Txt, Doc };

// "xls", "txt", "doc": the toolbar keys.
QString key(Kind kind);
bool kindOf(const QString &key, Kind *kind);
QString fileName(Kind kind);

// "Date", "Event", "Value 1", "Value 2", "File Attached".
QStringList header();

// A field as exported: trimmed, with every tab and line break replaced by
// a blank, so that an event stays one row of five columns.
QString cleanField(const QString &field);

// Header and rows, fields joined by tabs, each row followed by CR LF, and
// the file's final CR LF after the last row's own.
QByteArray tableText(const QList<QStringList> &rows);

// An RTF document with one paragraph per row (header first, in bold),
// fields separated by tabs. User text is escaped for RTF.
QByteArray richTextDocument(const QList<QStringList> &rows);

// Text escaped for an RTF body: backslash and braces escaped, tabs as
// \tab, everything outside ASCII as Unicode escapes.
QString rtfEscape(const QString &text);

// The file's bytes for `kind`.
QByteArray content(Kind kind, const QList<QStringList> &rows);

// Writes `bytes` to a temporary file next to `path` and renames it over
// `path`, so a failure leaves the old file as it was. On failure returns
// false with the reason in `error`.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace ListExport
