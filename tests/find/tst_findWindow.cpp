// The find-and-list window driven through its named controls.

#include "Controls.h"
#include "FakeEditorHost.h"
#include "FindFolderTree.h"
#include "FoundEvents.h"
#include "OpenEditor.h"
#include "TestDiary.h"
#include "frmEventsTemplates.h"
#include "frmFindnList.h"
#include "../monthview/TreeRows.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include <memory>

// FindWindowTest drives frmFindnList through the object names of its child controls. The diary and
// its seeded rows live for the whole run. init rebuilds the host and window for each test and
// resets the answer log, the answer, the two session flags and the opened-path list.
class FindWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsDocumentedTexts();
    void listsWithCount();
    void nothingAskedListsAll_data();
    void nothingAskedListsAll();
    void tooManyWordsStillLists();
    void tickedSubFolderTreeChoice();
    void privateFoldersFollowTheFlag();
    void exportButtonsFollowTheTicks();
    void exportOpensThroughTheDesktopSeam();
    void doubleClickOpensLockedView();

private:
    // Looks a child up by object name inside the current window through the free control helper.
    // It may only be used between init and cleanup, because m_window is empty outside that span.
    template<typename T>
    T *control(const QString &name) const
    {
        return ::control<T>(m_window.get(), name);
    }
    // Reads the KeyRole of column 0 for each row of the window's found-entries model, in model
    // order. The expected lists in these tests pair "X" with the event numbers written in
    // initTestCase, so "X3" is the Dentist event.
    QStringList listedKeys() const;
    // Matches on the action's data string, not its caption, and returns nullptr when no action
    // carries the key. Callers that dereference the result directly rely on the action existing.
    QAction *toolbarAction(const QString &key) const;

    std::unique_ptr<TestDiary> m_diary;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<frmFindnList> m_window;
    // Paths the window handed to the file-opener seam, recorded instead of opening a desktop
    // application. The list is cleared in init.
    QStringList m_opened;
};

// The English (United States) locale is set before any window exists, so month names in questions
// and dates in exports come out as the expected English text, for example "2007 January 10" and
// "15 Mar 2007".
void FindWindowTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_diary = std::make_unique<TestDiary>();
    m_diary->loginDefaultUser();
    m_diary->user.fullName = QStringLiteral("Ann O'Neil");
    // The session day is 20 May 2007. The window's date range defaults to 1 January to 20 May of
    // that year, so event 5 (1 June 2007) falls outside every default search.
    m_diary->session.currYear = 2007;
    m_diary->session.currMonth = 5;
    m_diary->session.currDay = 20;
    // Work (F100): Meetings (F101) with Review (T103), and Standup (T102).
    // Private (F104, FMEO) with Secret (T105).
    const QList<TreeRow> tree = {
        treeFolder(100, "Work", 0),        treeFolder(101, "Meetings", 100),
        treeTemplate(102, "Standup", 100), treeTemplate(103, "Review", 101),
        treeFolder(104, "Private", 0).forMyEyesOnly(), treeTemplate(105, "Secret", 104).forMyEyesOnly(),
    };
    // A failing QVERIFY here returns from initTestCase, which stops the whole run before any test
    // executes.
    for (const TreeRow &row : tree)
        QVERIFY(insertTreeRow(m_diary->db, row));
    // Each row gives a key, a yyyymmdd date and the event text, and some give further fields. The
    // last field links events 1 and 4 to template 102 and event 2 to template 103, which the
    // folder-tree test depends on. The tab in Dentist's extra field reappears as a space in the
    // export test.
    const QList<FoundEventRow> events = {
        {1, 20070110, "Standup monday", {}, {}, 102},
        {2, 20070212, "Review of plans", {}, {}, 103},
        {3, 20070315, "Dentist", "tab\there"},
        {4, 20070520, "Standup friday", {}, {}, 102},
        {5, 20070601, "Too late"},
    };
    for (const FoundEventRow &row : events)
        QVERIFY(writeFoundEvent(m_diary->db, row));
}

void FindWindowTest::init()
{
    m_diary->asked.clear();
    // Every question dialog gets "OK" unless a test overrides the answer after init.
    m_diary->answerAll(QStringLiteral("OK"));
    // The folder tree is built without private folders.
    m_diary->session.fmeoShown = false;
    // With editorOpen false, a double click may open the editor.
    m_diary->session.editorOpen = false;
    m_host = std::make_unique<FakeHost>(m_diary->session);
    m_window = std::make_unique<frmFindnList>(m_diary->session, m_host.get());
    m_opened.clear();
    // Exports hand their file to this recorder, which reports success and launches nothing, so a
    // test can assert the exact path.
    m_window->setFileOpener([this](const QString &path) {
        m_opened.append(path);
        return true;
    });
}

