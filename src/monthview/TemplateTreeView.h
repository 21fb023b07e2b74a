#pragma once

#include "TemplateTreeStore.h"

#include <QHash>
#include <QIcon>
#include <QPoint>
#include <QTreeWidget>

class QAction;
class QMenu;
class Session;

// The template tree beside the month: folders and templates loaded level by
// level as the user opens them, the right-button menu, renames in place and
// the drag of a template onto a day. It decides nothing about the diary
// itself (TemplateTreeStore does) and opens no editor: it tells the window
// that places it what to open.
class TemplateTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    // Item data: the node key ("F12", "T40", "Q2").
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit TemplateTreeView(Session &session, QWidget *parent = nullptr);

    // Clears the tree and loads the roots (at start and whenever private
    // entries are shown or hidden).
    void fillTemplateTree();
    // Reloads the children of `node` and opens it; false when they could
    // not be read (the caller tells the user).
    bool populateNodeChilds(QTreeWidgetItem *node);
    // Rebuilds the tree when private entries were shown or hidden since the
    // last fill, wherever that happened; true when it did.
    bool syncFmeoFilter();

    QTreeWidgetItem *findNode(const QString &key) const;
    static QString keyOf(const QTreeWidgetItem *node);
    static qint64 numberOf(const QTreeWidgetItem *node);
    static TemplateNodeKind kindOf(const QTreeWidgetItem *node);
    // Whether the node lies under a protected ("Q") root.
    static bool isProtected(const QTreeWidgetItem *node);

    // The right-button menu (object name "mnuTemplates"), set for the
    // current node by setTreeMenu.
    QMenu *templateMenu() const { return m_mnuTemplates; }
    void setTreeMenu();

    TemplateTreeStore &store() { return m_store; }

    // The tree's commands on the current node, as the menu runs them.
    void createEvent();
    void copyTemplateText(qint64 templateKey);
    void newFolder();
    void newTemplate();
    void editTemplate();
    // Starts the in-place edit of the node's caption.
    void renameNode();
    bool isEditingCaption() const { return state() == QAbstractItemView::EditingState; }
    // Asks `promptNumber` ("Do you want to delete this record?") and
    // deletes the node.
    void deleteNode(int promptNumber);

signals:
    // A template is to make an event on the current day. The session's
    // current template key is set, and the user has agreed to replace an
    // open editor's content.
    void createEventRequested(qint64 templateKey);
    // A template's details are to be edited (current event key 0, current
    // template key set).
    void editTemplateRequested(qint64 templateKey);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void createMenu();
    QAction *addEntry(const char *objectName, const QString &caption);
    QTreeWidgetItem *makeNode(const TemplateTreeNode &node);
    void showNode(QTreeWidgetItem *item, const TemplateTreeNode &node);
    void nodeClicked(QTreeWidgetItem *node);
    void nodeExpanded(QTreeWidgetItem *node);
    void nodeChanged(QTreeWidgetItem *node);
    void createNode(TemplateNodeKind kind);
    bool loadChildrenOrTell(QTreeWidgetItem *node);
    void startNodeDrag(QTreeWidgetItem *node);
    QIcon iconFor(const QString &closePic, const QString &openPic);

    Session &m_session;
    TemplateTreeStore m_store;
    QMenu *m_mnuTemplates = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QIcon> m_icons;

    bool m_builtWithFmeo = false;
    bool m_populating = false;
    // A left press on a template may become a drag.
    bool m_leftDown = false;
    QPoint m_pressPos;
    // The node whose caption is being edited and its caption before.
    QTreeWidgetItem *m_renaming = nullptr;
    QString m_nameBefore;
};
