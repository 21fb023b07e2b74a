/*
 * Tests TemplateTreeStore, which reads and edits a tree of template folders and templates. The
 * pure rules for keys, context menus and event captions need no database. The other tests build a
 * fresh TestDiary, log in, insert rows (often through fillTree), set session flags and only then
 * construct the store on diary.session. They check both what the store returns and the rows left
 * in diary.db. Messages the store raises are recorded in diary.asked, so askedNumbers() shows
 * which questions were asked and in what order.
 */
#include "DiaryEvents.h"
#include "TemplateTreeStore.h"
#include "TestDiary.h"
#include "TreeRows.h"

#include <QtTest>

using Kind = TemplateNodeKind;
using Mode = TemplateTreeStore::SaveMode;

// Q_DECLARE_METATYPE lets these types be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(TemplateNodeKind)
Q_DECLARE_METATYPE(TemplateTreeMenu)

namespace {

// Turns each node into key, colon and name, with a trailing "+" when hasChildren is set. For
// example, folder F10 named Zeta with a child gives "F10:Zeta+". List order is kept, so comparing
// the strings also checks the store's sort order.
QStringList captions(const QList<TemplateTreeNode> &nodes)
{
    QStringList out;
    for (const TemplateTreeNode &n : nodes)
        out.append(n.key() + QLatin1Char(':') + n.name + (n.hasChildren ? QStringLiteral("+") : QString()));
    return out;
}

// Sets only the listed pointer-to-member flags to true. Every other entry keeps its
// default-constructed value, the same value the TemplateTreeMenu{} rows expect.
TemplateTreeMenu menuOf(std::initializer_list<bool TemplateTreeMenu::*> enabled)
{
    TemplateTreeMenu menu;
    for (bool TemplateTreeMenu::*entry : enabled)
        menu.*entry = true;
    return menu;
}

} // namespace

// QtTest runs each slot in declared order, and a slot's _data twin supplies its rows.
class tst_templatesStore : public QObject
{
    Q_OBJECT

private slots:
    void keys();
    void menuTable_data();
    void menuTable();
    void createEventCaption();

    void rootsOfNewDiary();
    void levelsFollowFilter_data();
    void levelsFollowFilter();
    void walkSkipsRefusedFolders();
    void readErrorIsNotEmpty();

    void newNodesAreNumbered_data();
    void newNodesAreNumbered();
    void newTemplateHasItsRow();
    void allNumberedNamesTaken();
    void rename_data();
    void rename();

    void deleteFolderOnlyWhenEmpty();
    void deleteTemplateInUse_data();
    void deleteTemplateInUse();
    void copyTemplateText();

private:
    // Under "My Templates" (F1): folders Zeta (F10, holding template T13) and
    // Alpha (F11), templates Walk (T12) and Bob's (T14); a private folder
    // Secret (F15) with template T16; Mine (F17) of user 2; an empty private
    // folder (F18) inside Alpha.
    void fillTree(TestDiary &diary);
};

// Logs in the default user before inserting, since one row is owned by user 1 and another by user
// 2. The user 2 row must never show up in the default user's tree.
void tst_templatesStore::fillTree(TestDiary &diary)
{
    diary.loginDefaultUser();
    for (const TreeRow &row : {treeFolder(10, QStringLiteral("Zeta"), 1), treeFolder(11, QStringLiteral("Alpha"), 1),
                               treeTemplate(12, QStringLiteral("Walk"), 1), treeTemplate(13, QStringLiteral("Run"), 10),
                               treeTemplate(14, QStringLiteral("Bob's"), 1),
                               treeFolder(15, QStringLiteral("Secret"), 1).forMyEyesOnly(),
                               treeTemplate(16, QStringLiteral("Hidden"), 15).forMyEyesOnly(),
                               treeFolder(17, QStringLiteral("Mine"), 1).forUser(2),
                               treeFolder(18, QStringLiteral("Private"), 11).forMyEyesOnly().forUser(1)})
        QVERIFY(insertTreeRow(diary.db, row));
}

// ------------------------------------------------------------ pure rules

