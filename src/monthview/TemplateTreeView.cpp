/*
 * Shows the template tree in a QTreeWidget, loading the roots in fillTemplateTree and each
 * folder's children whenever it is clicked or first expanded, with every read and write going
 * through TemplateTreeStore. Each item keeps only its node key in KeyRole; its number and kind
 * come from that key, and its protection comes from the key of its top-level ancestor. The
 * right-button menu is built once with every entry disabled, and setTreeMenu sets it from
 * TemplateTreeStore::menuState just before it pops up. A rename runs through the item editor:
 * renameNode records the item and its old caption, nodeChanged saves the typed caption or restores
 * the old one, and closeEditor clears the record. Commands that need an editor emit signals for
 * the window instead of opening one, and a left drag of a template starts a QDrag carrying its
 * number.
 */
#include "TemplateTreeView.h"

#include "DayEntryIcons.h"
#include "Messages.h"
#include "Session.h"
#include "TemplateDrag.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {


// The picture names treePicture tells apart; any other name, the closed folder's included, draws
// the closed folder.
const QString kFolderOpen = QStringLiteral("FolderO");
const QString kLeaf = QStringLiteral("Leaf");

// ---- the tree's images, drawn on the 16 x 16 grid of the event icons

void drawFolderBack(QPainter &p, const QColor &fill)
{
    // The folder's back with its tab on the upper left; both folder pictures draw it first and
    // then paint their front over it.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x0c), 1.0));
    p.setBrush(fill);
    p.drawPath(back);
}

void drawClosedFolder(QPainter &p)
{
    drawFolderBack(p, QColor(0xe0, 0xa8, 0x30));
    // The front panel covers the back from just below the tab down to the bottom edge, shaded from
    // top to bottom.
    QLinearGradient front(0, 6, 0, 13.5);
    front.setColorAt(0, QColor(0xff, 0xe0, 0x8a));
    front.setColorAt(1, QColor(0xf0, 0xb8, 0x40));
    p.setBrush(front);
    p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
}

void drawOpenFolder(QPainter &p)
{
    // The back is filled before the white sheet and the flap, so both of them cover it.
    drawFolderBack(p, QColor(0xc8, 0x90, 0x20));
    // A white sheet inside, then the front flap folded down.
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 4.5, 9.0, 6.0));
    QPainterPath flap;
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.0, 13.5);
    flap.lineTo(1.0, 13.5);
    flap.closeSubpath();
    QLinearGradient front(0, 7.5, 0, 13.5);
    front.setColorAt(0, QColor(0xff, 0xe8, 0xa0));
    front.setColorAt(1, QColor(0xf0, 0xbc, 0x48));
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x0c), 1.0));
    p.setBrush(front);
    p.drawPath(flap);
}

void drawLeaf(QPainter &p)
{
    // Two curves from the lower-left tip to the upper-right tip and back make the leaf's outline.
    QPainterPath leaf;
    leaf.moveTo(3.0, 13.0);
    leaf.cubicTo(1.5, 6.5, 6.5, 2.0, 14.5, 1.5);
    leaf.cubicTo(14.5, 9.5, 9.5, 14.0, 3.0, 13.0);
    QLinearGradient fill(3, 13, 14, 2);
    fill.setColorAt(0, QColor(0x2e, 0x8b, 0x3a));
    fill.setColorAt(1, QColor(0x8c, 0xd0, 0x5a));
    p.setPen(QPen(QColor(0x1e, 0x5e, 0x24), 1.0));
    p.setBrush(fill);
    p.drawPath(leaf);
    // Stem and middle vein.
    p.setPen(QPen(QColor(0x1e, 0x5e, 0x24), 1.1, Qt::SolidLine, Qt::RoundCap));
    // One line drawn from outside the leaf to near its far tip serves as both the stem and the
    // middle vein.
    p.drawLine(QPointF(1.0, 15.0), QPointF(11.5, 4.5));
}

