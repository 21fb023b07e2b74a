#pragma once

#include <QObject>
#include <QString>

// A desktop notification through the freedesktop notification service on
// the session bus. Where there is no bus or no service, notify() reports
// failed() and nothing else happens.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifier(QObject *parent = nullptr);

    // Sends the notification without waiting for the service; a later
    // notification replaces the previous one.
    void notify(const QString &summary, const QString &body);

signals:
    // The service took the notification.
    void shown();
    // No bus, no service, or the service refused it.
    void failed();
    // The user clicked the notification.
    void activated();

private slots:
    void actionInvoked(uint id, const QString &action);

private:
    uint m_lastId = 0;
    bool m_connected = false;
};
