/*
 * Reads and writes the template tree kept in the Folders table, where each row is a folder or a
 * template told apart by KeyPrefix and linked through FolderParent, with 0 as the top level. Reads
 * go through load, which runs a level's query with the user's key and, when FMEO rows are hidden,
 * the flag to exclude, then asks hasChildren about each node. Writes check sibling names, then
 * insert or rename Folders rows; a new template also gets a Templates row under the same key, in
 * one transaction. Errors land in m_lastError and reach the user through the session's prompts.
 */
#include "TemplateTreeStore.h"

#include "Database.h"
#include "Messages.h"
#include "Session.h"
#include "TextHelpers.h"

#include <QLocale>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTree, "chronoleaf.tree")

// Call sites of this file's prompts.

// "New Folder(1)" ... "New Folder(3000)" before giving up.
constexpr int kMaxNumberedNames = 3000;

// Bound to fmeoCondition's "FMEO <> ?", so rows carrying this flag are left out.
const QString kFmeoFlag = QStringLiteral("Y");
const QString kFolderPrefix = QStringLiteral("F");
const QString kTemplatePrefix = QStringLiteral("T");

QString fmeoCondition(bool fmeoShown)
{
    // The trailing space matters because the SQL places the result directly before ORDER BY or
    // LIMIT.
    return fmeoShown ? QString() : QStringLiteral("AND FMEO <> ? ");
}

} // namespace

// ------------------------------------------------------------------- node

QString TemplateTreeNode::key() const
{
    // Prefix "T" and number 42 give "T42".
    return prefix.trimmed() + QString::number(number);
}

TemplateNodeKind TemplateTreeNode::kind() const
{
    return TemplateTreeStore::kindOfKey(prefix.trimmed());
}

// ------------------------------------------------------------------ store

TemplateTreeStore::TemplateTreeStore(Session &session)
    : m_session(session)
{
}

QString TemplateTreeStore::rootsSql(bool fmeoShown)
{
    return QStringLiteral("SELECT  FolderPK, FolderName,FolderParent,KeyPrefix,OpenPic,ClosePic "
                          "FROM Folders "
                          "WHERE FolderParent=0 AND UserPK IN (?,-1) %1"
                          "ORDER BY FolderPK")
        .arg(fmeoCondition(fmeoShown));
}

QString TemplateTreeStore::childrenSql(bool fmeoShown)
{
    // "F" sorts before "T": folders first, then templates.
    return QStringLiteral("SELECT FolderPK,FolderName,FolderParent,KeyPrefix,OpenPic,ClosePic "
                          "FROM Folders "
                          "WHERE FolderParent=? "
                          "AND UserPK IN (?,-1) %1"
                          "ORDER BY KeyPrefix,FolderName")
        .arg(fmeoCondition(fmeoShown));
}

QString TemplateTreeStore::prefixOf(TemplateNodeKind kind)
{
    return kind == TemplateNodeKind::Template ? kTemplatePrefix : kFolderPrefix;
}

TemplateNodeKind TemplateTreeStore::kindOfKey(const QString &key)
{
    // An empty or unknown prefix counts as a folder.
    return key.startsWith(kTemplatePrefix) ? TemplateNodeKind::Template : TemplateNodeKind::Folder;
}

qint64 TemplateTreeStore::numberOfKey(const QString &key)
{
    // Drops the first character, so "T42" gives 42; text that is not a number gives 0.
    return key.mid(1).trimmed().toLongLong();
}

bool TemplateTreeStore::isProtectedRootKey(const QString &rootKey)
{
    return rootKey.startsWith(QLatin1Char('Q'));
}

