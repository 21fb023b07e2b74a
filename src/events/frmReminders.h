#pragma once

#include "DayEntryIcons.h"

#include <QDialog>

class EditorHost;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// The reminders window: the events due on a chosen date, counting each
// event's days in advance. It rises from below the screen to its centre
// when it opens. Double-clicking a line opens the event in the editor
// (through the host, the main window, which the editor locks while open).
class frmReminders : public QDialog
{
    Q_OBJECT

public:
    // `host` may be null (no editor and no private entries can be opened then).
    frmReminders(Session &session, EditorHost *host, QWidget *parent = nullptr);

    // The window's load: the session's current date in the date box, the
    // window just below the screen, the slide-in started and one scan.
    // Returns the number of lines listed.
    int loadForm();
    // At start: loads and, when something is due, shows the window modally.
    // True when it was shown.
    bool showIfDue();
    // The "Reminders" command (and the tray): loads and shows modally. When
    // the window is open already it only comes to the front.
    void showReminders();

    int entryCount() const;
    bool isSliding() const;

signals:
    // The user showed or hid the private entries from this window; the
    // day lists have been refilled through the host already.
    void fmeoShownChanged(bool shown);

private:
    void createControls();
    void ReminderScan();
    void slideStep();
    void findClicked();
    void fmeoClicked(bool checked);
    void entryDoubleClicked(QTreeWidgetItem *item);
    QRect screenArea() const;

    Session &m_session;
    EditorHost *m_host;
    DayEntryIcons m_imlDayEntries;

    QLabel *m_label2 = nullptr;
    QDateEdit *m_dtpReminderDate = nullptr;
    QPushButton *m_cmdFind = nullptr;
    QCheckBox *m_chkFMEO = nullptr;
    QTreeWidget *m_lstEntries = nullptr;
    QTimer *m_timTimer = nullptr;
};
