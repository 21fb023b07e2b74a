#include "ChronoLeafApp.h"

#include "AppPaths.h"
#include "AutostartEntry.h"
#include "DayHighlightsInstaller.h"
#include "DiaryBackup.h"
#include "DiaryInstaller.h"
#include "DiaryStartup.h"
#include "Messages.h"
#include "OpenEditor.h"
#include "SettingsStore.h"
#include "SingleInstance.h"
#include "StarterPictures.h"
#include "frmEventsTemplates.h"
#include "frmFindnList.h"
#include "frmLogin.h"
#include "frmUser.h"
#include "frmMonthView.h"

#include <QApplication>
#include <QDate>
#include <QLocale>

ChronoLeafApp::ChronoLeafApp(SettingsStore &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_prompts(settings, m_user)
    , m_presenter(m_prompts)
    , m_session(m_db, settings, m_prompts, m_user)
{
    m_prompts.setPresenter(&m_presenter);
    m_backupTimer.setInterval(60 * 60 * 1000);
    connect(&m_backupTimer, &QTimer::timeout, this, &ChronoLeafApp::backUpIfDue);
}

ChronoLeafApp::~ChronoLeafApp()
{
    delete m_accountWindow.data();
    delete m_monthView.data();
    delete m_login.data();
}

bool ChronoLeafApp::Main()
{
    showLoginWindow();

    if (!OpenDiaryDatabase())
        return false;

    prepareLogin();

    // The date is fixed only after the first-run question has been answered.
    const QDate today = QDate::currentDate();
    m_session.currYear = today.year();
    m_session.currMonth = today.month();
    m_session.currDay = today.day();
    m_session.fmeoShown = false;
    m_settings.setAppPath(m_session.appFolder);
    m_settings.sync();
    return true;
}

void ChronoLeafApp::showLoginWindow()
{
    m_login = new frmLogin(m_session);
    connect(m_login, &frmLogin::loggedIn, this, &ChronoLeafApp::openMonthView);
    connect(m_login, &frmLogin::exitRequested, this, &ChronoLeafApp::ExitProgram);
    connect(m_login, &frmLogin::accountWindowRequested, this,
            [this](const QString &mode) { openAccountWindow(mode, false); });
    m_login->show();
}

void ChronoLeafApp::prepareLogin()
{
    PrepareLogin(m_session, *m_login, QStringLiteral("APP"),
                 [this] { openAccountWindow(QStringLiteral("FIRSTRUN"), true); });
}

bool ChronoLeafApp::OpenDiaryDatabase()
{
    m_session.appFolder = ApplicationFolder();
    m_session.databasePath = DatabasePath(m_session.appFolder);
    // Only a folder that does not exist yet (or is empty) is installed; an
    // existing one whose diary cannot be opened is never rebuilt over.
    const DiaryStartupResult result = OpenOrInstallDiary(m_db, m_settings, m_session.appFolder,
                                                         QDateTime::currentDateTime(), &StarterPictures::write);
    if (!result.ok) {
        ReportDiaryProblem(m_session.appFolder, result);
        // A diary from a newer program is not damaged: say so, not message 17.
        if (result.problem == DiaryProblem::NewerVersion) {
            m_session.ShowPrompt(Prompt{.number = Msg::DiaryTooNew, .hideStopBox = true});
            ExitProgram();
            return false;
        }
        m_session.ShowPrompt(Prompt{.number = Msg::DiaryOpenFailed, .hideStopBox = true});
        if (!offerRestore(result.problem)) {
            ExitProgram();
            return false;
        }
    }
    m_diaryInService = true;
    m_backupTimer.start();
    return true;
}

bool ChronoLeafApp::offerRestore(DiaryProblem problem)
{
    const QString cause = DiaryInstaller::describe(problem);
    // Another copy holding the diary, a folder that cannot be written or a
    // diary from a newer version are not mended by a restore.
    const bool restorable = problem == DiaryProblem::Damaged || problem == DiaryProblem::WrongKey
        || problem == DiaryProblem::Missing;
    const BackupInfo backup = restorable ? DiaryBackup::newestSound(m_session.appFolder, m_settings.databaseKey())
                                         : BackupInfo{};
    if (backup.path.isEmpty()) {
        m_session.ShowPrompt(Prompt{.number = Msg::DiaryOpenCause,
                                    .text = MessageText(Msg::DiaryOpenCause).arg(cause),
                                    .hideStopBox = true});
        return false;
    }
    const PromptAnswer answer = m_session.ShowPrompt(
        Prompt{.number = Msg::RestoreOffer,
               .buttons = PromptButtons::OkNo,
               .text = MessageText(Msg::RestoreOffer)
                           .arg(cause, QLocale().toString(backup.taken, QLocale::ShortFormat))
                           .arg(backup.eventCount),
               .hideStopBox = true});
    if (answer != PromptAnswer::Ok)
        return false;
    QString error;
    if (RestoreDiary(m_db, m_settings, m_session.appFolder, backup.path, QDateTime::currentDateTime(), &error)) {
        const DiaryStartupResult reopened = OpenOrInstallDiary(m_db, m_settings, m_session.appFolder);
        if (reopened.ok)
            return true;
        ReportDiaryProblem(m_session.appFolder, reopened);
        error = DiaryInstaller::describe(reopened.problem);
    }
    m_session.ShowPrompt(Prompt{.number = Msg::RestoreFailed,
                                .text = MessageText(Msg::RestoreFailed).arg(error),
                                .hideStopBox = true});
    return false;
}

void ChronoLeafApp::backUpIfDue()
{
    if (m_diaryInService && DiaryBackup::isDue(m_session.appFolder, QDateTime::currentDateTime()))
        writeAutomaticBackup();
}

void ChronoLeafApp::writeAutomaticBackup()
{
    if (!m_db.isOpen() || m_db.inTransaction())
        return;
    QString error;
    if (DiaryBackup::writeAutomatic(m_db, m_session.appFolder, m_settings.databaseKey(),
                                    QDateTime::currentDateTime(), &error)
            .isEmpty()) {
        // Logged only: an exit or the hourly check is not held up by a prompt.
        qCWarning(lcDb).noquote() << "automatic backup failed:" << error;
    }
}

void ChronoLeafApp::openMonthView()
{
    m_settings.sync();
    m_monthView = new frmMonthView(m_session);
    connect(m_monthView, &frmMonthView::closed, this, &ChronoLeafApp::ExitProgram);
    connect(m_monthView, &frmMonthView::accountWindowRequested, this,
            [this](const QString &mode) { openAccountWindow(mode, false); });
    m_monthView->setFmeoVerifier([this] { return VerifyFmeo(m_session, m_monthView); });
    connect(m_monthView, &frmMonthView::findRequested, this, &ChronoLeafApp::openFindWindow);
    connect(m_monthView, &frmMonthView::switchUserRequested, this, &ChronoLeafApp::SwitchUser);
    connect(m_monthView, &frmMonthView::autostartToggled, this,
            [this](bool on) { m_monthView->setAutostartChecked(applyAutostart(on)); });
    m_monthView->setAutostartChecked(AutostartEntry::isEnabled());
    InstallDayHighlights(m_session, *m_monthView);
    openReminderWindows();
    if (m_login) {
        m_login->hide();
        m_login->deleteLater();
    }
    m_monthView->showAndStart();
}

// The reminders window (at start when something is due, from the month
// view's "Reminders" and from the tray), the stopped-alerts list and the
// tray icon with its daily notification.
void ChronoLeafApp::openReminderWindows()
{
    m_reminders = new frmReminders(m_session, m_monthView, m_monthView);
    connect(m_monthView, &frmMonthView::startupRemindersRequested, m_reminders, &frmReminders::showIfDue);
    connect(m_monthView, &frmMonthView::remindersRequested, m_reminders, &frmReminders::showReminders);
    connect(m_reminders, &frmReminders::fmeoShownChanged, m_monthView, &frmMonthView::setFmeoShown);
    m_alerts = new frmAlerts(m_session, m_monthView);
    connect(m_monthView, &frmMonthView::alertsListRequested, m_alerts, &frmAlerts::showAlerts);
    m_tray = new ReminderTray(m_session, this);
    connect(m_tray, &ReminderTray::remindersRequested, m_reminders, &frmReminders::showReminders);
    m_tray->start();
}

// The find window is modal over the month view, which hosts the editor
// it opens events in.
void ChronoLeafApp::openFindWindow()
{
    if (!m_monthView)
        return;
    frmFindnList find(m_session, m_monthView, m_monthView);
    find.exec();
}

void ChronoLeafApp::openAccountWindow(const QString &mode, bool modal)
{
    // One account window at a time: a second request re-prepares it.
    if (!m_accountWindow) {
        m_accountWindow = new frmUser(m_session);
        m_accountWindow->setAttribute(Qt::WA_DeleteOnClose);
        if (m_login)
            connect(m_accountWindow, &frmUser::userCreated, m_login, &frmLogin::showCreatedUser);
    }
    m_accountWindow->refreshForm(mode);
    if (modal) {
        m_accountWindow->exec();
    } else {
        m_accountWindow->show();
        m_accountWindow->raise();
        m_accountWindow->activateWindow();
    }
}

void ChronoLeafApp::ExitProgram()
{
    if (m_exited)
        return;
    m_exited = true;
    m_presenter.closeAll();
    delete m_tray.data();
    // The request may come from inside one of these windows' own handlers:
    // hide them now and let the event loop (or the destructor) delete them.
    const QList<QWidget *> windows{m_accountWindow.data(), m_monthView.data(), m_login.data()};
    for (QWidget *window : windows) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    m_backupTimer.stop();
    // A clean exit leaves a snapshot behind; a failed start has none to take.
    if (m_diaryInService)
        writeAutomaticBackup();
    m_diaryInService = false;
    m_db.close();
    m_settings.sync();
    QCoreApplication::exit(0);
}

bool ChronoLeafApp::SwitchUser()
{
    if (m_exited || !m_monthView)
        return false;
    // The editor asks about unsaved changes exactly as closing it does;
    // going back to it keeps the user logged in.
    if (frmEventsTemplates *editor = FindEditor()) {
        editor->reject();
        if (FindEditor())
            return false;
    }
    m_presenter.closeAll();
    delete m_tray.data();
    // The request comes from inside the month view's own menu: hide its
    // windows now, delete them once the event loop is back (its children,
    // such as the reminders and the scheme editor, go with it).
    disconnect(m_monthView, nullptr, this, nullptr);
    const QList<QWidget *> windows{m_accountWindow.data(), m_monthView.data()};
    for (QWidget *window : windows) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    // Whatever else the user had open is closed too.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow() && !window->inherits("QMenu"))
            window->close();
    }

    m_session.fmeoShown = false;
    m_session.editorOpen = false;
    m_session.currEventKey = 0;
    m_session.currTemplateKey = 0;
    m_session.selectedCell = 0;
    m_session.selectedPosition = 0;
    m_user = CurrentUser{};
    m_settings.sync();
    qCInfo(lcApp) << "user logged out; back to the login window";

    showLoginWindow();
    prepareLogin();
    return true;
}

void ChronoLeafApp::bringToFront()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = m_monthView ? static_cast<QWidget *>(m_monthView.data()) : m_login.data();
    if (!window || m_exited)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    qCInfo(lcApp) << "brought" << window->objectName() << "to the front";
}

bool ChronoLeafApp::applyAutostart(bool enabled)
{
    QString error;
    if (!AutostartEntry::setEnabled(enabled, QCoreApplication::applicationFilePath(), &error))
        m_session.ShowPrompt(Prompt{.number = Msg::AutostartChangeFailed,
                                    .text = MessageText(Msg::AutostartChangeFailed).arg(error),
                                    .hideStopBox = true});
    return AutostartEntry::isEnabled();
}