void FindWindowTest::cleanup()
{
    // The window is destroyed before the host it was constructed with, so the host outlives
    // everything the window does while being torn down.
    m_window.reset();
    m_host.reset();
}

QStringList FindWindowTest::listedKeys() const
{
    QStringList keys;
    const FoundEntriesModel &model = m_window->entries();
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.index(row, 0).data(FoundEntriesModel::KeyRole).toString());
    return keys;
}

QAction *FindWindowTest::toolbarAction(const QString &key) const
{
    for (QAction *action : control<QToolBar>(QStringLiteral("Toolbar1"))->actions()) {
        if (action->data().toString() == key)
            return action;
    }
    return nullptr;
}

// Texts are compared verbatim, including the trailing space in "Should have all words ".
void FindWindowTest::showsDocumentedTexts()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Find in ChronoLeaf of Ann O'Neil"));
    QCOMPARE(control<QLabel>("Label1")->text(), QStringLiteral("Words or Phrases in Events"));
    QCOMPARE(control<QLineEdit>("txtSearchWords")->toolTip(),
             QStringLiteral("Words or Phrases in Entries Separated with Comma"));
    QCOMPARE(control<QRadioButton>("optWordSel_0")->text(), QStringLiteral("Match any word above"));
    QCOMPARE(control<QRadioButton>("optWordSel_1")->text(), QStringLiteral("Should have all words "));
    QCOMPARE(control<QLabel>("Label3")->text(), QStringLiteral("Entry Created with Template"));
    QCOMPARE(control<QRadioButton>("optSearchSel_2")->text(), QStringLiteral("Should have words above"));
    QCOMPARE(control<QRadioButton>("optSearchSel_3")->text(), QStringLiteral("Additional to words above"));
    QCOMPARE(control<QLabel>("Label2")->text(), QStringLiteral("Events After Date"));
    QCOMPARE(control<QLabel>("Label5")->text(), QStringLiteral("Events Before Date"));
    QCOMPARE(control<QPushButton>("cmdFind")->text(), QStringLiteral("OK"));
    QCOMPARE(control<QDateEdit>("dtpAfter")->date(), QDate(2007, 1, 1));
    QCOMPARE(control<QDateEdit>("dtpBefore")->date(), QDate(2007, 5, 20));

    QStringList columns;
    const QAbstractItemModel *model = control<QTreeView>("lstEntries")->model();
    for (int column = 0; column < model->columnCount(); ++column)
        columns.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(columns, (QStringList{"Date", "Event", "Value 1", "Value 2", "Attached File"}));

    const QList<QPair<QString, QString>> buttons = {{"xls", "Export to Excel"},
                                                    {"txt", "Export to Text File"},
                                                    {"doc", "Export to Word"},
                                                    {"toggle", "Toggle Selection"}};
    for (const auto &[key, toolTip] : buttons) {
        QVERIFY2(toolbarAction(key), qPrintable(key));
        QCOMPARE(toolbarAction(key)->toolTip(), toolTip);
    }
    // The sync action is only required to exist; its tooltip is not fixed here.
    QVERIFY(toolbarAction("sync"));
}

// With the default "any word" option, the comma-separated words match events 1 and 4 ("Standup …")
// and event 3 ("Dentist"), regardless of letter case. Because words were given, no question is
// asked.
void FindWindowTest::listsWithCount()
{
    control<QLineEdit>("txtSearchWords")->setText(QStringLiteral("standup, dentist"));
    QTest::mouseClick(control<QPushButton>("cmdFind"), Qt::LeftButton);
    QVERIFY(m_diary->asked.isEmpty());
    QCOMPARE(listedKeys(), (QStringList{"X1", "X3", "X4"}));
    QCOMPARE(control<QLabel>("lblEntryCount")->text(), QStringLiteral("3 Entries Found"));

    // With "all words", "standup friday" counts as two words. Only event 4 contains both, and the
    // label still reads "Entries" for one result.
    control<QRadioButton>("optWordSel_1")->setChecked(true);
    control<QLineEdit>("txtSearchWords")->setText(QStringLiteral("standup friday"));
    m_window->cmdFind();
    QCOMPARE(listedKeys(), QStringList{"X4"});
    QCOMPARE(control<QLabel>("lblEntryCount")->text(), QStringLiteral("1 Entries Found"));
}