// A changeable folder with children gets new template, new folder and rename folder, but not
// delete. renameFolder follows changeability alone, whatever the kind.
TemplateTreeMenu TemplateTreeStore::menuState(TemplateNodeKind kind, bool protectedSubtree, bool hasChildren)
{
    const bool isTemplate = kind == TemplateNodeKind::Template;
    const bool isFolder = !isTemplate;
    const bool changeable = !protectedSubtree;
    TemplateTreeMenu menu;
    menu.createEvent = isTemplate;
    menu.copyTemplateText = isTemplate;
    menu.newTemplate = isFolder && changeable;
    menu.editTemplate = isTemplate;
    menu.renameTemplate = isTemplate && changeable;
    menu.newFolder = isFolder && changeable;
    menu.renameFolder = changeable;
    menu.deleteTemplate = isTemplate && changeable;
    menu.deleteEmptyFolder = isFolder && !hasChildren && changeable;
    // Cloning, cut, copy and paste are offered but never enabled: nodes
    // never move.
    return menu;
}

// The C locale's short names make March always "Mar", and the day number is not padded.
QString TemplateTreeStore::createEventCaption(const QDate &date)
{
    // Month abbreviations are the program's own words, not the locale's.
    return tr("Add Event in %1 %2 %3")
        .arg(date.year())
        .arg(QLocale::c().monthName(date.month(), QLocale::ShortFormat))
        .arg(date.day());
}

// ------------------------------------------------------------------ reads

QVariantList TemplateTreeStore::filterParams() const
{
    // The order, user key then the optional flag, matches the placeholders after FolderParent in
    // every tree query here.
    QVariantList params{m_session.user.key};
    if (!m_session.fmeoShown)
        params.append(kFmeoFlag);
    return params;
}

std::optional<QList<TemplateTreeNode>> TemplateTreeStore::roots()
{
    return load(rootsSql(m_session.fmeoShown), filterParams());
}

std::optional<QList<TemplateTreeNode>> TemplateTreeStore::children(qint64 parent)
{
    QVariantList params = filterParams();
    // FolderParent=? is the first placeholder, so the parent goes in front.
    params.prepend(parent);
    return load(childrenSql(m_session.fmeoShown), params);
}

// The rows are read inside a block so the statement ends before the hasChildren queries run. Any
// failure returns nothing, dropping the rows already read.
std::optional<QList<TemplateTreeNode>> TemplateTreeStore::load(const QString &sql, QVariantList params)
{
    m_lastError.clear();
    QList<TemplateTreeNode> nodes;
    {
        Statement query(m_session.db, sql, params);
        while (query.next()) {
            TemplateTreeNode node;
            node.number = query.int64(0);
            node.name = UnescapeText(query.text(1));
            node.parent = query.int64(2);
            node.prefix = query.text(3).trimmed();
            node.openPic = query.text(4).trimmed();
            node.closePic = query.text(5).trimmed();
            nodes.append(node);
        }
        // Checked after the loop, so a read error partway through ends in failure instead of a
        // short list.
        if (!query.isValid()) {
            m_lastError = query.error();
            qCWarning(lcTree) << "tree level could not be read";
            return std::nullopt;
        }
    }
    for (TemplateTreeNode &node : nodes) {
        const std::optional<bool> has = hasChildren(node.number);
        if (!has)
            return std::nullopt;
        node.hasChildren = *has;
    }
    return nodes;
}

// Only existence matters, so LIMIT 1 stops at the first match.
std::optional<bool> TemplateTreeStore::hasChildren(qint64 number)
{
    // The same filter as the children's load, so a folder shows it can open
    // exactly when opening it shows something.
    QVariantList params = filterParams();
    params.prepend(number);
    Statement query(m_session.db,
                    QStringLiteral("SELECT FolderPK FROM Folders WHERE FolderParent=? AND UserPK IN (?,-1) %1LIMIT 1")
                        .arg(fmeoCondition(m_session.fmeoShown)),
                    params);
    const bool found = query.next();
    if (!query.isValid()) {
        m_lastError = query.error();
        qCWarning(lcTree) << "children of a tree node could not be counted";
        return std::nullopt;
    }
    return found;
}

// Depth-first, each node visited before its children. A false from visit skips that folder's
// subtree but keeps its siblings; only a level that cannot be read stops the whole walk.
bool TemplateTreeStore::walk(qint64 folder, const std::function<bool(const TemplateTreeNode &)> &visit)
{
    const std::optional<QList<TemplateTreeNode>> level = children(folder);
    if (!level)
        return false;
    for (const TemplateTreeNode &node : *level) {
        const bool descend = visit(node);
        if (node.kind() == TemplateNodeKind::Folder && descend && !walk(node.number, visit))
            return false;
    }
    return true;
}