void tst_templatesStore::keys()
{
    QCOMPARE(TemplateTreeStore::numberOfKey(QStringLiteral("T40")), 40);
    QCOMPARE(TemplateTreeStore::numberOfKey(QStringLiteral("F12")), 12);
    // A key with no digits after the prefix yields number 0.
    QCOMPARE(TemplateTreeStore::numberOfKey(QStringLiteral("Q")), 0);
    QCOMPARE(TemplateTreeStore::kindOfKey(QStringLiteral("T40")), Kind::Template);
    // A "Q" key counts as a folder, and only Q2, not the user's F1 root, is treated as a protected
    // root.
    QCOMPARE(TemplateTreeStore::kindOfKey(QStringLiteral("Q2")), Kind::Folder);
    QVERIFY(TemplateTreeStore::isProtectedRootKey(QStringLiteral("Q2")));
    QVERIFY(!TemplateTreeStore::isProtectedRootKey(QStringLiteral("F1")));
    TemplateTreeNode node;
    node.number = 7;
    node.prefix = QStringLiteral("T");
    // key() is the prefix followed by the number.
    QCOMPARE(node.key(), QStringLiteral("T7"));
}

void tst_templatesStore::menuTable_data()
{
    using M = TemplateTreeMenu;
    QTest::addColumn<TemplateNodeKind>("kind");
    QTest::addColumn<bool>("protectedSubtree");
    QTest::addColumn<bool>("hasChildren");
    QTest::addColumn<TemplateTreeMenu>("expected");

    // An unprotected template gets every template action, and renameFolder is enabled alongside
    // renameTemplate.
    const TemplateTreeMenu templateAll = menuOf({&M::createEvent, &M::copyTemplateText, &M::editTemplate,
                                                 &M::renameTemplate, &M::renameFolder, &M::deleteTemplate});
    QTest::newRow("template") << Kind::Template << false << false << templateAll;
    // Protection removes rename and delete but keeps create, copy and edit.
    QTest::newRow("protected template")
        << Kind::Template << true << false << menuOf({&M::createEvent, &M::copyTemplateText, &M::editTemplate});
    // deleteEmptyFolder is offered only when the folder has no children, which is the only
    // difference from the full-folder row.
    QTest::newRow("empty folder") << Kind::Folder << false << false
                                  << menuOf({&M::newTemplate, &M::newFolder, &M::renameFolder, &M::deleteEmptyFolder});
    QTest::newRow("full folder") << Kind::Folder << false << true
                                 << menuOf({&M::newTemplate, &M::newFolder, &M::renameFolder});
    // A protected folder gets no entries at all, whether or not it has children.
    QTest::newRow("protected empty folder") << Kind::Folder << true << false << TemplateTreeMenu{};
    QTest::newRow("protected full folder") << Kind::Folder << true << true << TemplateTreeMenu{};
}

void tst_templatesStore::menuTable()
{
    QFETCH(TemplateNodeKind, kind);
    QFETCH(bool, protectedSubtree);
    QFETCH(bool, hasChildren);
    QFETCH(TemplateTreeMenu, expected);
    // Compares with operator==, so a failure shows no field-by-field detail.
    QVERIFY(TemplateTreeStore::menuState(kind, protectedSubtree, hasChildren) == expected);
}

void tst_templatesStore::createEventCaption()
{
    // Year, three-letter English month and unpadded day: 2007-03-05 becomes "Add Event in 2007 Mar
    // 5".
    QCOMPARE(TemplateTreeStore::createEventCaption(QDate(2007, 3, 5)), QStringLiteral("Add Event in 2007 Mar 5"));
    QCOMPARE(TemplateTreeStore::createEventCaption(QDate(2026, 12, 31)), QStringLiteral("Add Event in 2026 Dec 31"));
}

// ----------------------------------------------------------------- reads

void tst_templatesStore::rootsOfNewDiary()
{
    TestDiary diary;
    diary.loginDefaultUser();
    TemplateTreeStore store(diary.session);
    // roots() returns an empty result on failure, so it is tested before being dereferenced.
    const auto roots = store.roots();
    QVERIFY(roots);
    // A new diary has exactly two roots. F1 is empty, so it has no "+", and Q2 has children.
    QCOMPARE(captions(*roots), (QStringList{QStringLiteral("F1:My Templates"), QStringLiteral("Q2:Samples+")}));
    // Folder pictures come in a closed/open pair.
    QCOMPARE(roots->at(1).closePic, QStringLiteral("FolderC"));
    QCOMPARE(roots->at(1).openPic, QStringLiteral("FolderO"));
}

