#pragma once

#include <QDate>
#include <QObject>
#include <QTimer>
#include <functional>

class DesktopNotifier;
class QSystemTrayIcon;
class Session;

// While the program runs: a tray icon with the number of reminders due
// today, and once per day (at start and whenever the date has changed,
// after midnight or after the machine wakes) a desktop notification of
// them. Clicking either asks for the reminders window. Private entries are
// never counted or shown here, whatever the main window shows.
class ReminderTray : public QObject
{
    Q_OBJECT

public:
    explicit ReminderTray(Session &session, QObject *parent = nullptr);
    ~ReminderTray() override;

    // Shows the icon where the desktop has a tray, checks today and starts
    // watching the date.
    void start();
    // Scans today: refreshes the icon and announces what is due, once a day.
    void checkToday();

    int dueToday() const { return m_due; }
    QString toolTip() const;
    // Test seam: today's date.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

signals:
    void remindersRequested();
    // Sent once per day when something is due, before the notification.
    void announced(const QString &summary, const QString &body);

private:
    void announce(const QString &summary, const QString &body);
    void showBalloon();

    Session &m_session;
    QSystemTrayIcon *m_icon = nullptr;
    DesktopNotifier *m_notifier = nullptr;
    QTimer m_dayWatch;
    std::function<QDate()> m_today;
    QDate m_checkedDate;
    QDate m_announcedDate;
    int m_due = 0;
    QString m_summary;
    QString m_body;
};
