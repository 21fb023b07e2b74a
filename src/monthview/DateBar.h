#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QDateEdit;
class QSpinBox;
class Session;

// The month view's date bar (`fraMainDt`): the date picker `dtpMainDt` with
// its calendar, the month and year up-downs `updMonth`/`updYear` and the day
// up-down `scrDay`. Letters typed in the picker jump to the months they
// start; while the calendar is dropped down nothing is chosen. It tells the
// window the date the user chose and leaves what that means to it.
class DateBar : public QFrame
{
    Q_OBJECT

public:
    explicit DateBar(Session &session, QWidget *parent = nullptr);

    QDate date() const;
    // Puts the picker on `date` without announcing it (dates outside the
    // picker's range are ignored).
    void setDate(const QDate &date);
    // The up-downs show the session's current date.
    void syncControls();
    // While the calendar is dropped down the picker's changes are not yet
    // a choice.
    bool isDroppedDown() const { return m_droppedDown; }
    void focusPicker();

signals:
    // The user chose this date (the picker already shows it).
    void dateChosen(const QDate &date);
    // The choice came from the month or year up-down.
    void monthOrYearStepped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *addUpDown(const char *name, const QString &toolTip, int minimum, int maximum);
    void choose(const QDate &date);
    void dropDown();
    void closeUp();
    bool letterKey(int key);
    void dayScrolled(int value);
    void monthYearScrolled(int year, int monthValue);

    Session &m_session;
    QDateEdit *m_dtpMainDt = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QSpinBox *m_updMonth = nullptr;
    QSpinBox *m_updYear = nullptr;
    QSpinBox *m_scrDay = nullptr;
    bool m_droppedDown = false;
    bool m_settingPicker = false;
};
