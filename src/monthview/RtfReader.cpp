/*
 * Converts an RTF string into a QTextDocument. Reader walks the text once. Braces push and pop a
 * stack of GroupState, so each group inherits its parent's format and destination and drops them
 * on close. Control words and symbols change that state or emit characters, and plain characters
 * go through text. Characters of one format gather in m_pending and flush inserts them in one
 * call; a paragraph mark only makes a new block pending until content follows. The font and colour
 * tables are read from their groups' text into m_fonts and m_colours, which \f and \cf look up.
 */
#include "RtfReader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Skip drops every word, symbol and character of its group and of the groups inside it, because a
// new group copies its parent's state.
enum class Destination { Text, FontTable, ColourTable, Skip };

// Per-group state, copied on each '{' and removed on the matching '}', so formatting set inside a
// group ends with it.
struct GroupState
{
    QTextCharFormat format;
    int fallbackChars = 1; // \ucN
    Destination destination = Destination::Text;
};

QStringList familiesFor(const QString &name)
{
    static const QHash<QString, QString> twins = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    // The named family comes first, then a Liberation family with the same metrics for three
    // common fonts, so a face with the right widths can still be found.
    QStringList families{name};
    const auto twin = twins.constFind(name);
    if (twin != twins.cend())
        families.append(*twin);
    return families;
}

class Reader
{
public:
    // Keeps a reference to the RTF text, which must outlive run.
    Reader(const QString &rtf, QTextDocument *document)
        : m_rtf(rtf)
        , m_cursor(document)
    {
    }

    bool run(QString *error);

private:
    void controlWord(const QString &word, bool hasParam, int param);
    void controlSymbol(QChar symbol);
    void text(QChar c);
    void flush();
    void paragraph();
    void openPendingParagraph();
    void applyBlockFormat();
    void setFont(int index);

    GroupState &state() { return m_stack.last(); }

    const QString &m_rtf;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    QList<GroupState> m_stack;
    QString m_pending;            // text not yet inserted, in state().format
    // The format captured when the current run in m_pending began; flush inserts the run with it.
    QTextCharFormat m_pendingFormat;
    QTextBlockFormat m_block;
    bool m_paragraphPending = false; // a \par whose paragraph has not begun
    int m_skip = 0;                  // fallback characters still to skip after \uN
    bool m_starGroup = false;        // the group just opened started with \*
    // Set by '{' and kept by a leading \*, so \* counts only as the first item of a group.
    bool m_firstInGroup = false;

    QHash<int, QString> m_fonts;
    // The number and the name read so far for the font-table entry being parsed.
    int m_tableFont = 0;
    QString m_tableText;
    QList<QColor> m_colours;
    // Components of the colour-table entry being read. m_colourSet tells an entry with any control
    // word apart from an empty one, which becomes an invalid colour.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
};

bool Reader::run(QString *error)
{
    // The document is emptied and a fresh cursor placed in it, so each run starts on an empty
    // page.
    m_cursor.document()->clear();
    m_cursor = QTextCursor(m_cursor.document());
    if (!m_rtf.startsWith(QLatin1String("{\\rtf"))) {
        if (error)
            *error = QStringLiteral("not an RTF text");
        return false;
    }
    GroupState base;
    base.format.setFontPointSize(12);
    // The base entry stays at index 0; a stack size of 1 means the reader is outside every group.
    m_stack.append(base); // outside the outermost group

    const qsizetype n = m_rtf.size();
    while (m_pos < n) {
        const QChar c = m_rtf.at(m_pos++);
        if (c == QLatin1Char('{')) {
            // Collected text is inserted before the new group can change the format.
            flush();
            m_stack.append(state());
            m_firstInGroup = true;
            continue;
        }
        if (c == QLatin1Char('}')) {
            flush();
            if (m_stack.size() <= 1) {
                if (error)
                    *error = QStringLiteral("unbalanced braces");
                return false;
            }
            m_stack.removeLast();
            m_firstInGroup = false;
            // Anything after the outermost group's closing brace is ignored.
            if (m_stack.size() == 1)
                break; // end of the document
            continue;
        }
        const bool first = m_firstInGroup;
        m_firstInGroup = false;
        if (c == QLatin1Char('\\')) {
            // A backslash as the last character is dropped.
            if (m_pos >= n)
                break;
            const QChar next = m_rtf.at(m_pos);
            if (next.isLetter() && next.unicode() < 0x80) {
                const qsizetype start = m_pos;
                while (m_pos < n && m_rtf.at(m_pos).isLetter() && m_rtf.at(m_pos).unicode() < 0x80)
                    ++m_pos;
                const QString word = m_rtf.mid(start, m_pos - start);
                const qsizetype paramStart = m_pos;
                if (m_pos < n && m_rtf.at(m_pos) == QLatin1Char('-'))
                    ++m_pos;
                while (m_pos < n && m_rtf.at(m_pos).isDigit())
                    ++m_pos;
                bool hasParam = false;
                // \fs24 gives word fs and param 24. A bare \b, or a lone minus, leaves hasParam
                // false and param 0.
                const int param = m_rtf.mid(paramStart, m_pos - paramStart).toInt(&hasParam);
                // One blank ends the control word and belongs to it; any further blank is text.
                if (m_pos < n && m_rtf.at(m_pos) == QLatin1Char(' '))
                    ++m_pos;
                // An unknown destination after \* is skipped whole.
                if (m_starGroup && state().destination == Destination::Text && word != QLatin1String("fonttbl")
                    && word != QLatin1String("colortbl"))
                    state().destination = Destination::Skip;
                // A \* affects only the control word right after it.
                m_starGroup = false;
                if (state().destination != Destination::Skip)
                    controlWord(word, hasParam, param);
            } else {
                ++m_pos;
                // Anywhere else \* reaches controlSymbol, which ignores it.
                if (next == QLatin1Char('*') && first) {
                    m_starGroup = true;
                    m_firstInGroup = true;
                } else if (state().destination != Destination::Skip) {
                    controlSymbol(next);
                }
            }
            continue;
        }
        // Raw line breaks only lay out the RTF text and are not content.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (state().destination != Destination::Skip)
            text(c);
    }
    flush();
    // Text that ends inside a group is reported as unbalanced, though what was read stays in the
    // document.
    if (m_stack.size() != 1) {
        if (error)
            *error = QStringLiteral("unbalanced braces");
        return false;
    }
    return true;
}

