#pragma once

#include <QDate>
#include <QTextEdit>

class QPrinter;
class Session;

// The day book: the current day shown as a diary page (`rtfDay`). The page
// is rebuilt from the diary by showDay and printed whole by print. The month
// view places it and calls showDay on every date change while it is shown.
class DayBookView : public QTextEdit
{
    Q_OBJECT

public:
    explicit DayBookView(Session &session, QWidget *parent = nullptr);

    // Reads the day's events of the logged-in user and shows the page. On a
    // read error the user is told and the page shown before stays.
    bool showDay(const QDate &date);
    // The session's current day.
    bool fillDayBook();

    QDate day() const { return m_day; }
    QString pageRtf() const { return m_rtf; }

    // Prints the whole page on the printer as it is set up.
    bool print(QPrinter &printer);
    // "Import": the system's print dialog (which offers printing to PDF
    // when there is no printer), then print. False when cancelled or failed.
    bool printWithDialog();

signals:
    void dayShown(const QDate &date);

private:
    Session &m_session;
    QDate m_day;
    QString m_rtf;
};
