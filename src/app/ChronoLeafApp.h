#pragma once

#include "AlertPresenter.h"
#include "CurrentUser.h"
#include "Database.h"
#include "DiaryInstaller.h"
#include "PromptService.h"
#include "ReminderTray.h"
#include "Session.h"
#include "frmAlerts.h"
#include "frmLogin.h"
#include "frmMonthView.h"
#include "frmReminders.h"
#include "frmUser.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class SettingsStore;

// The program: start-up in its fixed order and the one way out.
class ChronoLeafApp : public QObject
{
    Q_OBJECT

public:
    explicit ChronoLeafApp(SettingsStore &settings, QObject *parent = nullptr);
    ~ChronoLeafApp() override;

    // Shows the login window, opens the diary, prepares the login. Returns
    // false when the program has already ended (the diary could not be
    // opened); the caller then must not enter the event loop.
    bool Main();
    // Releases every window and the diary, then ends the event loop.
    void ExitProgram();

    // Closes the editor (asking about its changes as closing it always
    // does) and every other window of the user, hides private entries and
    // shows the login window again; the program keeps running. False when
    // the user chose to stay in the editor.
    bool SwitchUser();
    // Brings the window the user works in to the front (a second start of
    // the program asks for this).
    void bringToFront();
    // Writes or removes the entry that starts ChronoLeaf at login; a failure
    // is reported. Returns whether the entry is on now (the menu's tick).
    bool applyAutostart(bool enabled);

    bool hasExited() const { return m_exited; }
    Session &session() { return m_session; }
    frmLogin *loginWindow() const { return m_login; }
    frmMonthView *monthView() const { return m_monthView; }

    // A backup into Backups/ when the newest is a day old (checked hourly
    // while the program runs) and at every clean exit.
    void backUpIfDue();

private:
    void showLoginWindow();
    void prepareLogin();
    bool OpenDiaryDatabase();
    bool offerRestore(DiaryProblem problem);
    void writeAutomaticBackup();
    void openMonthView();
    void openAccountWindow(const QString &mode, bool modal);
    void openReminderWindows();
    void openFindWindow();

    SettingsStore &m_settings;
    Database m_db;
    CurrentUser m_user;
    PromptService m_prompts;
    AlertPresenter m_presenter;
    Session m_session;
    QPointer<frmLogin> m_login;
    QPointer<frmMonthView> m_monthView;
    QPointer<frmUser> m_accountWindow;
    QPointer<frmReminders> m_reminders;
    QPointer<frmAlerts> m_alerts;
    QPointer<ReminderTray> m_tray;
    QTimer m_backupTimer;
    bool m_diaryInService = false;
    bool m_exited = false;
};