// Draws the named picture at `size` pixels through DayEntryIcons::paintOnGrid, passing the drawing
// as a callback that works in the 16 x 16 grid coordinates the draw functions use.
QPixmap treePicture(const QString &pic, int size)
{
    const auto draw = [&pic](QPainter &p) {
        if (pic == kLeaf)
            drawLeaf(p);
        else if (pic == kFolderOpen)
            drawOpenFolder(p);
        else
            drawClosedFolder(p);
    };
    return QPixmap::fromImage(DayEntryIcons::paintOnGrid(size, draw));
}

} // namespace

// The view owns its own TemplateTreeStore on the same session, so every read and write of the tree
// goes through m_store.
TemplateTreeView::TemplateTreeView(Session &session, QWidget *parent)
    : QTreeWidget(parent)
    , m_session(session)
    , m_store(session)
{
    setObjectName(QStringLiteral("tvTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Captions change only through the menu's rename, and nodes never move:
    // the drag below only carries a template to a day.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(false);
    // A double click makes an event (connected below) instead of opening or closing the folder.
    setExpandsOnDoubleClick(false);
    setIconSize(QSize(16, 16));
    createMenu();

    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClicked(node); });
    // The node becomes current first because createEvent works on the current item, not on the one
    // passed.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        setCurrentItem(node);
        createEvent();
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { nodeExpanded(node); });
    // nodeChanged ignores every item except the one being renamed, and the setText calls elsewhere
    // in this view run under a QSignalBlocker, so they do not arrive here.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) { nodeChanged(node); });
}

// ------------------------------------------------------------------ menu

QAction *TemplateTreeView::addEntry(const char *objectName, const QString &caption)
{
    // Each entry starts disabled and is stored under its object name, the name setTreeMenu looks
    // it up by.
    QAction *action = m_mnuTemplates->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setEnabled(false);
    m_actions.insert(action->objectName(), action);
    return action;
}

void TemplateTreeView::createMenu()
{
    // Both rename entries run the same renameNode, and both delete entries run deleteNode, each
    // with its own prompt number.
    m_mnuTemplates = new QMenu(tr("Templates"), this);
    m_mnuTemplates->setObjectName(QStringLiteral("mnuTemplates"));
    connect(addEntry("mnuCreateEvent", tr("Create Event")), &QAction::triggered, this, &TemplateTreeView::createEvent);
    connect(addEntry("mnuCopyTextTemplate", tr("Copy Template Text")), &QAction::triggered, this,
            [this] { copyTemplateText(numberOf(currentItem())); });
    m_mnuTemplates->addSeparator();
    connect(addEntry("mnuNewTemplate", tr("New Template")), &QAction::triggered, this, &TemplateTreeView::newTemplate);
    connect(addEntry("mnuEditTemplate", tr("Edit Template")), &QAction::triggered, this,
            &TemplateTreeView::editTemplate);
    connect(addEntry("mnuRenameTemplate", tr("Rename Template")), &QAction::triggered, this,
            &TemplateTreeView::renameNode);
    m_mnuTemplates->addSeparator();
    addEntry("mnuCloneTemplate", tr("Clone Template"));
    addEntry("mnuCreateClone", tr("Create Clone"));
    m_mnuTemplates->addSeparator();
    connect(addEntry("mnuNewFolder", tr("New Folder")), &QAction::triggered, this, &TemplateTreeView::newFolder);
    connect(addEntry("mnuRenameFolder", tr("Rename Folder")), &QAction::triggered, this,
            &TemplateTreeView::renameNode);
    m_mnuTemplates->addSeparator();
    addEntry("mnuCutTempFolder", tr("Cut"));
    addEntry("mnuCopyTempFolder", tr("Copy"));
    addEntry("mnuPasteTempFolder", tr("Paste"));
    m_mnuTemplates->addSeparator();
    connect(addEntry("mnuDeleteTemplate", tr("Delete Template")), &QAction::triggered, this,
            [this] { deleteNode(Msg::DeleteTreeTemplate); });
    connect(addEntry("mnuDeleteEmptyFolder", tr("Delete Empty Folder")), &QAction::triggered, this,
            [this] { deleteNode(Msg::DeleteTreeFolder); });
}

