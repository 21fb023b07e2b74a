#pragma once

#include "DayEntryIcons.h"
#include "EventEditorModel.h"

#include <QDialog>
#include <QPointer>
#include <QTime>
#include <functional>

class EditorHost;
class ElidedLabel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;
class Session;

// The event and template editor: one event (or template) with its
// description, two values, status icon, private mark, attached file and
// reminder. Opened only through OpenEditor; it writes through
// EventEditorModel and tells its host to refresh.
class frmEventsTemplates : public QDialog
{
    Q_OBJECT

public:
    frmEventsTemplates(Session &session, EditorHost *host, QWidget *parent = nullptr);
    ~frmEventsTemplates() override;

    void setEditorMode(EditorMode mode);
    EditorMode editorMode() const { return m_model.mode(); }
    void setOpener(EditorOpener opener) { m_opener = opener; }
    EditorOpener opener() const { return m_opener; }

    // Loads the window for its mode from the session's current values.
    void refreshForm();
    // The same as pressing OK.
    void cmdOK_Click();
    // Saves what changed; false only when writing failed (reported).
    bool saveEntry();
    // Prompt 2 when something changed: false when the user goes back to
    // the window or the save failed.
    bool settleChanges();
    bool isChanged() const;

    // The rule of the repeat choice now shown, in its stored text forms.
    QString buildRemindCriteria() const;
    static QString ruleColumnNames();
    QString ruleColumnValues() const;
    QString ruleAssignments() const;

    // What the controls hold now.
    EventValues currentValues() const;
    const EventEditorModel &model() const { return m_model; }
    int statusIcon() const { return m_statusIcon; }
    QString fmeoFlag() const { return m_fmeoFlag; }
    QString filePath() const { return m_filePath; }

    // Sets the editor-open flag on the host; the flag is cleared again
    // whenever the window closes.
    void lockHost();
    bool isClosing() const { return m_closing; }

    // Seams for the platform: choosing a file, opening one with its program
    // and the clock that stamps copies in the Repository folder.
    using FileChooser = std::function<QString(QWidget *parent)>;
    using FileOpener = std::function<bool(const QString &path)>;
    using Clock = std::function<QTime()>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setFileOpener(FileOpener opener) { m_openFile = std::move(opener); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QToolButton *addToolButton(QToolBar *bar, const QString &key, const QString &toolTip, const QIcon &icon,
                               const QString &text = {});

    void fillControls(const EventValues &values);
    void pressStatusButton(int icon);
    void updateReminderControls();
    void updateFileButtons();
    void updateActionButtons();
    void selectNewEventText();
    void applyModeLook();

    void refreshOpener();
    void closeWindow();
    void releaseHost();
    void escape();
    void ctrlEnter();

    void newClicked();
    void deleteClicked();
    void editCommand(const char *slot);
    void titleCut();
    void statusClicked(int index);

    void browseClicked();
    void openClicked();
    void removeClicked();
    void rememberCopy(const QString &path);
    // Removes the Repository copies this window knows of that no row names
    // any more, keeping `keep` (the file the window still shows).
    void removeUnusedCopies(const QString &keep = {});

    void remindDayEdited();
    void stepRemindDays(int step);

    Session &m_session;
    EditorHost *m_host;
    QPointer<QObject> m_hostObject;
    bool m_hostIsObject = false;
    EventEditorModel m_model;
    DayEntryIcons m_icons;
    EditorOpener m_opener = EditorOpener::MonthView;

    int m_statusIcon = EventValues::kDefaultIcon;
    QString m_fmeoFlag = QStringLiteral("N");
    QString m_filePath;
    // Repository copies this window made or loaded: each is removed once no
    // event or template names it (after a save, and when the window closes).
    QStringList m_repositoryCopies;

    bool m_closing = false;
    bool m_released = true;
    QPoint m_dragStart;

    FileChooser m_chooseFile;
    FileOpener m_openFile;
    Clock m_clock;

    QLabel *m_lblDateCaption = nullptr;
    QPlainTextEdit *m_txtMemo = nullptr;
    QLineEdit *m_txtValue1 = nullptr;
    QLineEdit *m_txtValue2 = nullptr;
    QToolBar *m_tbrEventToolbar = nullptr;
    QToolButton *m_btnNew = nullptr;
    QToolButton *m_btnSave = nullptr;
    QToolButton *m_btnDelete = nullptr;
    QButtonGroup *m_statusGroup = nullptr;
    QCheckBox *m_chkRemindMe = nullptr;
    QLabel *m_imgBell = nullptr;
    QWidget *m_reminderRow = nullptr;
    QLineEdit *m_txtRemindDay = nullptr;
    QWidget *m_updRemindDays = nullptr;
    QLabel *m_lblDaysinadvance = nullptr;
    QComboBox *m_cboRemindRepeat = nullptr;
    QToolBar *m_tbrFile = nullptr;
    QToolButton *m_btnBrowse = nullptr;
    QToolButton *m_btnOpen = nullptr;
    QToolButton *m_btnRemove = nullptr;
    ElidedLabel *m_lblFileName = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdEscape = nullptr;
};
