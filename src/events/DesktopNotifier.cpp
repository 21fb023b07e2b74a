/*
 * Sends a desktop notification over the session D-Bus to the freedesktop Notifications service and
 * reports the outcome asynchronously. shown() follows a reply carrying an id. failed() follows
 * when there is no session bus, the call returns an error, or the build lacks D-Bus support. It
 * listens to the service's ActionInvoked signal and emits activated() when the default action of
 * its last shown notification is invoked.
 */
#include "DesktopNotifier.h"

#include <QTimer>

#ifdef CHRONOLEAF_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent)
    : QObject(parent)
{
}

void DesktopNotifier::notify(const QString &summary, const QString &body)
{
#ifdef CHRONOLEAF_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Queued with a zero delay so failed() arrives after notify() returns, as it does on the
        // asynchronous path.
        QTimer::singleShot(0, this, &DesktopNotifier::failed);
        return;
    }
    if (!m_connected) {
        // Connected once per object; if connecting fails it is retried on the next notify().
        m_connected = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(actionInvoked(uint, QString)));
    }
    // Servers that understand markup read '<' and '&' as markup: the texts
    // are the user's, so they are always sent escaped, which servers
    // without markup show unchanged apart from the entities of those two.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Arguments follow Notify: application name, id to replace, icon name, summary, body, action
    // key and label pairs, hints and expire timeout, where -1 leaves the timeout to the server.
    // Passing m_lastId asks the server to replace the notification this object showed last.
    call << QStringLiteral("ChronoLeaf") << m_lastId << QStringLiteral("appointment-soon") << summary
         << body.toHtmlEscaped() << QStringList{kDefaultAction, tr("Open")} << QVariantMap() << -1;
    // Waits at most 5000 ms for the reply.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            emit failed();
        } else {
            m_lastId = reply.value();
            emit shown();
        }
        w->deleteLater();
    });
#else
    Q_UNUSED(summary)
    Q_UNUSED(body)
    QTimer::singleShot(0, this, &DesktopNotifier::failed);
#endif
}

void DesktopNotifier::actionInvoked(uint id, const QString &action)
{
    // ActionInvoked arrives for other notifications of the service too, so only the last id with
    // the default key counts.
    if (id == m_lastId && action == kDefaultAction)
        emit activated();
}