void TemplateTreeView::setTreeMenu()
{
    QTreeWidgetItem *node = currentItem();
    TemplateTreeMenu menu;
    // With no current item the default TemplateTreeMenu leaves every entry disabled. The child
    // count reflects current rows because a right click reloads the node before this runs.
    if (node)
        menu = TemplateTreeStore::menuState(kindOf(node), isProtected(node), node->childCount() > 0);
    const std::pair<const char *, bool> states[] = {
        {"mnuCreateEvent", menu.createEvent},       {"mnuCopyTextTemplate", menu.copyTemplateText},
        {"mnuNewTemplate", menu.newTemplate},       {"mnuEditTemplate", menu.editTemplate},
        {"mnuRenameTemplate", menu.renameTemplate}, {"mnuCloneTemplate", menu.cloneTemplate},
        {"mnuCreateClone", menu.createClone},       {"mnuNewFolder", menu.newFolder},
        {"mnuRenameFolder", menu.renameFolder},     {"mnuCutTempFolder", menu.cut},
        {"mnuCopyTempFolder", menu.copy},           {"mnuPasteTempFolder", menu.paste},
        {"mnuDeleteTemplate", menu.deleteTemplate}, {"mnuDeleteEmptyFolder", menu.deleteEmptyFolder},
    };
    // m_actions.value gives null for an unknown name, so each name here must match one given in
    // createMenu.
    for (const auto &[name, enabled] : states)
        m_actions.value(QString::fromLatin1(name))->setEnabled(enabled);
    // For a template node the entry names the session's current day, e.g. "Add Event in 2007 Mar
    // 5" when the current day is 5 March 2007.
    m_actions.value(QStringLiteral("mnuCreateEvent"))
        ->setText(menu.createEvent ? TemplateTreeStore::createEventCaption(
                                         QDate(m_session.currYear, m_session.currMonth, m_session.currDay))
                                   : tr("Create Event"));
}

// ----------------------------------------------------------------- nodes

QString TemplateTreeView::keyOf(const QTreeWidgetItem *node)
{
    // A null item gives an empty key, which numberOfKey turns into 0 and kindOfKey into Folder.
    return node ? node->data(0, KeyRole).toString() : QString();
}

qint64 TemplateTreeView::numberOf(const QTreeWidgetItem *node)
{
    return TemplateTreeStore::numberOfKey(keyOf(node));
}

TemplateNodeKind TemplateTreeView::kindOf(const QTreeWidgetItem *node)
{
    return TemplateTreeStore::kindOfKey(keyOf(node));
}

bool TemplateTreeView::isProtected(const QTreeWidgetItem *node)
{
    // Climbs to the top-level item, since only a root key can carry the "Q" prefix; a template
    // three levels below "Q2" is therefore protected.
    while (node && node->parent())
        node = node->parent();
    return TemplateTreeStore::isProtectedRootKey(keyOf(node));
}

QTreeWidgetItem *TemplateTreeView::findNode(const QString &key) const
{
    // Walks every loaded item in pre-order, so nodes in folders not yet read are not found. The
    // const_cast is needed because the iterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<TemplateTreeView *>(this)); *it; ++it) {
        if (keyOf(*it) == key)
            return *it;
    }
    return nullptr;
}

QIcon TemplateTreeView::iconFor(const QString &closePic, const QString &openPic)
{
    // Icons are cached by their pair of picture names, e.g. "FolderC|FolderO", so each pair is
    // drawn only once per view.
    const QString cacheKey = closePic + QLatin1Char('|') + openPic;
    auto found = m_icons.constFind(cacheKey);
    if (found != m_icons.constEnd())
        return *found;
    QIcon icon;
    // Two sizes let QIcon pick the closer one for the size it is asked for.
    for (int size : {16, 32}) {
        icon.addPixmap(treePicture(closePic, size), QIcon::Normal);
        // The selected node shows its "open" picture.
        icon.addPixmap(treePicture(openPic, size), QIcon::Selected);
    }
    m_icons.insert(cacheKey, icon);
    return icon;
}

