/*
 * Shows the template tree as a checkable tree that loads lazily. Only the roots are read at first,
 * and a folder's children are read from the store again each time the folder is ticked, unticked
 * or expanded, replacing whatever was loaded below it. Item changes and expansions come back
 * through nodeChanged and nodeExpanded, which both call populateNodeChilds. The m_loading flag and
 * the signal blockers keep the tree's own edits from looping back into these handlers. choice()
 * then reads the ticks of every loaded item.
 */
#include "FindFolderTree.h"

#include "Messages.h"
#include "Session.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// Each item keeps its node key under this role; keyOf reads it back, and the store's numberOfKey
// and kindOfKey take it apart.
constexpr int kKeyRole = Qt::UserRole;
// "An error has occured. Record could not be populated"

QIcon nodeIcon(const QString &closePic, const QString &openPic)
{
    QStyle *style = QApplication::style();
    auto icon = [style](const QString &name) {
        if (name == QLatin1String("FolderO"))
            return style->standardIcon(QStyle::SP_DirOpenIcon);
        if (name == QLatin1String("FolderC"))
            return style->standardIcon(QStyle::SP_DirClosedIcon);
        return style->standardIcon(QStyle::SP_FileIcon);
    };
    // The closed picture is the normal icon, and the open picture's pixmaps are added for the
    // Selected mode, so a selected folder shows open; any name other than "FolderO" or "FolderC"
    // gets the file icon.
    QIcon result = icon(closePic);
    const QIcon open = icon(openPic);
    for (const QSize &size : open.availableSizes())
        result.addPixmap(open.pixmap(size), QIcon::Selected);
    return result;
}

} // namespace

FindFolderTree::FindFolderTree(Session &session, QWidget *parent)
    : QTreeWidget(parent)
    , m_session(session)
    , m_store(session)
{
    setObjectName(QStringLiteral("tvTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemChanged, this, &FindFolderTree::nodeChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &FindFolderTree::nodeExpanded);
}

QString FindFolderTree::keyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem *FindFolderTree::findNode(const QString &key) const
{
    // Walks every loaded item depth first and returns the first one with `key`; a node not loaded
    // yet is never found, so the result can be null even for a key the store knows.
    for (QTreeWidgetItemIterator it(const_cast<FindFolderTree *>(this)); *it; ++it) {
        if (keyOf(*it) == key)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem *FindFolderTree::makeNode(const TemplateTreeNode &node, bool checked)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, node.name);
    item->setData(0, kKeyRole, node.key());
    item->setIcon(0, nodeIcon(node.closePic.trimmed(), node.openPic.trimmed()));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    // A folder with children gets an expand arrow before they are loaded, so expanding it is what
    // fires nodeExpanded and the read.
    if (node.kind() == TemplateNodeKind::Folder && node.hasChildren)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

bool FindFolderTree::fillTree()
{
    WaitCursor wait;
    // Blocked so that clearing and adding items raises no itemChanged; on a read error the tree is
    // left empty.
    const QSignalBlocker block(this);
    clear();
    const std::optional<QList<TemplateTreeNode>> roots = m_store.roots();
    if (!roots) {
        reportLoadFailure();
        return false;
    }
    for (const TemplateTreeNode &node : *roots)
        addTopLevelItem(makeNode(node, false));
    return true;
}

bool FindFolderTree::populateNodeChilds(QTreeWidgetItem *node, bool checked)
{
    WaitCursor wait;
    const std::optional<QList<TemplateTreeNode>> children =
        m_store.children(TemplateTreeStore::numberOfKey(keyOf(node)));
    // On a read error the old children stay and nothing is reported here; both callers report it
    // themselves.
    if (!children)
        return false;
    // Loading changes ticks and expands the node: none of that is the user's.
    m_loading = true;
    const QSignalBlocker block(this);
    // The whole old subtree is deleted, so ticks and loads further down are lost and every new
    // child takes `checked`.
    qDeleteAll(node->takeChildren());
    for (const TemplateTreeNode &child : *children)
        node->addChild(makeNode(child, checked));
    node->setChildIndicatorPolicy(children->isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                      : QTreeWidgetItem::ShowIndicator);
    expandItem(node);
    m_loading = false;
    return true;
}

void FindFolderTree::nodeChanged(QTreeWidgetItem *item, int column)
{
    if (m_loading || column != 0)
        return;
    // A template's tick changes nothing around it: the walk of a ticked
    // folder leaves an unticked template out by itself.
    if (TemplateTreeStore::kindOfKey(keyOf(item)) == TemplateNodeKind::Template)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    if (!populateNodeChilds(item, checked))
        reportLoadFailure();
    // Signals are blocked, so the parent's own nodeChanged does not run: its children are not
    // reloaded and only the direct parent is unticked, not the ones above it.
    if (!checked && item->parent()) {
        const QSignalBlocker block(this);
        item->parent()->setCheckState(0, Qt::Unchecked);
    }
}

void FindFolderTree::nodeExpanded(QTreeWidgetItem *item)
{
    if (m_loading || TemplateTreeStore::kindOfKey(keyOf(item)) == TemplateNodeKind::Template)
        return;
    // Every expand reloads from the store with the folder's current tick, so ticks changed on its
    // children are replaced.
    if (!populateNodeChilds(item, item->checkState(0) == Qt::Checked))
        reportLoadFailure();
}

void FindFolderTree::reportLoadFailure()
{
    m_session.ShowPrompt(Prompt{Msg::RecordNotPopulated});
}

TemplateChoice FindFolderTree::choice() const
{
    TemplateChoice result;
    // Only loaded items are visited; an unticked node of either kind goes to excluded, and a
    // ticked one goes to templates or folders by its key's kind.
    for (QTreeWidgetItemIterator it(const_cast<FindFolderTree *>(this)); *it; ++it) {
        const QString key = keyOf(*it);
        const qint64 number = TemplateTreeStore::numberOfKey(key);
        if ((*it)->checkState(0) != Qt::Checked)
            result.excluded.insert(number);
        else if (TemplateTreeStore::kindOfKey(key) == TemplateNodeKind::Template)
            result.templates.append(number);
        else
            result.folders.append(number);
    }
    return result;
}