void Reader::controlWord(const QString &word, bool hasParam, int param)
{
    GroupState &s = state();
    // \b and \b1 switch a property on, \b0 switches it off.
    const bool on = !hasParam || param != 0;
    // The table destination lasts until the group closes, which returns to the parent's
    // destination.
    if (word == QLatin1String("fonttbl")) {
        s.destination = Destination::FontTable;
        m_tableText.clear();
    } else if (word == QLatin1String("colortbl")) {
        s.destination = Destination::ColourTable;
        m_colourSet = false;
        m_red = m_green = m_blue = 0;
    } else if (word == QLatin1String("stylesheet") || word == QLatin1String("info")
               || word == QLatin1String("pict") || word == QLatin1String("header")
               || word == QLatin1String("footer")) {
        s.destination = Destination::Skip;
    } else if (s.destination == Destination::FontTable) {
        // Other words of a font entry, such as its family or character set, are ignored; only the
        // number is kept.
        if (word == QLatin1String("f")) {
            m_tableFont = param;
            m_tableText.clear();
        }
    } else if (s.destination == Destination::ColourTable) {
        // Any control word marks the entry as a real colour, but only red, green and blue are
        // stored.
        m_colourSet = true;
        if (word == QLatin1String("red"))
            m_red = param;
        else if (word == QLatin1String("green"))
            m_green = param;
        else if (word == QLatin1String("blue"))
            m_blue = param;
    } else if (word == QLatin1String("par")) {
        paragraph();
    } else if (word == QLatin1String("pard")) {
        m_block = QTextBlockFormat();
        applyBlockFormat();
    } else if (word == QLatin1String("li")) {
        // Indents are in twips, 15 to a pixel, so \li720 gives a left margin of 48.
        m_block.setLeftMargin(param / 15.0);
        applyBlockFormat();
    } else if (word == QLatin1String("ri")) {
        m_block.setRightMargin(param / 15.0);
        applyBlockFormat();
    } else if (word == QLatin1String("tab")) {
        text(QLatin1Char('\t'));
    } else if (word == QLatin1String("line")) {
        text(QChar(QChar::LineSeparator));
    } else if (word == QLatin1String("u")) {
        text(QChar(ushort(param < 0 ? param + 65536 : param)));
        m_skip = s.fallbackChars;
    } else if (word == QLatin1String("uc")) {
        s.fallbackChars = qMax(0, param);
    } else {
        // Character formatting: inserted text so far keeps its old format.
        flush();
        // Font sizes come in half points, so \fs24 is 12 points; \fs0 or \fs with no number leaves
        // the size as it is.
        if (word == QLatin1String("b"))
            s.format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == QLatin1String("i"))
            s.format.setFontItalic(on);
        else if (word == QLatin1String("ul"))
            s.format.setFontUnderline(on);
        else if (word == QLatin1String("ulnone"))
            s.format.setFontUnderline(false);
        else if (word == QLatin1String("fs") && hasParam && param > 0)
            s.format.setFontPointSize(param / 2.0);
        else if (word == QLatin1String("f") && hasParam)
            setFont(param);
        else if (word == QLatin1String("deff") && hasParam)
            setFont(param);
        else if (word == QLatin1String("cf")) {
            // Index 0, an index past the table and an entry without components all give the
            // default colour.
            if (param > 0 && param < m_colours.size() && m_colours.at(param).isValid())
                s.format.setForeground(m_colours.at(param));
            else
                s.format.clearForeground();
        } else if (word == QLatin1String("plain")) {
            // \plain resets every character property but keeps the font families and the 12-point
            // base size.
            const QStringList families = s.format.fontFamilies().toStringList();
            s.format = QTextCharFormat();
            s.format.setFontPointSize(12);
            s.format.setFontFamilies(families);
        }
        // Everything else (page margins, languages, view kind ...) has no
        // bearing on the page's text.
    }
}

