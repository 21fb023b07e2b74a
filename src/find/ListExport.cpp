/*
 * Turns the checked rows into export bytes and writes them to disk. The two table kinds share
 * tableText, and the document kind goes through richTextDocument. joinedRow passes every field
 * through cleanField first. kKinds ties each Kind to its toolbar key and its file name. writeFile
 * replaces the target file in one step through QSaveFile.
 */
#include "ListExport.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

QString joinedRow(const QStringList &fields)
{
    QStringList cleaned;
    cleaned.reserve(fields.size());
    for (const QString &field : fields)
        cleaned.append(ListExport::cleanField(field));
    return cleaned.join(QLatin1Char('\t'));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ListExport", text);
}

// Each export's toolbar key and the file it replaces.
struct KindInfo
{
    ListExport::Kind kind;
    const char *key;
    const char *fileName;
};

constexpr KindInfo kKinds[] = {
    {ListExport::Kind::Xls, "xls", "Book1.xls"},
    {ListExport::Kind::Txt, "txt", "Untitled1.txt"},
    {ListExport::Kind::Doc, "doc", "Document1.doc"},
};

const KindInfo &kindInfo(ListExport::Kind kind)
{
    for (const KindInfo &info : kKinds) {
        if (info.kind == kind)
            return info;
    }
    // A kind missing from the table falls back to the first entry.
    return kKinds[0];
}

} // namespace

namespace ListExport {

QString key(Kind kind)
{
    return QLatin1String(kindInfo(kind).key);
}

bool kindOf(const QString &text, Kind *kind)
{
    for (const KindInfo &info : kKinds) {
        // The match is exact and case-sensitive; without a match *kind is left as it was.
        if (text == QLatin1String(info.key)) {
            *kind = info.kind;
            return true;
        }
    }
    return false;
}

QString fileName(Kind kind)
{
    return QLatin1String(kindInfo(kind).fileName);
}

QStringList header()
{
    return {tr("Date"), tr("Event"), tr("Value 1"), tr("Value 2"), tr("File Attached")};
}

QString cleanField(const QString &field)
{
    // Trimming comes first, so only breaks inside the text become blanks: " a\tb\n" gives "a b".
    QString result = field.trimmed();
    for (QChar &c : result) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return result;
}

QByteArray tableText(const QList<QStringList> &rows)
{
    // One row gives the header and CR LF, the row and CR LF, then CR LF again, so the file ends in
    // two CR LF pairs.
    QByteArray text = joinedRow(header()).toUtf8() + kCrLf;
    for (const QStringList &row : rows)
        text += joinedRow(row).toUtf8() + kCrLf;
    // The text is written as one line of its own, which ends with CR LF too.
    return text + kCrLf;
}

QString rtfEscape(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const char16_t code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            result.append(QLatin1Char('\\'));
            result.append(c);
        } else if (c == QLatin1Char('\t')) {
            result.append(QLatin1String("\\tab "));
        } else if (code < 32) {
            result.append(QLatin1Char(' '));
        } else if (code < 128) {
            result.append(c);
        } else {
            // \uN takes a signed 16-bit number; "?" is what a reader without
            // Unicode shows. Surrogate pairs go as their two halves.
            result.append(QStringLiteral("\\u%1?").arg(qint16(code)));
        }
    }
    return result;
}

QByteArray richTextDocument(const QList<QStringList> &rows)
{
    QString body = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                                  "{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                  "\\pard\\f0\\fs20 {\\b ");
    body += rtfEscape(joinedRow(header()));
    body += QStringLiteral("}\\par\r\n");
    for (const QStringList &row : rows) {
        body += rtfEscape(joinedRow(row));
        body += QStringLiteral("\\par\r\n");
    }
    body += QStringLiteral("}\r\n");
    // After rtfEscape the body holds only ASCII, so Latin-1 loses nothing.
    return body.toLatin1();
}

QByteArray content(Kind kind, const QList<QStringList> &rows)
{
    // Xls and Txt get the same bytes.
    return kind == Kind::Doc ? richTextDocument(rows) : tableText(rows);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        // Cancelled so that the target is not replaced by a partly written file.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ListExport
