/*
 * Drives the template tree view inside a live widget host backed by a test diary database. It
 * checks how the tree loads levels lazily, hides private folders, guards the sample subtree, names
 * and renames nodes in place, deletes folders and templates, opens the event editor and copies
 * template text. Each test builds a TreeDesk, which writes extra tree rows before the host and its
 * tree exist and then fills the tree once. Nodes are reached by keys such as F1, Q2, T5 or F11
 * (the folder stored with key 11), and menu entries by object name. Prompts raised by the code end
 * up in diary.asked, where tests compare their numbers, and answerAll sets the reply each prompt
 * gets.
 */
#include "EditorHost.h"
#include "OpenEditor.h"
#include "TemplateTreeView.h"
#include "TestDiary.h"
#include "TreeRows.h"
#include "frmEventsTemplates.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Stands in for the month view: opens the editor as it does when the tree
// asks for an event from a template or for a template's details.
class TreeHost : public QWidget, public EditorHost
{
public:
    // The tree is a child of this host and is sized so that its rows have on-screen rectangles for
    // the mouse helpers. A create-event request is handled as the month view handles it: the
    // session's selected cell becomes the current day at position 1, and only then does OpenEditor
    // run in from-template mode.
    explicit TreeHost(Session &session)
        : session(session)
        , tree(new TemplateTreeView(session, this))
    {
        tree->resize(300, 400);
        connect(tree, &TemplateTreeView::createEventRequested, this, [this] {
            this->session.selectedCell = this->session.currDay;
            this->session.selectedPosition = 1;
            OpenEditor(this->session, this, EditorOpener::MonthView, EditorMode::NewEventFromTemplate, false);
        });
    }
    // Removes any editor still open, so that a later test calling FindEditor cannot find one left
    // over from an earlier test or data row.
    ~TreeHost() override
    {
        if (frmEventsTemplates *editor = FindEditor())
            delete editor;
    }

    // These are the editor's callbacks into its host. Only the open flag reaches the session; the
    // rest return fixed answers and reload nothing.
    void setEditorOpen(bool open) override { session.editorOpen = open; }
    bool refreshCurrDay() override { return true; }
    void fillDayEntries() override {}
    bool verifyFmeo() override { return false; }

    // Refers to the diary's session, so the host must be destroyed before the diary. TreeDesk
    // declares its members in that order.
    Session &session;
    TemplateTreeView *tree;
};

// The built-in user on 5 March 2007, the starter tree and `rows`, and the
// tree filled in a shown host.
struct TreeDesk
{
    // Rows are written before the host is built, so the single fillTemplateTree call already sees
    // them. A failed insert stops the whole run with the database's error text. The host is shown
    // because isVisible checks on caption editors are false inside a hidden window.
    explicit TreeDesk(std::initializer_list<TreeRow> rows = {})
    {
        diary.loginDefaultUserOn(2007, 3, 5);
        for (const TreeRow &row : rows) {
            if (!insertTreeRow(diary.db, row))
                qFatal("cannot write the tree rows: %s", qPrintable(diary.db.lastError()));
        }
        host = std::make_unique<TreeHost>(diary.session);
        host->show();
        tree = host->tree;
        tree->fillTemplateTree();
    }

    // Declared before host. Members are destroyed in reverse order, so the host and any editor go
    // before the session and database they use.
    TestDiary diary;
    std::unique_ptr<TreeHost> host;
    TemplateTreeView *tree = nullptr;
};

// Column-0 captions of the direct children, in tree order; a level that has not been loaded yields
// an empty list.
QStringList captionsUnder(QTreeWidgetItem *node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out.append(node->child(i)->text(0));
    return out;
}

// Top-level captions, read through the invisible root item.
QStringList rootCaptions(QTreeWidget *tree)
{
    return captionsUnder(tree->invisibleRootItem());
}

