#pragma once

#include <QLabel>

// The number strip atop a day's cell: a label that tells the month view
// when it is clicked, double-clicked or asked for its menu.
class DayStripLabel : public QLabel
{
    Q_OBJECT

public:
    DayStripLabel(int day, QWidget *parent = nullptr);

    int day() const { return m_day; }

signals:
    void clicked(int day);
    void doubleClicked(int day);
    void contextMenuRequested(int day, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_day;
};
