#pragma once

#include <QListWidget>

// The list of one day cell. Each line carries its key ("X" and the event's
// key, "Y" for the "New..." line), its icon index and the rest of the
// event's text after the first line break. The list has one visible column
// whose width may exceed the list's own (it then scrolls sideways).
class DayEntriesList : public QListWidget
{
    Q_OBJECT

public:
    enum Role {
        KeyRole = Qt::UserRole,
        SecondColumnRole = Qt::UserRole + 1,
        IconIndexRole = Qt::UserRole + 2,
    };

    DayEntriesList(int day, QWidget *parent = nullptr);

    int day() const { return m_day; }

    // In pixels.
    int columnWidth() const { return m_columnWidth; }
    void setColumnWidth(int pixels);
    int rowHeight() const { return m_rowHeight; }

    // Adds a line at the end, sized to the current column.
    QListWidgetItem *appendLine(const QString &key, const QString &text, int iconIndex, const QIcon &icon,
                                const QString &secondColumn = {});

    // The event key of a line: the number after the key's first character,
    // so the "New..." line gives 0.
    static qint64 eventKeyOf(const QListWidgetItem *item);

private:
    QSize lineSize() const;

    int m_day;
    int m_columnWidth = 0;
    int m_rowHeight = 0;
};