// The answer given to question 1064 decides the outcome. OK lists events 1 to 4: event 1 sits
// exactly on the 10 January bound, and event 5 lies after 20 May. Cancel lists nothing.
void FindWindowTest::nothingAskedListsAll_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("OK") << "OK" << QStringList{"X1", "X2", "X3", "X4"};
    QTest::newRow("Cancel") << "Cancel" << QStringList{};
}

// With no words and no ticked template, the window asks for confirmation before listing everything
// between the two dates, and the question spells out both dates.
void FindWindowTest::nothingAskedListsAll()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, keys);
    m_diary->answerAll(answer);
    control<QDateEdit>("dtpAfter")->setDate(QDate(2007, 1, 10));
    m_window->cmdFind();
    QCOMPARE(m_diary->askedNumbers(), QList<int>{1064});
    QCOMPARE(m_diary->asked.first().text,
             QStringLiteral("This will list all events entered between \n2007 January 10\n and \n2007 May 20"));
    QCOMPARE(listedKeys(), keys);
}

// Eleven space-separated words trigger warning 0, and only the first ten are used. "dentist" is
// dropped, none of aa to jj matches any event, so the list is empty and the count reads 0.
void FindWindowTest::tooManyWordsStillLists()
{
    control<QLineEdit>("txtSearchWords")->setText(QStringLiteral("aa bb cc dd ee ff gg hh ii jj dentist"));
    m_window->cmdFind();
    QCOMPARE(m_diary->askedNumbers(), QList<int>{0});
    QCOMPARE(m_diary->asked.first().text,
             QStringLiteral("Too many words!,\nOnly the first 10 words selected for query!"));
    // "dentist" was the eleventh word: the query ran on the first ten.
    QVERIFY(listedKeys().isEmpty());
    QCOMPARE(control<QLabel>("lblEntryCount")->text(), QStringLiteral("0 Entries Found"));
}

void FindWindowTest::tickedSubFolderTreeChoice()
{
    FindFolderTree *tree = m_window->folderTree();
    QTreeWidgetItem *work = tree->findNode("F100");
    QVERIFY(work);
    // Ticking a folder loads its children ticked; the walk takes the
    // templates of sub-folders not loaded yet.
    work->setCheckState(0, Qt::Checked);
    QCOMPARE(work->childCount(), 2);
    QCOMPARE(tree->findNode("F101")->checkState(0), Qt::Checked);
    m_window->cmdFind();
    // F100's ticked children are template 102 and folder 101. Folder 101's template 103 is
    // collected as well, which lists events 1 and 4 (102) and event 2 (103) in date order.
    QCOMPARE(listedKeys(), (QStringList{"X1", "X2", "X4"}));

    // Unticking the sub-folder unticks its parent and keeps its templates
    // out.
    tree->findNode("F101")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(work->checkState(0), Qt::Unchecked);
    m_window->cmdFind();
    // With F101 and its parent unticked, only template 102 remains ticked, so events 1 and 4 are
    // listed.
    QCOMPARE(listedKeys(), (QStringList{"X1", "X4"}));

    // With words: both must hold, or either.
    control<QLineEdit>("txtSearchWords")->setText(QStringLiteral("dentist, monday"));
    // In the default "should have words above" mode, a row needs a ticked template and a word.
    // Event 1 ("Standup monday") qualifies; Dentist has no template.
    m_window->cmdFind();
    QCOMPARE(listedKeys(), QStringList{"X1"});
    control<QRadioButton>("optSearchSel_3")->setChecked(true);
    m_window->cmdFind();
    // In "additional" mode, the template matches (events 1 and 4) and the word match (event 3) are
    // merged in date order.
    QCOMPARE(listedKeys(), (QStringList{"X1", "X3", "X4"}));
    QVERIFY(m_diary->asked.isEmpty());
}

void FindWindowTest::privateFoldersFollowTheFlag()
{
    // The flag is read when the window is built. The window from init had fmeoShown false, so the
    // private folder F104 is absent.
    QVERIFY(!m_window->folderTree()->findNode("F104"));
    m_diary->session.fmeoShown = true;
    // A second window is constructed after the flag is set. It is a local and is destroyed when
    // the test returns, before cleanup runs.
    frmFindnList shown(m_diary->session, m_host.get());
    QVERIFY(shown.folderTree()->findNode("F100"));
    QVERIFY(shown.folderTree()->findNode("F104"));
}