// Compares the escaped name as stored, filtering by neither user nor FMEO, so hidden siblings
// clash too. A failed read answers true, so a caller that ignores readOk treats the name as taken.
bool TemplateTreeStore::folderNameExists(const QString &name, TemplateNodeKind kind, qint64 parent, bool *readOk)
{
    Statement query(m_session.db,
                    QStringLiteral("SELECT FolderPK FROM Folders WHERE FolderName =? AND FolderParent =? "
                                   "AND KeyPrefix=?"),
                    {EscapeText(name), parent, prefixOf(kind)});
    const bool found = query.next();
    const bool ok = query.isValid();
    if (!ok) {
        m_lastError = query.error();
        qCWarning(lcTree) << "sibling names could not be read";
    }
    if (readOk)
        *readOk = ok;
    return found || !ok;
}

// Returns nothing both for a missing template (readOk true) and for a failed read (readOk false).
std::optional<QString> TemplateTreeStore::copyTemplateText(qint64 templateKey, bool *readOk)
{
    Statement query(m_session.db, QStringLiteral("SELECT Description FROM Templates WHERE TempPK = ?"),
                    {templateKey});
    const bool found = query.next();
    if (readOk)
        *readOk = query.isValid();
    if (!query.isValid()) {
        m_lastError = query.error();
        qCWarning(lcTree) << "template text could not be read";
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return UnescapeText(query.text(0));
}

// ----------------------------------------------------------------- writes

void TemplateTreeStore::reportFailure(int number)
{
    // The prompt's text takes m_lastError as %1, so callers set it before calling.
    qCWarning(lcTree) << "tree write failed at prompt" << number;
    m_session.ShowPrompt(Prompt{number, PromptButtons::Ok, MessageText(number).arg(m_lastError), PromptFocus::Ok,
                                false, true});
}

std::optional<TemplateTreeNode> TemplateTreeStore::saveFolderRecord(const QString &name, TemplateNodeKind kind,
                                                                   SaveMode mode, qint64 parent, qint64 number)
{
    m_lastError.clear();
    bool readOk = true;
    QString storedName = EscapeText(name);
    // A rename refuses a taken name. A new node tries name(1), name(2) and so on: if "Notes" and
    // "Notes(1)" exist, it gets "Notes(2)".
    if (folderNameExists(name, kind, parent, &readOk)) {
        if (!readOk) {
            reportFailure(Msg::TreeSaveFailed);
            return std::nullopt;
        }
        if (mode == SaveMode::Rename) {
            m_session.ShowPrompt(Prompt{Msg::DuplicateTreeName, PromptButtons::OkCancel, {},
                                        PromptFocus::Ok, false, true});
            return std::nullopt;
        }
        // Emptied so the loop runs until a free candidate fills it.
        storedName.clear();
        for (int n = 1; n <= kMaxNumberedNames && storedName.isEmpty(); ++n) {
            const QString candidate = name + QStringLiteral("(%1)").arg(n);
            if (!folderNameExists(candidate, kind, parent, &readOk))
                storedName = EscapeText(candidate);
            else if (!readOk) {
                reportFailure(Msg::TreeSaveFailed);
                return std::nullopt;
            }
        }
        if (storedName.isEmpty()) {
            m_session.ShowPrompt(Prompt{Msg::NumberedNamesUsed, PromptButtons::OkCancel, {},
                                        PromptFocus::Ok, false, true});
            return std::nullopt;
        }
    }

    Database &db = m_session.db;
    TemplateTreeNode node;
    node.parent = parent;
    node.prefix = prefixOf(kind);
    // Unescaping the stored form gives the same name a later load would read back.
    node.name = UnescapeText(storedName);
    const bool isTemplate = kind == TemplateNodeKind::Template;
    node.openPic = isTemplate ? QStringLiteral("Leaf") : QStringLiteral("FolderO");
    node.closePic = isTemplate ? QStringLiteral("Leaf") : QStringLiteral("FolderC");

    // A rename changes only FolderName; the node returned takes its parent, kind and pictures from
    // the arguments, not the row.
    if (mode == SaveMode::Rename) {
        node.number = number;
        if (!db.execute(QStringLiteral("UPDATE Folders SET FolderName=? WHERE FolderPK = ?"), {storedName, number})) {
            m_lastError = db.lastError();
            reportFailure(Msg::TreeSaveFailed);
            return std::nullopt;
        }
        return node;
    }

    // The node and its template row are written together: a template node
    // without its template would be a leaf that opens nothing.
    Transaction transaction(db);
    // A transaction that did not start leaves the key at 0, which fails ok.
    const qint64 key = transaction.isActive() ? db.NewKey(QStringLiteral("FolderPK"), QStringLiteral("Folders")) : 0;
    bool ok = key > 0
        && db.execute(QStringLiteral("INSERT INTO Folders (FolderPK,FolderName,FolderParent,KeyPrefix,UserPK,"
                                     "OpenPic,ClosePic) VALUES (?,?,?,?,?,?,?)"),
                      {key, storedName, parent, node.prefix, m_session.user.key, node.openPic, node.closePic});
    if (ok && isTemplate) {
        // TempPK reuses the Folders key, which lets deleteTreeRecord remove both rows by one
        // number.
        ok = db.execute(QStringLiteral("INSERT INTO Templates (TempPK,UserPK,Description,FolderPK) "
                                       "VALUES (?,?,'New Template Details...',?)"),
                        {key, m_session.user.key, parent});
    }
    // After a failed insert, commit is never attempted.
    ok = ok && transaction.commit();
    if (!ok) {
        m_lastError = db.lastError();
        reportFailure(Msg::TreeSaveFailed);
        return std::nullopt;
    }
    if (isTemplate)
        m_session.currTemplateKey = key;
    node.number = key;
    return node;
}

// Refuses a folder with any child row, and asks first when daily events use the template. It then
// deletes the Folders row and the Templates row with that key in one transaction; for a folder the
// second delete matches nothing.
bool TemplateTreeStore::deleteTreeRecord(qint64 number)
{
    m_lastError.clear();
    Database &db = m_session.db;
    {
        // Every child counts, also the hidden ones and other users' rows:
        // none may be left without its folder.
        Statement below(db, QStringLiteral("SELECT FolderPK FROM Folders WHERE FolderParent= ?"), {number});
        const bool found = below.next();
        if (!below.isValid()) {
            m_lastError = below.error();
            reportFailure(Msg::TreeDeleteFailed);
            return false;
        }
        if (found) {
            m_session.ShowPrompt(Prompt{Msg::FolderNotEmpty, PromptButtons::Ok, {},
                                        PromptFocus::Ok, false, true});
            return false;
        }
    }
    {
        Statement used(db, QStringLiteral("SELECT EventPK FROM DailyEvents WHERE TemplatePK= ?"), {number});
        const bool found = used.next();
        if (!used.isValid()) {
            m_lastError = used.error();
            reportFailure(Msg::TreeDeleteFailed);
            return false;
        }
        // Only an Ok answer goes on; the events' TemplatePK values are not changed here.
        if (found
            && m_session.ShowPrompt(Prompt{Msg::TemplateInUse, PromptButtons::OkCancel, {},
                                           PromptFocus::Cancel})
                != PromptAnswer::Ok)
            return false;
    }

    Transaction transaction(db);
    const bool ok = transaction.isActive()
        && db.execute(QStringLiteral("DELETE FROM Folders WHERE FolderPK = ?"), {number})
        && db.execute(QStringLiteral("DELETE FROM Templates WHERE TempPK = ?"), {number}) && transaction.commit();
    if (!ok) {
        m_lastError = db.lastError();
        reportFailure(Msg::TreeDeleteFailed);
        return false;
    }
    // The current template key is reset to 0 whichever node was deleted.
    m_session.currTemplateKey = 0;
    return true;
}
