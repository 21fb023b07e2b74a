#include "DayEntriesList.h"

#include "FrameOutline.h"
#include "TemplateDrag.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

namespace {

const QString kFileMark = QString(QChar(0x00B6)) + QLatin1Char(' ');

// Starts an in-place edit from the line's text without its file mark; the
// list, not the delegate, takes the finished text.
class LineEditDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        auto *list = qobject_cast<QListWidget *>(parent());
        if (!line || !list) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        line->setText(DayEntriesList::editTextOf(list->item(index.row())));
        line->selectAll();
    }

    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};

} // namespace

DayEntriesList::DayEntriesList(int day, QWidget *parent)
    : QListWidget(parent)
    , m_day(day)
{
    setObjectName(QStringLiteral("lstDayEntries_%1").arg(day));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setIconSize(QSize(16, 16));
    // All lines share one size (the column's width), which also keeps
    // filling a month cheap.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new LineEditDelegate(this));
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    m_rowHeight = qMax(QFontMetrics(font()).height(), iconSize().height()) + 2;
    // A padded list fills its padding like its lines' ground.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, ground.color(QPalette::Base));
    setPalette(ground);
    setAutoFillBackground(true);
}

void DayEntriesList::setContentOffset(const QPoint &offset)
{
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    setViewportMargins(offset.x(), offset.y(), 0, 0);
}

void DayEntriesList::setColumnWidth(int pixels)
{
    if (pixels == m_columnWidth)
        return;
    m_columnWidth = pixels;
    const QSize size = lineSize();
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(size);
}

QSize DayEntriesList::lineSize() const
{
    // A column as wide as the list fits beside the frame and the vertical
    // scroll bar, so that only longer columns scroll sideways.
    const int chrome = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(qMax(1, m_columnWidth - chrome), m_rowHeight);
}

qint64 DayEntriesList::eventKeyOf(const QListWidgetItem *item)
{
    if (!item)
        return 0;
    return item->data(KeyRole).toString().mid(1).toLongLong();
}

QString DayEntriesList::editTextOf(const QListWidgetItem *item)
{
    if (!item)
        return QString();
    const QVariant editText = item->data(EditTextRole);
    if (editText.isValid())
        return editText.toString();
    const QString text = item->text();
    return text.startsWith(kFileMark) ? text.mid(kFileMark.size()) : text;
}

QListWidgetItem *DayEntriesList::appendLine(const QString &key, const QString &text, int iconIndex, const QIcon &icon,
                                            const QString &secondColumn, const QVariant &editText)
{
    // Everything is set before the line joins the list, so that adding it
    // is the only change the view hears of.
    auto *line = new QListWidgetItem(icon, text);
    line->setData(KeyRole, key);
    line->setData(IconIndexRole, iconIndex);
    if (!secondColumn.isEmpty())
        line->setData(SecondColumnRole, secondColumn);
    if (editText.isValid())
        line->setData(EditTextRole, editText);
    line->setFlags(line->flags() | Qt::ItemIsEditable);
    line->setSizeHint(lineSize());
    addItem(line);
    return line;
}

bool DayEntriesList::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_inViewportEvent && count() > 0) {
        // The view lays its lines out when it is painted, if a change left
        // that pending; asking where the first line lies does the same.
        rectForIndex(model()->index(0, 0));
        if (paintFrameAndCorner())
            return true;
    }
    return QListWidget::event(event);
}

bool DayEntriesList::viewportEvent(QEvent *event)
{
    const bool outer = m_inViewportEvent;
    m_inViewportEvent = true;
    const bool handled = QListWidget::viewportEvent(event);
    m_inViewportEvent = outer;
    return handled;
}

bool DayEntriesList::paintFrameAndCorner()
{
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const std::optional<FrameOutline::Outline> outline = FrameOutline::uniformOutline(frame, this);
    if (!outline || style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, &frame, this) != 0)
        return false;
    QPainter painter(this);
    // Between two scroll bars lies a corner, where the scroll bars' boxes
    // meet.
    const QWidget *vertical = verticalScrollBar()->parentWidget();
    const QWidget *horizontal = horizontalScrollBar()->parentWidget();
    if (vertical && horizontal && vertical != this && horizontal != this && vertical->isVisibleTo(this)
        && horizontal->isVisibleTo(this)) {
        QStyleOption corner;
        corner.initFrom(this);
        corner.rect = QRect(vertical->x(), horizontal->y(), vertical->width(), horizontal->height());
        style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &corner, &painter, this);
    }
    FrameOutline::paint(painter, frame.rect, *outline);
    return true;
}

// --------------------------------------------------------- in-place edits

bool DayEntriesList::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on a selected line only arms a timer; the edit itself comes
    // back here when it fires. Ask the window only when an editor opens.
    const bool opens = index.isValid() && trigger != SelectedClicked && (trigger & editTriggers())
        && (index.flags() & Qt::ItemIsEditable) && state() != EditingState;
    if (opens) {
        bool cancel = false;
        emit beforeLabelEdit(index.row(), &cancel);
        if (cancel)
            return false;
        m_editRow = index.row();
        m_editOriginal = editTextOf(item(index.row()));
        m_editCommitted = false;
    }
    return QListWidget::edit(index, trigger, event);
}

void DayEntriesList::commitData(QWidget *editor)
{
    // The line keeps its text; the window writes the new one and refills.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        m_editText = line->text();
        m_editCommitted = true;
    }
}

void DayEntriesList::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint)
{
    const bool committed = m_editCommitted;
    const QString text = m_editText;
    const int row = m_editRow;
    m_editCommitted = false;
    m_editRow = -1;
    // Never on to the next line: the day is read again after a save.
    QListWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (committed && row >= 0 && text != m_editOriginal)
        emit afterLabelEdit(row, text);
}

// ------------------------------------------------------- keys and mouse

void DayEntriesList::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState) {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (modifiers == Qt::NoModifier) {
                emit openRequested(currentRow());
                event->accept();
                return;
            }
            break;
        case Qt::Key_Delete:
            if (modifiers == Qt::NoModifier) {
                emit deleteRequested(currentRow());
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    QListWidget::keyPressEvent(event);
}

void DayEntriesList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit openRequested(index.row());
}

void DayEntriesList::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    emit contextMenuRequested(event->globalPos(), index.isValid() ? index.row() : -1);
    event->accept();
}

// ----------------------------------------------------------------- drops

void DayEntriesList::dragEnterEvent(QDragEnterEvent *event)
{
    if (!TemplateDrag::templateKey(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit templateDragOver();
}

void DayEntriesList::dragMoveEvent(QDragMoveEvent *event)
{
    if (!TemplateDrag::templateKey(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit templateDragOver();
}

void DayEntriesList::dropEvent(QDropEvent *event)
{
    const std::optional<qint64> key = TemplateDrag::templateKey(event->mimeData());
    if (!key) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit templateDropped(*key);
}