void tst_templatesStore::levelsFollowFilter_data()
{
    // hasChildren follows the same filter as the listing. With private rows hidden, Alpha loses
    // its "+" because its only child F18 is private.
    QTest::addColumn<bool>("fmeoShown");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QStringList>("underMyTemplates");
    QTest::addColumn<QStringList>("underAlpha");

    // Folders first, then templates, each by name; other users' rows never.
    QTest::newRow("private hidden")
        << false << QStringList{QStringLiteral("F1:My Templates+"), QStringLiteral("Q2:Samples+")}
        << QStringList{QStringLiteral("F11:Alpha"), QStringLiteral("F10:Zeta+"), QStringLiteral("T14:Bob's"),
                       QStringLiteral("T12:Walk")}
        << QStringList{};
    // Showing private rows adds root F20 after Q2 and folder Secret between Alpha and Zeta. Mine
    // (user 2) stays out in both rows.
    QTest::newRow("private shown")
        << true
        << QStringList{QStringLiteral("F1:My Templates+"), QStringLiteral("Q2:Samples+"),
                       QStringLiteral("F20:Diary+")}
        << QStringList{QStringLiteral("F11:Alpha+"), QStringLiteral("F15:Secret+"), QStringLiteral("F10:Zeta+"),
                       QStringLiteral("T14:Bob's"), QStringLiteral("T12:Walk")}
        << QStringList{QStringLiteral("F18:Private")};
}

void tst_templatesStore::levelsFollowFilter()
{
    QFETCH(bool, fmeoShown);
    QFETCH(QStringList, roots);
    QFETCH(QStringList, underMyTemplates);
    QFETCH(QStringList, underAlpha);

    TestDiary diary;
    fillTree(diary);
    // A private root with a child.
    QVERIFY(insertTreeRow(diary.db, treeFolder(20, QStringLiteral("Diary"), 0).forMyEyesOnly()));
    // The child gives F20 its "+" in the root listing.
    QVERIFY(insertTreeRow(diary.db, treeTemplate(21, QStringLiteral("Note"), 20)));
    // Set before the store is built and before any read, so every listing sees the chosen filter.
    diary.session.fmeoShown = fmeoShown;
    TemplateTreeStore store(diary.session);

    const auto rootLevel = store.roots();
    QVERIFY(rootLevel);
    QCOMPARE(captions(*rootLevel), roots);
    // children(n) lists the level under folder number n; 1 is My Templates and 11 is Alpha.
    const auto level = store.children(1);
    QVERIFY(level);
    QCOMPARE(captions(*level), underMyTemplates);
    const auto alpha = store.children(11);
    QVERIFY(alpha);
    QCOMPARE(captions(*alpha), underAlpha);
}

void tst_templatesStore::walkSkipsRefusedFolders()
{
    TestDiary diary;
    fillTree(diary);
    diary.session.fmeoShown = true;
    TemplateTreeStore store(diary.session);

    // Secret is refused: its template stays out; Zeta's is found.
    QStringList templates;
    // The callback returns false to refuse descending into a folder. The traversal follows the
    // listing order: Alpha (its private F18 is empty), Secret refused, Zeta yielding T13, then
    // templates Bob's (T14) and Walk (T12).
    QVERIFY(store.walk(1, [&templates](const TemplateTreeNode &node) {
        if (node.kind() == Kind::Template)
            templates.append(node.key());
        return node.name != QLatin1String("Secret");
    }));
    QCOMPARE(templates, (QStringList{QStringLiteral("T13"), QStringLiteral("T14"), QStringLiteral("T12")}));
}

void tst_templatesStore::readErrorIsNotEmpty()
{
    TestDiary diary;
    diary.loginDefaultUser();
    // Closing the connection makes every read fail.
    diary.db.close();
    TemplateTreeStore store(diary.session);
    QVERIFY(!store.roots());
    QVERIFY(!store.children(1));
    QVERIFY(!store.lastError().isEmpty());
    bool ok = true;
    // On a failed check folderNameExists answers true and clears ok, so callers treat an error as
    // a taken name.
    QVERIFY(store.folderNameExists(QStringLiteral("x"), Kind::Folder, 1, &ok));
    QVERIFY(!ok);
}

// ---------------------------------------------------------------- writes

void tst_templatesStore::newNodesAreNumbered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TemplateNodeKind>("kind");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("folders") << QStringLiteral("New Folder") << Kind::Folder
                             << QStringList{QStringLiteral("New Folder"), QStringLiteral("New Folder(1)"),
                                            QStringLiteral("New Folder(2)")};
    QTest::newRow("templates") << QStringLiteral("New Template") << Kind::Template
                               << QStringList{QStringLiteral("New Template"), QStringLiteral("New Template(1)"),
                                              QStringLiteral("New Template(2)")};
    // The stored form is compared, so an apostrophe does not hide a twin.
    QTest::newRow("apostrophe") << QStringLiteral("Bob's") << Kind::Folder
                                << QStringList{QStringLiteral("Bob's"), QStringLiteral("Bob's(1)"),
                                               QStringLiteral("Bob's(2)")};
}