// Scrolls first so that the item's visual rectangle lies inside the viewport; a click at the
// centre of an off-screen rectangle would miss the item.
void click(TemplateTreeView *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Looks up the menu entry by object name; a name that is not found gives null.
QAction *entry(TemplateTreeView *tree, const char *name)
{
    return tree->templateMenu()->findChild<QAction *>(QString::fromLatin1(name));
}

// The open caption editor (closed ones linger until deleted later).
QLineEdit *captionEditor(TemplateTreeView *tree)
{
    for (QLineEdit *edit : tree->viewport()->findChildren<QLineEdit *>()) {
        if (edit->isVisible())
            return edit;
    }
    return nullptr;
}

// Types `text` into the open caption editor and presses Enter.
void typeCaption(TemplateTreeView *tree, const QString &text)
{
    QVERIFY(tree->isEditingCaption());
    QLineEdit *edit = captionEditor(tree);
    QVERIFY(edit);
    // Selecting everything first makes the typed text replace the current caption instead of being
    // inserted into it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // The item delegate commits the edit from the event loop.
    QTRY_VERIFY(!tree->isEditingCaption());
}

// Reads the stored description of the template with this key and undoes its escaping, giving the
// text that the editor and the clipboard are compared with.
QString templateText(Database &db, qint64 key)
{
    return UnescapeText(
        db.selectValue(QStringLiteral("SELECT Description FROM Templates WHERE TempPK = ?"), {key}).toString());
}

} // namespace

class tst_templatesTree : public QObject
{
    Q_OBJECT

private slots:
    void rootsAndLazyLevels();
    void privateFoldersFollowTheFlag();
    void protectedSubtreeRefusesChanges();
    void newFoldersShowStoredNames();
    void renameInPlace();
    void deleteFolderAfterItsTemplate();
    void createEventAsksBeforeReplacingEditor_data();
    void createEventAsksBeforeReplacingEditor();
    void copyTemplateText();
};

