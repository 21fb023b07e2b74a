#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class Session;

// What a node of the template tree is: a folder (also a root) or a
// template, whose node number is its template key.
enum class TemplateNodeKind { Folder, Template };

// One row of Folders as the tree shows it.
struct TemplateTreeNode
{
    qint64 number = 0;  // FolderPK; for a template node also its TempPK
    qint64 parent = 0;  // FolderParent, 0 for a root
    QString prefix;     // "F" folder, "T" template; a root may carry "Q" (protected)
    QString name;       // the caption: the stored name unescaped
    QString openPic;    // image when selected ("FolderO", "Leaf")
    QString closePic;   // image otherwise ("FolderC", "Leaf")
    bool hasChildren = false; // at least one child passes the same filter

    // The node key: prefix and number, e.g. "F12", "T40", "Q2".
    QString key() const;
    TemplateNodeKind kind() const;
};

// Which entries of the tree's right-button menu are enabled.
struct TemplateTreeMenu
{
    bool createEvent = false;
    bool copyTemplateText = false;
    bool newTemplate = false;
    bool editTemplate = false;
    bool renameTemplate = false;
    bool cloneTemplate = false;
    bool createClone = false;
    bool newFolder = false;
    bool renameFolder = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool deleteTemplate = false;
    bool deleteEmptyFolder = false;

    bool operator==(const TemplateTreeMenu &) const = default;
};

// The template tree without widgets: reading its levels (the current user's
// and the shared rows, private folders only while private entries are
// shown), making, renaming and deleting nodes, and the rules of its menu.
// The month view's tree and the find window's folder tree both read the
// diary through it, so both leave out the same rows.
class TemplateTreeStore
{
    Q_DECLARE_TR_FUNCTIONS(TemplateTreeStore)

public:
    enum class SaveMode { Create, Rename };

    explicit TemplateTreeStore(Session &session);

    // The statements of the two loads; with private entries hidden they
    // take one more bound value, the flag 'Y' to leave out.
    static QString rootsSql(bool fmeoShown);
    static QString childrenSql(bool fmeoShown);

    // ---- keys and rules, no diary needed
    static QString prefixOf(TemplateNodeKind kind);
    // "T..." is a template node, everything else a folder.
    static TemplateNodeKind kindOfKey(const QString &key);
    // The number of a key: its value from the second character on (0 when
    // that is not a number).
    static qint64 numberOfKey(const QString &key);
    // A subtree whose root key begins with "Q" can be neither changed nor
    // given children.
    static bool isProtectedRootKey(const QString &rootKey);
    // The enabled menu entries for the last clicked node: its kind, whether
    // it lies in a protected subtree, whether it has children.
    static TemplateTreeMenu menuState(TemplateNodeKind kind, bool protectedSubtree, bool hasChildren);
    // "Add Event in 2007 Mar 5".
    static QString createEventCaption(const QDate &date);

    // ---- reads; nullopt on a read error (lastError() says which)
    std::optional<QList<TemplateTreeNode>> roots();
    // Folders first, then templates, each group in name order.
    std::optional<QList<TemplateTreeNode>> children(qint64 parent);
    // Visits every node below `folder`, level by level in the order of
    // children(). For a folder node `visit` says whether to go into it.
    // False on a read error.
    bool walk(qint64 folder, const std::function<bool(const TemplateTreeNode &)> &visit);

    // True when `parent` holds a node of the same kind with this name (the
    // stored forms are compared, so names with apostrophes are found).
    // `readOk` is set false on a read error (then the answer is true, so
    // that nothing is written on a guess).
    bool folderNameExists(const QString &name, TemplateNodeKind kind, qint64 parent, bool *readOk = nullptr);

    // Create: a new node named `name` under the folder `parent`, numbered
    // "name(n)" when the name is taken; a template node gets its template
    // row too (and becomes the session's current template). Rename: node
    // `number` (a child of `parent`) gets `name`; a sibling of the same kind
    // with that name refuses it. Returns the node as stored (its caption is
    // the stored name); nullopt when refused or failed, after telling the
    // user.
    std::optional<TemplateTreeNode> saveFolderRecord(const QString &name, TemplateNodeKind kind, SaveMode mode,
                                                     qint64 parent, qint64 number = 0);

    // Deletes node `number` with its template row in one transaction. A
    // node with children is refused; a template that events were made from
    // is deleted only when the user confirms (the events keep their
    // template key). True when the node is gone.
    bool deleteTreeRecord(qint64 number);

    // The template's whole description; nullopt when there is no such
    // template (`readOk` false on a read error).
    std::optional<QString> copyTemplateText(qint64 templateKey, bool *readOk = nullptr);

    QString lastError() const { return m_lastError; }

private:
    std::optional<QList<TemplateTreeNode>> load(const QString &sql, QVariantList params);
    std::optional<bool> hasChildren(qint64 number);
    QVariantList filterParams() const;
    void reportFailure(int number);

    Session &m_session;
    QString m_lastError;
};
