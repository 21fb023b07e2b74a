#pragma once

#include <QString>

class QTextDocument;

// Reads the small RTF subset this program writes into a QTextDocument:
// the font and colour tables, \b, \i, \ul/\ulnone, \fs, \cf, \f, \plain,
// \par, \pard, \li/\ri, tabs (raw, \tab, or a backslash before a tab),
// \uN with \ucN fallback skipping, \'hh and the escaped characters \\ \{ \}.
// Anything else is skipped: unknown control words are ignored and groups
// starting with \* or an unknown destination are left out, so a richer
// document still reads as its plain text.
//
// Fonts the machine lacks are tried as their metric-compatible twins
// (Arial as Liberation Sans, Times New Roman as Liberation Serif), so the
// page keeps its line breaks.
class RtfReader
{
public:
    // Replaces the document's content. False (and the reason) when the text
    // is not RTF or its braces do not balance; what was read stays.
    static bool read(const QString &rtf, QTextDocument *document, QString *error = nullptr);
};
