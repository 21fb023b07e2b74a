#include "DayEntriesList.h"

#include "FrameOutline.h"
#include "ScrollBarCache.h"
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
#include <QTextLayout>
#include <QTextOption>
#include <QApplication>

namespace {

const QString kFileMark = QString(QChar(0x00B6)) + QLatin1Char(' ');

// Paints a day's lines as the style does, but lays each line's text out
// once where the style measures and elides it several times over (which
// made up most of painting a month): the style paints the line without its
// text, the text is drawn where and as the style draws it, then the focus
// frame over it. A text of more than one line is left to the style. An
// in-place edit starts from the line's text without its file mark; the
// list, not the delegate, takes the finished text.
class DayLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem line = option;
        initStyleOption(&line, index);
        const QWidget *widget = line.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QString text = line.text;
        const bool focus = line.state & QStyle::State_HasFocus;
        line.text.clear();
        // Where the style puts the text does not depend on the text.
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &line, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = textRect.adjusted(margin, 0, -margin, 0);
        QTextLayout layout(text, line.font);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(line.direction);
        textOption.setAlignment(QStyle::visualAlignment(line.direction, line.displayAlignment));
        layout.setTextOption(textOption);
        if (!text.isEmpty() && !layOutOneLine(layout, room.width())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }

        line.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &line, painter, widget);
        if (text.isEmpty() && !focus)
            return;
        painter->save();
        painter->setClipRect(line.rect);
        if (!text.isEmpty())
            drawText(painter, line, layout, textRect, room);
        if (focus) {
            line.state |= QStyle::State_HasFocus;
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(line);
            frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &line, widget);
            frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup group = line.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            frame.backgroundColor =
                line.palette.color(group, line.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
        }
        painter->restore();
    }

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

private:
    // False when the text takes more than one line.
    static bool layOutOneLine(QTextLayout &layout, int width)
    {
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(width);
        first.setPosition(QPointF(0, 0));
        const bool more = layout.createLine().isValid();
        layout.endLayout();
        return !more;
    }

    // In the text colour the style picks, elided when it is wider than its
    // room and centred as the style centres it.
    static void drawText(QPainter *painter, const QStyleOptionViewItem &line, QTextLayout &layout,
                         const QRect &textRect, const QRect &room)
    {
        QPalette::ColorGroup group = line.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(line.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const bool selected = (line.state & QStyle::State_Selected) && !(line.state & QStyle::State_Editing);
        painter->setPen(line.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        if (line.state & QStyle::State_Editing)
            painter->drawRect(textRect.adjusted(0, 0, -1, -1));

        const QRect bounds = QStyle::alignedRect(Qt::LayoutDirectionAuto, line.displayAlignment,
                                                 layout.boundingRect().size().toSize(), room);
        if (layout.lineAt(0).naturalTextWidth() > room.width()) {
            layout.setText(QFontMetrics(line.font).elidedText(layout.text(), line.textElideMode, room.width()));
            layOutOneLine(layout, room.width());
        }
        layout.draw(painter, QPointF(room.x(), bounds.top()));
    }
};

} // namespace

DayEntriesList::DayEntriesList(int day, QWidget *parent)
    : QListWidget(parent)
    , m_day(day)
{
    setObjectName(QStringLiteral("lstDayEntries_%1").arg(day));
    // Text that needs no shaping (most of what a diary holds) skips it:
    // shaping the lines was a large part of painting a month. Scripts that
    // need it are still shaped.
    QFont lineFont(QStringLiteral("Arial"), 8);
    lineFont.setStyleStrategy(QFont::PreferNoShaping);
    setFont(lineFont);
    setIconSize(QSize(16, 16));
    // All lines share one size (the column's width), which also keeps
    // filling a month cheap.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new DayLineDelegate(this));
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    m_rowHeight = qMax(QFontMetrics(font()).height(), iconSize().height()) + 2;
    // Most of a month's scroll bars look like one painted before.
    verticalScrollBar()->setStyle(ScrollBarCache::shared());
    horizontalScrollBar()->setStyle(ScrollBarCache::shared());
    // A padded list fills its padding like its lines' ground (an unpadded
    // one is covered by its frame, lines and scroll bars: it fills nothing).
    QPalette ground = palette();
    ground.setColor(QPalette::Window, ground.color(QPalette::Base));
    setPalette(ground);
}

void DayEntriesList::setContentOffset(const QPoint &offset)
{
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    setViewportMargins(offset.x(), offset.y(), 0, 0);
    setAutoFillBackground(!offset.isNull());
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