void FindWindowTest::exportButtonsFollowTheTicks()
{
    // With no words, question 1064 is answered OK, so the default range lists events 1 to 4 as
    // four rows, none ticked.
    m_window->cmdFind();
    FoundEntriesModel &model = m_window->entries();
    QCOMPARE(model.rowCount(), 4);
    const QStringList exports = {"xls", "txt", "doc", "sync"};
    for (const QString &key : exports)
        QVERIFY(!toolbarAction(key)->isEnabled());
    QVERIFY(toolbarAction("toggle")->isEnabled());

    // Ticking any single row enables every export action and sync; toggle is enabled even with
    // nothing ticked.
    QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    for (const QString &key : exports)
        QVERIFY(toolbarAction(key)->isEnabled());
    // Toggle inverts each row's tick: one ticked row (row 2) becomes the other three, and a second
    // toggle returns to just row 2.
    toolbarAction("toggle")->trigger();
    QCOMPARE(model.checkedCount(), 3);
    QVERIFY(!model.isChecked(2));
    toolbarAction("toggle")->trigger();
    QCOMPARE(model.checkedCount(), 1);
    model.setChecked(2, false);
    for (const QString &key : exports)
        QVERIFY(!toolbarAction(key)->isEnabled());
    // A new search starts with nothing ticked.
    model.setChecked(0, true);
    m_window->cmdFind();
    QCOMPARE(model.checkedCount(), 0);
    QVERIFY(!toolbarAction("xls")->isEnabled());
}

void FindWindowTest::exportOpensThroughTheDesktopSeam()
{
    m_window->cmdFind();
    // Row 2 of the date-ordered list is event 3, Dentist on 15 March.
    m_window->entries().setChecked(2, true);
    toolbarAction("xls")->trigger();
    // The workbook is written as Book1.xls directly under the session's appFolder, and that path
    // is the one handed to the opener.
    const QString path = m_diary->session.appFolder + QStringLiteral("Book1.xls");
    QCOMPARE(m_opened, QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The second line is the ticked row. The tab inside the value became a space, the two empty
    // columns give empty fields, and the line ends in \r because only '\n' was split on.
    QCOMPARE(lines.at(1), QByteArray("15 Mar 2007\tDentist\ttab here\t\t\r"));

    // The synchronisation file holds the ticked events, through the seam
    // that stands for the file dialog and the iCalendar export.
    QList<qint64> synchronised;
    // The synchroniser seam receives the event keys of the ticked rows. The expected key is read
    // back from the model's row 2 rather than written out.
    m_window->setSynchroniser([&synchronised](const QList<qint64> &keys) { synchronised = keys; });
    toolbarAction("sync")->trigger();
    QCOMPARE(synchronised, QList<qint64>{m_window->entries().entries().at(2).eventKey});
    // Sync does not go through the file opener, so only the earlier workbook path is recorded.
    QCOMPARE(m_opened.size(), 1);
}

void FindWindowTest::doubleClickOpensLockedView()
{
    m_window->cmdFind();
    EditorMode mode = EditorMode::EditEvent;
    qint64 shownKey = 0;
    bool memoReadOnly = false;
    // The assertions after the emit depend on this lambda having run. The double-click handler
    // must therefore process events while the editor is up, and this zero-delay timer inspects the
    // editor and presses its OK button from inside that wait.
    QTimer::singleShot(0, this, [&] {
        frmEventsTemplates *editor = FindEditor();
        QVERIFY(editor);
        mode = editor->model().mode();
        shownKey = editor->model().rowKey();
        memoReadOnly = editor->findChild<QPlainTextEdit *>("txtMemo")->isReadOnly();
        editor->findChild<QPushButton *>("cmdOK")->click();
    });
    QTreeView *list = control<QTreeView>("lstEntries");
    // Row 1 is the second listed event, key 2 ("Review of plans"). The column does not matter for
    // which row opens.
    const QModelIndex second = list->model()->index(1, 1);
    emit list->doubleClicked(second);
    QCOMPARE(mode, EditorMode::LockedView);
    QCOMPARE(shownKey, qint64(2));
    QVERIFY(memoReadOnly);
    // The host is locked while the editor is shown and released after OK, and the session's
    // editorOpen flag is cleared again.
    QCOMPARE(m_host->lockCalls, (QList<bool>{true, false}));
    QVERIFY(!m_diary->session.editorOpen);

    // Not while the editor is open elsewhere.
    int opened = 0;
    m_window->setEditorOpener([&opened](qint64) { ++opened; });
    m_diary->session.editorOpen = true;
    // When another editor is marked open, openLockedView returns without calling the opener seam.
    m_window->openLockedView(0);
    QCOMPARE(opened, 0);
}

QTEST_MAIN(FindWindowTest)
#include "tst_findWindow.moc"
