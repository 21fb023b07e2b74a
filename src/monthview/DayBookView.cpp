/*
 * Shows the day book page for one date in a read-only text edit and prints it. showDay reads the
 * events, builds the RTF through DayBookPage and loads it into the edit's own document; print
 * sends that same document, so the printed page is the one shown. Wrapping at the page width in
 * pixels keeps the edit's line breaks equal to those measured when the page was built.
 */
#include "DayBookView.h"

#include "DayBookPage.h"
#include "Messages.h"
#include "Session.h"
#include "WaitCursor.h"

#include <QPrintDialog>
#include <QPrinter>

DayBookView::DayBookView(Session &session, QWidget *parent)
    : QTextEdit(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("rtfDay"));
    setReadOnly(true);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(DayBookPage::kPageWidth);
    // The page is paper: dark text on white whatever the desktop theme.
    QPalette page = palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    setPalette(page);
}

bool DayBookView::showDay(const QDate &date)
{
    WaitCursor wait;
    bool ok = false;
    const QList<DayBookEntry> entries = DayBookPage::read(m_session, date, &ok);
    // Returning here leaves m_day, m_rtf and the document as they were.
    if (!ok) {
        m_session.ShowPrompt(Prompt{Msg::DayBookReadFailed});
        return false;
    }
    m_day = date;
    m_rtf = DayBookPage::build(m_session.user.fullName, date, entries).rtf;
    DayBookPage::load(*document(), m_rtf);
    emit dayShown(date);
    return true;
}

bool DayBookView::fillDayBook()
{
    return showDay(QDate(m_session.currYear, m_session.currMonth, m_session.currDay));
}

bool DayBookView::print(QPrinter &printer)
{
    WaitCursor wait;
    DayBookPage::print(*document(), &printer);
    // The printer's state is checked only after the whole page was sent.
    if (printer.printerState() == QPrinter::Error) {
        m_session.ShowPrompt(Prompt{Msg::DayBookPrintFailed});
        return false;
    }
    return true;
}

bool DayBookView::printWithDialog()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing and returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return print(printer);
}