void tst_templatesStore::newNodesAreNumbered()
{
    QFETCH(QString, name);
    QFETCH(TemplateNodeKind, kind);
    QFETCH(QStringList, expected);

    TestDiary diary;
    diary.loginDefaultUser();
    // A sibling of the other kind with the same name does not count.
    QVERIFY(insertTreeRow(diary.db, TreeRow{30, name, 1, kind == Kind::Folder ? QStringLiteral("T")
                                                                              : QStringLiteral("F")}));
    TemplateTreeStore store(diary.session);
    QStringList shown;
    QStringList stored;
    // Three creates in a row: the first keeps the plain name, the next ones get "(1)" and "(2)".
    for (int i = 0; i < 3; ++i) {
        const auto node = store.saveFolderRecord(name, kind, Mode::Create, 1);
        QVERIFY(node);
        QCOMPARE(node->parent, 1);
        QCOMPARE(node->kind(), kind);
        shown.append(node->name);
        // Reads the name back from the database by node number, not from the returned node.
        stored.append(storedFolderName(diary.db, node->number));
    }
    QCOMPARE(stored, expected);
    // The tree shows what was stored.
    QCOMPARE(shown, expected);
    // Successful creates raise no message.
    QVERIFY(diary.asked.isEmpty());
}

void tst_templatesStore::newTemplateHasItsRow()
{
    TestDiary diary;
    diary.loginDefaultUser();
    TemplateTreeStore store(diary.session);
    const auto node = store.saveFolderRecord(QStringLiteral("New Template"), Kind::Template, Mode::Create, 1);
    QVERIFY(node);
    // In a fresh diary the new template gets number 7, key T7.
    QCOMPARE(node->key(), QStringLiteral("T7"));
    QCOMPARE(node->closePic, QStringLiteral("Leaf"));
    // Creating a template makes it the session's current template.
    QCOMPARE(diary.session.currTemplateKey, 7);
    // A template has a Folders row and a Templates row with the same number, joined here on
    // FolderPK = TempPK.
    const QList<QVariantList> rows = diary.db.selectRows(
        QStringLiteral("SELECT t.UserPK, t.Description, t.FolderPK, f.FMEO, f.UserPK FROM Templates t "
                       "JOIN Folders f ON f.FolderPK = t.TempPK WHERE t.TempPK = 7"));
    QCOMPARE(rows.size(), 1);
    // Owner is user 1, description is the name plus " Details...", parent is 1 and FMEO is "N".
    QCOMPARE(rows[0], (QVariantList{1, QStringLiteral("New Template Details..."), 1, QStringLiteral("N"), 1}));
}

void tst_templatesStore::allNumberedNamesTaken()
{
    TestDiary diary;
    diary.loginDefaultUser();
    {
        // One transaction keeps the 3001 inserts together, and it is committed before the store
        // reads.
        Transaction fill(diary.db);
        QVERIFY(insertTreeRow(diary.db, treeFolder(100, QStringLiteral("Full"), 1)));
        // Full and every name from Full(1) to Full(3000) are taken.
        for (int n = 1; n <= 3000; ++n)
            QVERIFY(insertTreeRow(diary.db, treeFolder(100 + n, QStringLiteral("Full(%1)").arg(n), 1)));
        QVERIFY(fill.commit());
    }
    TemplateTreeStore store(diary.session);
    // Creation fails and raises message 1014.
    QVERIFY(!store.saveFolderRecord(QStringLiteral("Full"), Kind::Folder, Mode::Create, 1));
    QCOMPARE(diary.askedNumbers(), QList<int>{1014});
    // No folder was added: the highest key is still 100 + 3000 = 3100.
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT MAX(FolderPK) FROM Folders")).toInt(), 3100);
}

void tst_templatesStore::rename_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<TemplateNodeKind>("kind");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("accepted");

    // Name clashes only count against siblings of the same kind under the same parent.
    QTest::newRow("folder onto sibling folder") << qint64(11) << Kind::Folder << QStringLiteral("Zeta") << false;
    QTest::newRow("folder onto sibling template") << qint64(11) << Kind::Folder << QStringLiteral("Walk") << true;
    QTest::newRow("template onto sibling template")
        << qint64(12) << Kind::Template << QStringLiteral("Bob's") << false;
    QTest::newRow("template onto sibling folder") << qint64(12) << Kind::Template << QStringLiteral("Zeta") << true;
    // A name containing an apostrophe is stored exactly as typed.
    QTest::newRow("free name with apostrophe") << qint64(11) << Kind::Folder << QStringLiteral("Ann's") << true;
    // A template in another folder is no sibling.
    QTest::newRow("name used elsewhere") << qint64(12) << Kind::Template << QStringLiteral("Run") << true;
}

