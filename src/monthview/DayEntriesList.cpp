#include "DayEntriesList.h"

#include <QFontMetrics>
#include <QStyle>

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
    m_rowHeight = qMax(QFontMetrics(font()).height(), iconSize().height()) + 2;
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

QListWidgetItem *DayEntriesList::appendLine(const QString &key, const QString &text, int iconIndex, const QIcon &icon,
                                            const QString &secondColumn)
{
    // Everything is set before the line joins the list, so that adding it
    // is the only change the view hears of.
    auto *line = new QListWidgetItem(icon, text);
    line->setData(KeyRole, key);
    line->setData(IconIndexRole, iconIndex);
    if (!secondColumn.isEmpty())
        line->setData(SecondColumnRole, secondColumn);
    line->setSizeHint(lineSize());
    addItem(line);
    return line;
}
