#pragma once

#include "TemplateChoice.h"
#include "TemplateTreeStore.h"

#include <QTreeWidget>

class Session;

// The find window's folder tree: the template tree with a check box on
// every node, loaded lazily. Ticking or unticking a folder reloads its
// children with the same tick; unticking a folder also unticks its parent,
// so that the parent no longer stands for everything below it.
class FindFolderTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FindFolderTree(Session &session, QWidget *parent = nullptr);

    // Loads the root folders; false on a read error (told to the user).
    bool fillTree();
    // Reloads the children of a folder node, each ticked as `checked`, and
    // expands it; false on a read error.
    bool populateNodeChilds(QTreeWidgetItem *node, bool checked);

    // The ticks of the loaded nodes.
    TemplateChoice choice() const;
    TemplateTreeStore &store() { return m_store; }

    static QString keyOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *findNode(const QString &key) const;

private:
    QTreeWidgetItem *makeNode(const TemplateTreeNode &node, bool checked);
    void nodeChanged(QTreeWidgetItem *item, int column);
    void nodeExpanded(QTreeWidgetItem *item);
    void reportLoadFailure();

    Session &m_session;
    TemplateTreeStore m_store;
    bool m_loading = false;
};