void tst_templatesStore::rename()
{
    QFETCH(qint64, number);
    QFETCH(TemplateNodeKind, kind);
    QFETCH(QString, newName);
    QFETCH(bool, accepted);

    TestDiary diary;
    fillTree(diary);
    const QString before = storedFolderName(diary.db, number);
    TemplateTreeStore store(diary.session);
    // Rename mode takes the parent (1) and the number of the node being renamed.
    const auto node = store.saveFolderRecord(newName, kind, Mode::Rename, 1, number);
    QCOMPARE(bool(node), accepted);
    QCOMPARE(storedFolderName(diary.db, number), accepted ? newName : before);
    // A refused rename raises 1015 once and leaves the stored name unchanged.
    QCOMPARE(diary.askedNumbers(), accepted ? QList<int>{} : QList<int>{1015});
    if (accepted)
        QCOMPARE(node->name, newName);
}

void tst_templatesStore::deleteFolderOnlyWhenEmpty()
{
    TestDiary diary;
    fillTree(diary);
    TemplateTreeStore store(diary.session);

    // Zeta holds Run.
    QVERIFY(!store.deleteTreeRecord(10));
    QCOMPARE(diary.askedNumbers(), QList<int>{1016});
    QCOMPARE(folderRowCount(diary.db, 10), 1);

    // Deleting the current template resets currTemplateKey to 0 and removes both its Folders and
    // Templates rows. After that, Zeta is empty and can be deleted.
    diary.session.currTemplateKey = 13;
    QVERIFY(store.deleteTreeRecord(13));
    QCOMPARE(diary.session.currTemplateKey, 0);
    QVERIFY(store.deleteTreeRecord(10));
    QCOMPARE(folderRowCount(diary.db, 10), 0);
    QCOMPARE(folderRowCount(diary.db, 13), 0);
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM Templates WHERE TempPK = 13")).toInt(), 0);

    // A folder whose only child is hidden is not empty either.
    QVERIFY(!store.deleteTreeRecord(11));
    // diary.asked accumulates across calls, so the second refusal appends another 1016.
    QCOMPARE(diary.askedNumbers(), (QList<int>{1016, 1016}));
}

void tst_templatesStore::deleteTemplateInUse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    // Only the "OK" answer lets the delete proceed; "Cancel" and an empty answer keep the
    // template.
    QTest::newRow("OK") << QStringLiteral("OK") << true;
    QTest::newRow("Cancel") << QStringLiteral("Cancel") << false;
    QTest::newRow("Esc") << QString() << false;
}

void tst_templatesStore::deleteTemplateInUse()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);

    TestDiary diary;
    fillTree(diary);
    // Linking event 50 to template 12 puts the template in use, which makes the delete ask
    // question 1062.
    QVERIFY(insertEvent(diary.db, DiaryEvent(50, 20260305, 1, QStringLiteral("walk"))));
    QVERIFY(diary.db.execute(QStringLiteral("UPDATE DailyEvents SET TemplatePK = 12 WHERE EventPK = 50")));
    // Every question the store asks gets this answer.
    diary.answerAll(answer);
    TemplateTreeStore store(diary.session);

    QCOMPARE(store.deleteTreeRecord(12), deleted);
    QCOMPARE(diary.askedNumbers(), QList<int>{1062});
    // The question defaults to Cancel.
    QCOMPARE(diary.asked[0].defaultAnswer, QStringLiteral("Cancel"));
    QCOMPARE(folderRowCount(diary.db, 12), deleted ? 0 : 1);
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT COUNT(*) FROM Templates WHERE TempPK = 12")).toInt(),
             deleted ? 0 : 1);
    // The event stays, still naming its template.
    QCOMPARE(diary.db.selectValue(QStringLiteral("SELECT TemplatePK FROM DailyEvents WHERE EventPK = 50")).toInt(),
             12);
}

void tst_templatesStore::copyTemplateText()
{
    TestDiary diary;
    fillTree(diary);
    TemplateTreeStore store(diary.session);
    // Returns the stored text of template 14.
    QCOMPARE(store.copyTemplateText(14), std::optional<QString>(QStringLiteral("Bob's details")));
    bool ok = false;
    // An unknown template gives no text but leaves ok true, which sets it apart from a failed
    // read.
    QCOMPARE(store.copyTemplateText(99, &ok), std::nullopt);
    QVERIFY(ok);
}

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_templatesStore)
#include "tst_templatesStore.moc"