void tst_templatesTree::rootsAndLazyLevels()
{
    // Adds a template and a folder under My Templates (parent 1) to the starter rows.
    TreeDesk desk{treeTemplate(10, QStringLiteral("Zoo"), 1), treeFolder(11, QStringLiteral("Yard"), 1)};
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    QCOMPARE(tree->objectName(), QStringLiteral("tvTreeView"));

    QCOMPARE(rootCaptions(tree), (QStringList{QStringLiteral("My Templates"), QStringLiteral("Samples")}));
    // Q2 is the Samples root and F1 is My Templates.
    QTreeWidgetItem *samples = tree->findNode(QStringLiteral("Q2"));
    QVERIFY(samples);
    // Nothing loaded yet, but both roots show they can open; the empty
    // folder does not.
    QCOMPARE(samples->childCount(), 0);
    QCOMPARE(samples->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QVERIFY(!samples->icon(0).isNull());

    // A click on the closed root expands it and loads its children only then; Samples lists its
    // four templates by caption.
    click(tree, samples);
    QVERIFY(samples->isExpanded());
    QCOMPARE(captionsUnder(samples), (QStringList{QStringLiteral("Appointment"), QStringLiteral("Bill Payment"),
                                                  QStringLiteral("Birthday"), QStringLiteral("Meeting")}));
    QTreeWidgetItem *mine = tree->findNode(QStringLiteral("F1"));
    mine->setExpanded(true); // by its marker: loads too
    QCOMPARE(captionsUnder(mine), (QStringList{QStringLiteral("Yard"), QStringLiteral("Zoo")}));
    // Folder 11 was loaded but has no rows beneath it, so it shows no expand arrow.
    QCOMPARE(tree->findNode(QStringLiteral("F11"))->childIndicatorPolicy(),
             QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Loading the levels raised no prompts.
    QVERIFY(diary.asked.isEmpty());
}

void tst_templatesTree::privateFoldersFollowTheFlag()
{
    // Both folders are private: Secret sits under My Templates and Vault at the top level (parent
    // 0).
    TreeDesk desk{treeFolder(10, QStringLiteral("Secret"), 1).forMyEyesOnly(), treeFolder(11, QStringLiteral("Vault"), 0).forMyEyesOnly()};
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    // The filter already matches the session flag, which is still off, so syncing reports no
    // change.
    QVERIFY(!tree->syncFmeoFilter());

    QTreeWidgetItem *mine = tree->findNode(QStringLiteral("F1"));
    // Its only child is private, so with the filter on, My Templates shows no arrow and a click
    // loads nothing.
    QCOMPARE(mine->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    click(tree, mine);
    QCOMPARE(mine->childCount(), 0);
    QVERIFY(!tree->findNode(QStringLiteral("F11")));

    // Shown elsewhere (the toolbar button, the scheme editor's box).
    diary.session.fmeoShown = true;
    // A changed flag makes syncing rebuild the tree and report true; the private top-level folder
    // then follows the two roots.
    QVERIFY(tree->syncFmeoFilter());
    QCOMPARE(rootCaptions(tree), (QStringList{QStringLiteral("My Templates"), QStringLiteral("Samples"),
                                              QStringLiteral("Vault")}));
    // Looked up again after the rebuild instead of reusing the earlier item pointer.
    mine = tree->findNode(QStringLiteral("F1"));
    click(tree, mine);
    QCOMPARE(captionsUnder(mine), QStringList{QStringLiteral("Secret")});

    // Switching the flag off again removes the private top-level folder once more.
    diary.session.fmeoShown = false;
    QVERIFY(tree->syncFmeoFilter());
    QVERIFY(!tree->findNode(QStringLiteral("F11")));
}

void tst_templatesTree::protectedSubtreeRefusesChanges()
{
    TreeDesk desk;
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    QTreeWidgetItem *samples = tree->findNode(QStringLiteral("Q2"));
    click(tree, samples);

    // setTreeMenu computes each entry's enabled state for the current item, so every check here
    // follows a fresh call.
    tree->setTreeMenu();
    // Inside Samples nothing can be added, renamed or deleted.
    for (const char *name : {"mnuNewFolder", "mnuNewTemplate", "mnuRenameFolder", "mnuDeleteEmptyFolder"})
        QVERIFY2(!entry(tree, name)->isEnabled(), name);

    QTreeWidgetItem *birthday = tree->findNode(QStringLiteral("T5"));
    click(tree, birthday);
    tree->setTreeMenu();
    for (const char *name : {"mnuRenameTemplate", "mnuRenameFolder", "mnuDeleteTemplate"})
        QVERIFY2(!entry(tree, name)->isEnabled(), name);
    // A sample template can still start an event, and the entry's caption names the session's
    // current day.
    QVERIFY(entry(tree, "mnuCreateEvent")->isEnabled());
    QCOMPARE(entry(tree, "mnuCreateEvent")->text(), QStringLiteral("Add Event in 2007 Mar 5"));

    // Neither the Delete key nor a rename started by other means gets through.
    QTest::keyClick(tree, Qt::Key_Delete);
    tree->renameNode();
    QVERIFY(!tree->isEditingCaption());
    QVERIFY(diary.asked.isEmpty());
    // The sample template's stored row, key 5, is still there.
    QCOMPARE(folderRowCount(diary.db, 5), 1);
}

void tst_templatesTree::newFoldersShowStoredNames()
{
    TreeDesk desk;
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    QTreeWidgetItem *mine = tree->findNode(QStringLiteral("F1"));

    QStringList editing;
    for (int i = 0; i < 3; ++i) {
        // The previous pass left the new folder current, so My Templates is selected again before
        // each trigger.
        tree->setCurrentItem(mine);
        tree->setTreeMenu();
        entry(tree, "mnuNewFolder")->trigger();
        // The new node is selected with its caption open for editing.
        QVERIFY(tree->isEditingCaption());
        editing.append(tree->currentItem()->text(0));
        // Escape keeps the name the tree generated, so each following folder takes the next
        // suffix: New Folder, then New Folder(1), then New Folder(2).
        QTest::keyClick(captionEditor(tree), Qt::Key_Escape);
        QTRY_VERIFY(!tree->isEditingCaption());
    }
    QCOMPARE(editing, (QStringList{QStringLiteral("New Folder"), QStringLiteral("New Folder(1)"),
                                   QStringLiteral("New Folder(2)")}));
    // The tree shows the same three captions, in creation order, under My Templates.
    QCOMPARE(captionsUnder(mine), editing);
    // Now that it has children, My Templates shows an expand arrow.
    QCOMPARE(mine->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
}

void tst_templatesTree::renameInPlace()
{
    // One folder caption with an apostrophe and one template caption, Walk, share My Templates so
    // that new names can collide with them.
    TreeDesk desk{treeFolder(10, QStringLiteral("Bob's"), 1), treeTemplate(11, QStringLiteral("Walk"), 1)};
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    QSignalSpy editRequests(tree, &TemplateTreeView::editTemplateRequested);
    click(tree, tree->findNode(QStringLiteral("F1")));

    // A new template, named at once: its details are to be filled in next.
    tree->setTreeMenu();
    entry(tree, "mnuNewTemplate")->trigger();
    // The new node's number, read while the node is current, finds both its tree node and its
    // stored row later.
    const qint64 made = TemplateTreeView::numberOf(tree->currentItem());
    // Leading and trailing spaces are trimmed from both the tree caption and the stored name.
    typeCaption(tree, QStringLiteral("  Swim  "));
    QCOMPARE(tree->findNode(QStringLiteral("T%1").arg(made))->text(0), QStringLiteral("Swim"));
    QCOMPARE(storedFolderName(diary.db, made), QStringLiteral("Swim"));
    // Naming a new template asks once for its details, by key, and selects no event.
    QCOMPARE(editRequests.size(), 1);
    QCOMPARE(editRequests[0][0].toLongLong(), made);
    QCOMPARE(diary.session.currEventKey, 0);

    // A new folder onto the sibling folder's name (with its apostrophe) is
    // refused and keeps its name; onto a template's name it is accepted.
    click(tree, tree->findNode(QStringLiteral("F1")));
    tree->setTreeMenu();
    entry(tree, "mnuNewFolder")->trigger();
    QTreeWidgetItem *folder = tree->currentItem();
    typeCaption(tree, QStringLiteral("Bob's"));
    // The refusal shows prompt 1015, and nothing else is asked.
    QCOMPARE(diary.askedNumbers(), QList<int>{1015});
    QCOMPARE(folder->text(0), QStringLiteral("New Folder"));
    QCOMPARE(storedFolderName(diary.db, TemplateTreeView::numberOf(folder)), QStringLiteral("New Folder"));

    tree->setCurrentItem(folder);
    tree->setTreeMenu();
    // The folder item survives the refused edit and is renamed in place. Renaming a folder asks
    // for no template details, so the request count stays at one.
    entry(tree, "mnuRenameFolder")->trigger();
    typeCaption(tree, QStringLiteral("Walk"));
    QCOMPARE(folder->text(0), QStringLiteral("Walk"));
    QCOMPARE(storedFolderName(diary.db, TemplateTreeView::numberOf(folder)), QStringLiteral("Walk"));
    QCOMPARE(editRequests.size(), 1);
}

void tst_templatesTree::deleteFolderAfterItsTemplate()
{
    // Template 11 lives inside folder 10, so the folder is not empty at first.
    TreeDesk desk{treeFolder(10, QStringLiteral("Box"), 1), treeTemplate(11, QStringLiteral("Inside"), 10)};
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    click(tree, tree->findNode(QStringLiteral("F1")));
    QTreeWidgetItem *box = tree->findNode(QStringLiteral("F10"));
    click(tree, box);

    tree->setTreeMenu();
    QVERIFY(!entry(tree, "mnuDeleteEmptyFolder")->isEnabled());
    // While the folder has a child, the Delete key shows prompts 1061 and 1016, and both the
    // folder and its item stay.
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(diary.askedNumbers(), (QList<int>{1061, 1016}));
    QCOMPARE(tree->findNode(QStringLiteral("F10")), box);

    click(tree, tree->findNode(QStringLiteral("T11")));
    tree->setTreeMenu();
    // Deleting the template removes its node, and with it the parent folder's expand arrow.
    entry(tree, "mnuDeleteTemplate")->trigger();
    QVERIFY(!tree->findNode(QStringLiteral("T11")));
    QCOMPARE(box->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

    click(tree, box);
    tree->setTreeMenu();
    // Only an empty folder can be deleted from the menu.
    QVERIFY(entry(tree, "mnuDeleteEmptyFolder")->isEnabled());
    entry(tree, "mnuDeleteEmptyFolder")->trigger();
    QVERIFY(!tree->findNode(QStringLiteral("F10")));
    QCOMPARE(folderRowCount(diary.db, 10), 0);
    // Four prompts were shown in all; the third offered DELETE as its default answer.
    QCOMPARE(diary.askedNumbers(), (QList<int>{1061, 1016, 1060, 1059}));
    QCOMPARE(diary.asked[2].defaultAnswer, QStringLiteral("DELETE"));
}

void tst_templatesTree::createEventAsksBeforeReplacingEditor_data()
{
    // Each row gives: whether an editor holding typed memo text is open first, the reply given to
    // every prompt, and whether the template's text should end up in the editor.
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("no editor") << false << QString() << true;
    QTest::newRow("editor open, OK") << true << QStringLiteral("OK") << true;
    QTest::newRow("editor open, Cancel") << true << QStringLiteral("Cancel") << false;
}

void tst_templatesTree::createEventAsksBeforeReplacingEditor()
{
    QFETCH(bool, editorOpen);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);

    TreeDesk desk;
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    QSignalSpy requests(tree, &TemplateTreeView::createEventRequested);
    click(tree, tree->findNode(QStringLiteral("Q2")));

    // Opened directly through OpenEditor in plain new-event mode and given memo text, which is the
    // state the tree must ask about before replacing the editor.
    if (editorOpen) {
        frmEventsTemplates *editor =
            OpenEditor(diary.session, desk.host.get(), EditorOpener::MonthView, EditorMode::NewEvent, false);
        QVERIFY(editor);
        editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"))->setPlainText(QStringLiteral("typed"));
    }
    // Every prompt gets this reply. In the row without an editor, no prompt is expected at all.
    diary.answerAll(answer);

    QTreeWidgetItem *meeting = tree->findNode(QStringLiteral("T4"));
    tree->scrollToItem(meeting);
    // Clicked first, as a user would, so that the double click is not
    // taken as the second half of the click that opened the folder.
    click(tree, meeting);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(meeting).center());

    // Prompt 20 appears only when an editor was already open. On OK, or when no editor was open,
    // the request reaches the host, which opens the editor with template 4's text. Cancel sends no
    // request and leaves the typed memo in place.
    QCOMPARE(diary.askedNumbers(), editorOpen ? QList<int>{20} : QList<int>{});
    QCOMPARE(requests.size(), replaced ? 1 : 0);
    frmEventsTemplates *editor = FindEditor();
    QVERIFY(editor);
    QCOMPARE(editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"))->toPlainText(),
             replaced ? templateText(diary.db, 4) : QStringLiteral("typed"));

    // Enter on the same node does the same.
    diary.asked.clear();
    diary.answerAll(QStringLiteral("OK"));
    // By now an editor is open in every row, so Enter on the current node asks prompt 20 and,
    // answered OK, adds one more request.
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(diary.askedNumbers(), QList<int>{20});
    QCOMPARE(requests.size(), replaced ? 2 : 1);
}

void tst_templatesTree::copyTemplateText()
{
    TreeDesk desk;
    TestDiary &diary = desk.diary;
    TemplateTreeView *tree = desk.tree;
    // Samples is opened first so that its node T3 exists and can be selected.
    click(tree, tree->findNode(QStringLiteral("Q2")));
    click(tree, tree->findNode(QStringLiteral("T3")));
    tree->setTreeMenu();
    entry(tree, "mnuCopyTextTemplate")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), templateText(diary.db, 3));
    // Rules out both sides being empty, which would let the comparison above pass without anything
    // having been copied.
    QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
}

// Builds the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT test class is declared in this file.
QTEST_MAIN(tst_templatesTree)
#include "tst_templatesTree.moc"