void TemplateTreeView::showNode(QTreeWidgetItem *item, const TemplateTreeNode &node)
{
    // Signals are blocked so that filling the item is not taken as a rename by nodeChanged.
    const QSignalBlocker quiet(this);
    item->setText(0, node.name);
    item->setData(0, KeyRole, node.key());
    item->setIcon(0, iconFor(node.closePic, node.openPic));
    // renameNode's editItem needs the item to be editable; with the edit triggers off, that call
    // is the only way an editor opens.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Children load when the folder is opened; the marker shows beforehand
    // that there is something to open.
    item->setChildIndicatorPolicy(node.hasChildren ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem *TemplateTreeView::makeNode(const TemplateTreeNode &node)
{
    auto *item = new QTreeWidgetItem;
    showNode(item, node);
    return item;
}

void TemplateTreeView::fillTemplateTree()
{
    WaitCursor wait;
    // Cleared before clear() deletes every item, so no pointer to a deleted item remains.
    m_renaming = nullptr;
    clear();
    // The flag is recorded before the read, so syncFmeoFilter compares against the flag this build
    // used even when the read fails.
    m_builtWithFmeo = m_session.fmeoShown;
    const std::optional<QList<TemplateTreeNode>> roots = m_store.roots();
    if (!roots) {
        m_session.ShowPrompt(Prompt{Msg::RecordNotPopulated, PromptButtons::Ok, {}, PromptFocus::Ok});
        return;
    }
    for (const TemplateTreeNode &node : *roots)
        addTopLevelItem(makeNode(node));
}

bool TemplateTreeView::syncFmeoFilter()
{
    if (m_builtWithFmeo == m_session.fmeoShown)
        return false;
    fillTemplateTree();
    return true;
}

bool TemplateTreeView::populateNodeChilds(QTreeWidgetItem *node)
{
    if (!node)
        return false;
    WaitCursor wait;
    // Blocked so that neither the new items nor setExpanded below send signals back into this
    // view.
    const QSignalBlocker quiet(this);
    // An edit open on a child would point at an item that is about to be deleted.
    if (m_renaming && m_renaming->parent() == node)
        m_renaming = nullptr;
    // The old children are deleted before the read, so a failed read leaves the folder empty.
    qDeleteAll(node->takeChildren());
    const std::optional<QList<TemplateTreeNode>> children = m_store.children(numberOf(node));
    if (!children)
        return false;
    for (const TemplateTreeNode &child : *children)
        node->addChild(makeNode(child));
    // An emptied folder loses its expand marker, and a folder that has gained children gets one.
    node->setChildIndicatorPolicy(children->isEmpty() ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                      : QTreeWidgetItem::ShowIndicator);
    node->setExpanded(true);
    return true;
}

bool TemplateTreeView::loadChildrenOrTell(QTreeWidgetItem *node)
{
    // Marks the load, so an itemExpanded arriving during it does not start a second load.
    m_populating = true;
    const bool ok = populateNodeChilds(node);
    m_populating = false;
    if (!ok)
        m_session.ShowPrompt(Prompt{Msg::RecordNotPopulated, PromptButtons::Ok, {}, PromptFocus::Ok});
    return ok;
}

void TemplateTreeView::nodeClicked(QTreeWidgetItem *node)
{
    // A click ends any left press that could still have become a drag.
    m_leftDown = false;
    if (!node)
        return;
    // Every click reads the folder again, so it shows what others changed.
    loadChildrenOrTell(node);
}

void TemplateTreeView::nodeExpanded(QTreeWidgetItem *node)
{
    // Opened by its marker or the keyboard before it was ever clicked.
    if (m_populating || node->childCount() > 0)
        return;
    loadChildrenOrTell(node);
}

// -------------------------------------------------------------- commands

void TemplateTreeView::createEvent()
{
    QTreeWidgetItem *node = currentItem();
    if (!node || kindOf(node) != TemplateNodeKind::Template)
        return;
    const qint64 key = numberOf(node);
    // The key is set before the prompt, so it remains set even when the user cancels.
    m_session.currTemplateKey = key;
    if (m_session.editorOpen
        && m_session.ShowPrompt(Prompt{Msg::ReplaceEditorContent, PromptButtons::OkCancel, {}, PromptFocus::Ok})
            != PromptAnswer::Ok)
        return;
    emit createEventRequested(key);
}

void TemplateTreeView::copyTemplateText(qint64 templateKey)
{
    QClipboard *clipboard = QApplication::clipboard();
    // The clipboard is emptied first, so after a missing template or a read error it holds
    // nothing, not older text.
    clipboard->clear();
    bool readOk = true;
    const std::optional<QString> text = m_store.copyTemplateText(templateKey, &readOk);
    if (text) {
        clipboard->setText(*text);
    } else if (!readOk) {
        m_session.ShowPrompt(Prompt{Msg::TemplateTextReadFailed, PromptButtons::Ok,
                                    MessageText(Msg::TemplateTextReadFailed).arg(m_store.lastError()),
                                    PromptFocus::Ok, false, true});
    }
}

void TemplateTreeView::newFolder()
{
    createNode(TemplateNodeKind::Folder);
}

void TemplateTreeView::newTemplate()
{
    createNode(TemplateNodeKind::Template);
}

void TemplateTreeView::createNode(TemplateNodeKind kind)
{
    QTreeWidgetItem *folder = currentItem();
    // New nodes can go only into an unprotected folder. The current template key is reset before
    // the save, which makes a new template the current one.
    if (!folder || kindOf(folder) != TemplateNodeKind::Folder || isProtected(folder))
        return;
    m_session.currTemplateKey = 0;
    const bool isTemplate = kind == TemplateNodeKind::Template;
    // The node is made under a default caption, which saveFolderRecord numbers when that caption
    // is already taken in the folder.
    const std::optional<TemplateTreeNode> node = m_store.saveFolderRecord(
        isTemplate ? tr("New Template") : tr("New Folder"), kind, TemplateTreeStore::SaveMode::Create,
        numberOf(folder));
    if (!node)
        return;
    // The folder is read again, so the new node stands in its sorted place
    // with the name that was stored.
    QTreeWidgetItem *item = nullptr;
    if (loadChildrenOrTell(folder))
        item = findNode(node->key());
    // When the reload fails, or the new key is not among the rows read, the stored node is added
    // at the end of the folder.
    if (!item) {
        item = makeNode(*node);
        folder->addChild(item);
        folder->setExpanded(true);
    }
    setCurrentItem(item);
    scrollToItem(item);
    // The caption editor opens at once so the user can name the node; for a template, that rename
    // goes on to ask for the template editor.
    renameNode();
}

void TemplateTreeView::editTemplate()
{
    QTreeWidgetItem *node = currentItem();
    if (!node || kindOf(node) != TemplateNodeKind::Template)
        return;
    // The event key is zeroed so the editor works on the template, not on an event.
    m_session.currEventKey = 0;
    m_session.currTemplateKey = numberOf(node);
    emit editTemplateRequested(m_session.currTemplateKey);
}

void TemplateTreeView::renameNode()
{
    QTreeWidgetItem *node = currentItem();
    if (!node || isProtected(node))
        return;
    // Recorded for nodeChanged, which acts only on this item, and for restoring the caption when
    // the new name is not taken.
    m_renaming = node;
    m_nameBefore = node->text(0);
    editItem(node, 0);
}

void TemplateTreeView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A changed caption has been handled (nodeChanged) before the editor
    // closes; an edit left unchanged or cancelled ends here.
    QTreeWidget::closeEditor(editor, hint);
    m_renaming = nullptr;
}

void TemplateTreeView::nodeChanged(QTreeWidgetItem *node)
{
    if (!node || node != m_renaming)
        return;
    // Cleared before anything else, so one edit is saved at most once.
    m_renaming = nullptr;
    const QString typed = node->text(0);
    const auto restore = [this, node] {
        const QSignalBlocker quiet(this);
        node->setText(0, m_nameBefore);
    };
    // The same name in other letter case or with blanks around it (names
    // are stored trimmed), or no name at all, changes nothing.
    if (typed.trimmed().compare(m_nameBefore, Qt::CaseInsensitive) == 0 || typed.trimmed().isEmpty()) {
        restore();
        return;
    }
    const TemplateNodeKind kind = kindOf(node);
    const std::optional<TemplateTreeNode> saved = m_store.saveFolderRecord(
        typed, kind, TemplateTreeStore::SaveMode::Rename, numberOf(node->parent()), numberOf(node));
    if (!saved) {
        restore();
        return;
    }
    {
        const QSignalBlocker quiet(this);
        // The stored name is shown, which can differ from what was typed, e.g. without the blanks
        // around it.
        node->setText(0, saved->name);
    }
    if (kind == TemplateNodeKind::Template) {
        // A named template goes on to have its details filled in.
        m_session.currEventKey = 0;
        m_session.currTemplateKey = saved->number;
        emit editTemplateRequested(saved->number);
    }
}

void TemplateTreeView::deleteNode(int promptNumber)
{
    QTreeWidgetItem *node = currentItem();
    const qint64 number = numberOf(node);
    // Refused while an editor is open, for a node whose key gives the number 0, and under a
    // protected root; the store itself refuses a node that has children.
    if (!node || m_session.editorOpen || number == 0 || isProtected(node))
        return;
    if (m_session.ShowPrompt(Prompt{promptNumber, PromptButtons::OkCancel, {},
                                    PromptFocus::Delete, false, true})
        != PromptAnswer::Ok)
        return;
    // The parent is taken before `delete node` detaches the item from it.
    QTreeWidgetItem *parent = node->parent();
    if (!m_store.deleteTreeRecord(number))
        return;
    if (m_renaming == node)
        m_renaming = nullptr;
    delete node;
    if (parent) {
        // An emptied folder loses its expand marker and becomes the current item.
        if (parent->childCount() == 0)
            parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        setCurrentItem(parent);
    }
}

// ---------------------------------------------------------------- input

void TemplateTreeView::mousePressEvent(QMouseEvent *event)
{
    // A right press does not reach QTreeWidget::mousePressEvent, so it starts no selection of its
    // own. The node under the pointer is read again so the menu's children test sees the current
    // rows.
    if (event->button() == Qt::RightButton) {
        // The node under the pointer becomes the one the menu works on.
        if (QTreeWidgetItem *node = itemAt(event->position().toPoint())) {
            setCurrentItem(node);
            nodeClicked(node);
        }
        // Over blank space the menu still opens, for the item that was already current.
        if (currentItem()) {
            setTreeMenu();
            m_mnuTemplates->popup(event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    // m_leftDown is set only for a press on an item, so a drag cannot start from blank space.
    if (event->button() == Qt::LeftButton) {
        m_leftDown = itemAt(event->position().toPoint()) != nullptr;
        m_pressPos = event->position().toPoint();
    }
}

void TemplateTreeView::mouseMoveEvent(QMouseEvent *event)
{
    // Without a pending left press the move goes to QTreeWidget as usual.
    if (!m_leftDown || !(event->buttons() & Qt::LeftButton)) {
        m_leftDown = false;
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // Small moves are not passed on while the press may still become a drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // The item is taken at the press point, not at the pointer, so a quick move still drags the
    // item that was pressed.
    QTreeWidgetItem *node = itemAt(m_pressPos);
    m_leftDown = false;
    // Only templates travel; folders stay where they are.
    if (node && kindOf(node) == TemplateNodeKind::Template)
        startNodeDrag(node);
}

void TemplateTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    m_leftDown = false;
    QTreeWidget::mouseReleaseEvent(event);
}

void TemplateTreeView::startNodeDrag(QTreeWidgetItem *node)
{
    setCurrentItem(node);
    // The node's own picture and caption, as the tree shows them.
    const QRect rect = visualItemRect(node);
    auto *drag = new QDrag(this);
    // Only the template's number travels in the mime data; a day list reads it back and reports it
    // as a drop.
    drag->setMimeData(TemplateDrag::mimeData(numberOf(node)));
    drag->setPixmap(viewport()->grab(rect));
    // The hot spot keeps the grabbed image where it was under the pointer at the press.
    drag->setHotSpot(m_pressPos - rect.topLeft());
    drag->exec(Qt::CopyAction);
}

void TemplateTreeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Return, Enter and Space make an event from the current template, the same as a double click.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        createEvent();
        event->accept();
        return;
    case Qt::Key_Delete:
        // Delete asks with its own prompt number, unlike the two menu entries.
        deleteNode(Msg::DeleteTreeNodeKey);
        event->accept();
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}
