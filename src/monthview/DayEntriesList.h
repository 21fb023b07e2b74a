#pragma once

#include <QListWidget>

// The list of one day cell. Each line carries its key ("X" and the event's
// key, "Y" for the "New..." line), its icon index and the rest of the
// event's text after the first line break. The list has one visible column
// whose width may exceed the list's own (it then scrolls sideways).
//
// Lines are edited in place (click a selected line, F2, or just type over
// it); the list never changes a line's text itself but reports the edit,
// and the window writes it and refills the day. Keys, double clicks, the
// context menu and template drops are reported the same way.
class DayEntriesList : public QListWidget
{
    Q_OBJECT

public:
    enum Role {
        KeyRole = Qt::UserRole,
        SecondColumnRole = Qt::UserRole + 1,
        IconIndexRole = Qt::UserRole + 2,
        // What an in-place edit of an event line starts from and changes:
        // the first line of its description, without the values shown
        // beside it.
        EditTextRole = Qt::UserRole + 3,
    };

    DayEntriesList(int day, QWidget *parent = nullptr);

    int day() const { return m_day; }

    // In pixels.
    int columnWidth() const { return m_columnWidth; }
    void setColumnWidth(int pixels);
    int rowHeight() const { return m_rowHeight; }

    // Pads the lines by `offset` from the list's top left corner: a list
    // grown up and to the left shows its lines where they were.
    void setContentOffset(const QPoint &offset);
    QPoint contentOffset() const { return m_contentOffset; }

    // Adds a line at the end, sized to the current column. An event line
    // passes its edit text (see EditTextRole).
    QListWidgetItem *appendLine(const QString &key, const QString &text, int iconIndex, const QIcon &icon,
                                const QString &secondColumn = {}, const QVariant &editText = {});

    // The event key of a line: the number after the key's first character,
    // so the "New..." line gives 0.
    static qint64 eventKeyOf(const QListWidgetItem *item);
    // The text an in-place edit of the line starts from: the line's edit
    // text when it has one, else its text without the mark of an attached
    // file.
    static QString editTextOf(const QListWidgetItem *item);

signals:
    // An in-place edit of `row` is about to start; setting *cancel stops it.
    void beforeLabelEdit(int row, bool *cancel);
    // The edit of `row` ended with a changed text.
    void afterLabelEdit(int row, const QString &text);
    // Double click, Enter or Space on a line.
    void openRequested(int row);
    // The Delete key on a line.
    void deleteRequested(int row);
    // The right button; row is -1 off the lines.
    void contextMenuRequested(const QPoint &globalPos, int row);
    // A template is dragged over the list, or dropped on it.
    void templateDragOver();
    void templateDropped(qint64 templateKey);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSize lineSize() const;
    // Paints what the list paints on itself (its frame and the corner
    // between two scroll bars) with a cheap outline; false when the style's
    // frame is no plain outline and the list paints them as usual.
    bool paintFrameAndCorner();

    int m_day;
    // The viewport's events pass through event() as well.
    bool m_inViewportEvent = false;
    int m_columnWidth = 0;
    int m_rowHeight = 0;
    QPoint m_contentOffset;

    int m_editRow = -1;
    QString m_editOriginal;
    bool m_editCommitted = false;
    QString m_editText;
};
