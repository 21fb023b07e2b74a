#pragma once

#include "FoundEntry.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <functional>

// The find window's result list: one row per found event with a check box
// in the first column, the columns "Date", "Event", "Value 1", "Value 2",
// "Attached File". It counts the checked rows, which decides whether the
// export buttons are usable.
class FoundEntriesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DateColumn, EventColumn, Value1Column, Value2Column, FileColumn, ColumnCount };
    // The item's key ("X" and the event key) and the event key itself.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int EventKeyRole = Qt::UserRole + 1;

    using IconSource = std::function<QIcon(int index)>;

    explicit FoundEntriesModel(QObject *parent = nullptr);

    void setIconSource(IconSource source) { m_iconSource = std::move(source); }

    // Replaces the rows; none is checked.
    void setEntries(QList<FoundEntry> entries);
    void clear() { setEntries({}); }
    const QList<FoundEntry> &entries() const { return m_entries; }

    int checkedCount() const { return m_checkedCount; }
    bool isChecked(int row) const { return m_checked.value(row); }
    void setChecked(int row, bool checked);
    void checkAll();
    // Inverts every row's check mark.
    void toggleChecks();

    // The five fields of every checked row, in list order, as shown.
    QList<QStringList> checkedRows() const;
    // The events of the checked rows, in list order.
    QList<qint64> checkedEventKeys() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void checkedCountChanged(int count);

private:
    QString text(const FoundEntry &entry, int column) const;
    void setCheckedCount(int count);

    QList<FoundEntry> m_entries;
    QList<bool> m_checked;
    int m_checkedCount = 0;
    IconSource m_iconSource;
};
