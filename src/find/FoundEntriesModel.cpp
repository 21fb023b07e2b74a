/*
 * Holds the found events and one check mark per row in two parallel lists, which setEntries keeps
 * the same length. Every change of a mark goes through setChecked, which keeps m_checkedCount in
 * step and signals it through setCheckedCount only when the count really changes. The view reads
 * texts, the date column's check box and its icon through data, and ticks rows through setData.
 * checkedRows and checkedEventKeys read the marks back in list order.
 */
#include "FoundEntriesModel.h"

FoundEntriesModel::FoundEntriesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FoundEntriesModel::setEntries(QList<FoundEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_checked = QList<bool>(m_entries.size(), false);
    endResetModel();
    // Runs after the reset so the count drops to 0, signalled only if some rows had been checked.
    setCheckedCount(0);
}

void FoundEntriesModel::setChecked(int row, bool checked)
{
    // An out-of-range or unchanged row returns here, so the count moves only with real changes.
    if (row < 0 || row >= m_checked.size() || m_checked.at(row) == checked)
        return;
    m_checked[row] = checked;
    const QModelIndex cell = index(row, DateColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    // With 3 rows checked, ticking one more gives 4 and unticking one gives 2.
    setCheckedCount(m_checkedCount + (checked ? 1 : -1));
}

void FoundEntriesModel::checkAll()
{
    // Going through setChecked emits dataChanged and a count signal for each row that really
    // changes.
    for (int row = 0; row < m_checked.size(); ++row)
        setChecked(row, true);
}

void FoundEntriesModel::toggleChecks()
{
    for (int row = 0; row < m_checked.size(); ++row)
        setChecked(row, !m_checked.at(row));
}

QList<qint64> FoundEntriesModel::checkedEventKeys() const
{
    QList<qint64> keys;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_checked.at(row))
            keys.append(m_entries.at(row).eventKey);
    }
    return keys;
}

QList<QStringList> FoundEntriesModel::checkedRows() const
{
    QList<QStringList> rows;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (!m_checked.at(row))
            continue;
        QStringList fields;
        // The texts as shown, so the date is the formatted date, not the day key.
        for (int column = 0; column < ColumnCount; ++column)
            fields.append(text(m_entries.at(row), column));
        rows.append(fields);
    }
    return rows;
}

int FoundEntriesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no row has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int FoundEntriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FoundEntriesModel::text(const FoundEntry &entry, int column) const
{
    switch (column) {
    case DateColumn:
        return entry.date;
    case EventColumn:
        return entry.description;
    case Value1Column:
        return entry.value1;
    case Value2Column:
        return entry.value2;
    case FileColumn:
        return entry.file;
    default:
        return {};
    }
}

QVariant FoundEntriesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const FoundEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(entry, index.column());
    case Qt::CheckStateRole:
        if (index.column() == DateColumn)
            return m_checked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (index.column() == DateColumn && m_iconSource)
            return m_iconSource(entry.icon);
        return {};
    case KeyRole:
        return entry.key();
    case EventKeyRole:
        return entry.eventKey;
    default:
        return {};
    }
}

bool FoundEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != DateColumn || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, partly checked included, unticks the row.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FoundEntriesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == DateColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant FoundEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DateColumn:
        return tr("Date");
    case EventColumn:
        return tr("Event");
    case Value1Column:
        return tr("Value 1");
    case Value2Column:
        return tr("Value 2");
    case FileColumn:
        return tr("Attached File");
    default:
        return {};
    }
}

void FoundEntriesModel::setCheckedCount(int count)
{
    if (count == m_checkedCount)
        return;
    m_checkedCount = count;
    emit checkedCountChanged(count);
}
