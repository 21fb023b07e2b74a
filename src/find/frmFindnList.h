#pragma once

#include "ExportChecked.h"
#include "FindQuery.h"
#include "FoundEntriesModel.h"

#include <QDialog>
#include <functional>
#include <memory>

class DayEntryIcons;
class EditorHost;
class FindFolderTree;
class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeView;
class Session;

// The find-and-list window: the current user's events between two dates,
// narrowed by typed words and by templates ticked in the folder tree. Found
// events can be ticked and exported, or opened read-only in the editor.
// It never writes to the diary.
class frmFindnList : public QDialog
{
    Q_OBJECT

public:
    // `host` is the window that hosts the event editor (the month view):
    // the editor locks it while it shows an event. Without a host the
    // editor opens on its own.
    frmFindnList(Session &session, EditorHost *host, QWidget *parent = nullptr);
    ~frmFindnList() override;

    // Runs the search (the "OK" button).
    void cmdFind();
    // Exports the ticked rows ("xls", "txt", "doc", or "sync": an iCalendar
    // file another installation imports) or toggles the ticks ("toggle");
    // any other key does nothing.
    void toolbarClicked(const QString &key);
    // Opens the event of a list row read-only (not while the editor is open).
    void openLockedView(int row);

    FoundEntriesModel &entries() { return m_model; }
    FindFolderTree *folderTree() const { return m_tvTreeView; }

    // Seams for the platform: opening an exported file with the desktop's
    // program, opening the editor, and writing the synchronisation file
    // (a file dialog, then the iCalendar export of the given events).
    using FileOpener = ExportChecked::FileOpener;
    using EditorOpener = std::function<void(qint64 eventKey)>;
    using Synchroniser = std::function<void(const QList<qint64> &eventKeys)>;
    void setFileOpener(FileOpener opener) { m_export.setOpener(std::move(opener)); }
    void setEditorOpener(EditorOpener opener) { m_openEditor = std::move(opener); }
    void setSynchroniser(Synchroniser synchronise) { m_synchronise = std::move(synchronise); }

private:
    void createControls();
    void loadForm();
    FindRequest readRequest(bool *ok);
    bool confirmListAll(const FindRequest &request);
    void reportReadFailure();
    void updateExportButtons(int checkedCount);

    Session &m_session;
    EditorHost *m_host = nullptr;
    FoundEntriesModel m_model;
    ExportChecked m_export;
    EditorOpener m_openEditor;
    Synchroniser m_synchronise;
    std::unique_ptr<DayEntryIcons> m_icons;

    QLabel *m_label1 = nullptr;
    QLineEdit *m_txtSearchWords = nullptr;
    QRadioButton *m_optWordSel[2] = {};
    QLabel *m_label3 = nullptr;
    FindFolderTree *m_tvTreeView = nullptr;
    QRadioButton *m_optSearchSel[2] = {};
    QLabel *m_label2 = nullptr;
    QDateEdit *m_dtpAfter = nullptr;
    QLabel *m_label5 = nullptr;
    QDateEdit *m_dtpBefore = nullptr;
    QPushButton *m_cmdFind = nullptr;
    QToolBar *m_toolbar1 = nullptr;
    QList<QAction *> m_exportActions;
    QTreeView *m_lstEntries = nullptr;
    QLabel *m_lblEntryCount = nullptr;
};