void Reader::setFont(int index)
{
    // A font used before the table names it is remembered by number, and
    // the default font is resolved once the table has been read.
    const auto name = m_fonts.constFind(index);
    if (name != m_fonts.cend())
        state().format.setFontFamilies(familiesFor(*name));
    else
        state().format.setProperty(QTextFormat::UserProperty, index);
}

void Reader::controlSymbol(QChar symbol)
{
    switch (symbol.unicode()) {
    case '\\':
    case '{':
    case '}':
        text(symbol);
        break;
    case '\'': {
        bool ok = false;
        // Two hex digits follow \', so \'e9 gives U+00E9. The position moves on by two even when
        // the digits are not hex.
        const int byte = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
        m_pos += 2;
        if (ok)
            text(QChar(ushort(byte))); // Latin-1 for the 1252 code page
        break;
    }
    case '~':
        text(QChar(QChar::Nbsp));
        break;
    case '_':
        // U+2011 is the non-breaking hyphen.
        text(QChar(0x2011));
        break;
    case ' ':
    case '\t':
        // A blank or a tab after a backslash is that character.
        text(symbol);
        break;
    case '\r':
    case '\n':
        // A backslash before a line break is read as a paragraph mark.
        paragraph();
        break;
    default:
        break; // \- (optional hyphen) and unknown symbols
    }
}

void Reader::text(QChar c)
{
    GroupState &s = state();
    if (s.destination == Destination::FontTable) {
        if (c == QLatin1Char(';')) {
            // An entry ends at ';', so {\f0\fnil Arial;} maps font 0 to Arial.
            m_fonts.insert(m_tableFont, m_tableText.trimmed());
            m_tableText.clear();
        } else {
            m_tableText += c;
        }
        return;
    }
    if (s.destination == Destination::ColourTable) {
        if (c == QLatin1Char(';')) {
            // An entry with no control word, such as a leading ';', still appends an invalid
            // colour, so list positions match \cf numbers.
            m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_colourSet = false;
            m_red = m_green = m_blue = 0;
        }
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    // A format change inserts the earlier run first, so each insertText call carries a single
    // format.
    if (!m_pending.isEmpty() && m_pendingFormat != s.format)
        flush();
    if (m_pending.isEmpty()) {
        // Resolve a font that was chosen before the font table was read.
        const QVariant index = s.format.property(QTextFormat::UserProperty);
        // The number is resolved only once the table names it; otherwise the property stays for a
        // later run.
        if (index.isValid() && m_fonts.contains(index.toInt())) {
            s.format.setFontFamilies(familiesFor(m_fonts.value(index.toInt())));
            s.format.clearProperty(QTextFormat::UserProperty);
        }
        m_pendingFormat = s.format;
    }
    m_pending += c;
}

void Reader::flush()
{
    if (m_pending.isEmpty())
        return;
    // The pending paragraph opens first, so the text lands in the new block and not at the end of
    // the one the \par closed.
    openPendingParagraph();
    m_cursor.insertText(m_pending, m_pendingFormat);
    m_pending.clear();
}

void Reader::paragraph()
{
    flush();
    // The paragraph mark ends the current paragraph; the next one begins
    // only when something follows, so a closing \par adds no empty line.
    openPendingParagraph();
    // With \par\par before text, the second mark opens the first mark's block, still empty, and
    // the text opens its own block, leaving one empty paragraph between.
    m_paragraphPending = true;
    // The current block takes the current character format, so an empty paragraph gets the height
    // of the font in force.
    m_cursor.setBlockCharFormat(state().format);
}

void Reader::openPendingParagraph()
{
    if (!m_paragraphPending)
        return;
    m_paragraphPending = false;
    // The new block takes m_block as it stands now, including a \pard, \li or \ri given after the
    // \par.
    m_cursor.insertBlock(m_block, state().format);
}

void Reader::applyBlockFormat()
{
    // While a paragraph is pending the format waits in m_block for insertBlock; setting it now
    // would change the paragraph the \par just ended.
    if (!m_paragraphPending)
        m_cursor.setBlockFormat(m_block);
}

} // namespace

bool RtfReader::read(const QString &rtf, QTextDocument *document, QString *error)
{
    // Each call builds a new Reader, so no fonts, colours or formats carry over between documents.
    Reader reader(rtf, document);
    return reader.run(error);
}
