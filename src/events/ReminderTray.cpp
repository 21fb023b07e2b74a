#include "ReminderTray.h"

#include "DesktopNotifier.h"
#include "DueReminders.h"
#include "ReminderArt.h"
#include "Session.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace {

// How often the date is looked at: a minute late after midnight or after
// the machine wakes is soon enough.
constexpr int kDayWatchMs = 60 * 1000;
constexpr int kTrayIconSize = 32;
// A notification lists this many reminders and counts the rest.
constexpr int kNotifiedLines = 8;

} // namespace

ReminderTray::ReminderTray(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_notifier(new DesktopNotifier(this))
    , m_today([] { return QDate::currentDate(); })
{
    m_dayWatch.setInterval(kDayWatchMs);
    connect(&m_dayWatch, &QTimer::timeout, this, [this] {
        if (m_today() != m_checkedDate)
            checkToday();
    });
    connect(m_notifier, &DesktopNotifier::activated, this, &ReminderTray::remindersRequested);
    connect(m_notifier, &DesktopNotifier::failed, this, &ReminderTray::showBalloon);
}

ReminderTray::~ReminderTray()
{
    if (m_icon)
        m_icon->hide();
}

void ReminderTray::start()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                emit remindersRequested();
        });
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, &ReminderTray::remindersRequested);
    }
    checkToday();
    if (m_icon)
        m_icon->show();
    m_dayWatch.start();
}

QString ReminderTray::toolTip() const
{
    if (m_due == 1)
        return tr("ChronoLeaf: 1 reminder due today");
    return tr("ChronoLeaf: %1 reminders due today").arg(m_due);
}

void ReminderTray::checkToday()
{
    const QDate today = m_today();
    m_checkedDate = today;
    const DueReminders::Result result = DueReminders::scan(m_session.db, m_session.user.key, false, today);
    // A failed read shows nothing due rather than a wrong number; the
    // window reports the failure when it is opened.
    m_due = result.ok() ? int(result.lines.size()) : 0;
    if (m_icon) {
        m_icon->setIcon(QIcon(ReminderArt::bellWithCount(kTrayIconSize, m_due)));
        m_icon->setToolTip(toolTip());
    }
    if (m_due == 0 || m_announcedDate == today)
        return;
    m_announcedDate = today;
    QStringList lines;
    for (const ReminderLine &line : result.lines.mid(0, kNotifiedLines))
        lines.append(DueReminders::dateText(line.eventDate) + QStringLiteral("  ")
                     + DueReminders::singleLineText(line.text));
    if (m_due > kNotifiedLines)
        lines.append(tr("... and %1 more").arg(m_due - kNotifiedLines));
    announce(toolTip(), lines.join(QLatin1Char('\n')));
}

void ReminderTray::announce(const QString &summary, const QString &body)
{
    m_summary = summary;
    m_body = body;
    emit announced(summary, body);
    m_notifier->notify(summary, body);
}

// Without a notification service the tray's own balloon says it; without a
// tray either, the window at start is all there is.
void ReminderTray::showBalloon()
{
    if (m_icon && QSystemTrayIcon::supportsMessages())
        m_icon->showMessage(m_summary, m_body, QSystemTrayIcon::Information);
}
