/*
 * The number strip of a day cell: mouse presses and double clicks become signals carrying the
 * strip's day.
 */
#include "DayStripLabel.h"

#include <QMouseEvent>

DayStripLabel::DayStripLabel(int day, QWidget *parent)
    : QLabel(parent)
    , m_day(day)
{
}

void DayStripLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(m_day);
    else if (event->button() == Qt::RightButton)
        emit contextMenuRequested(m_day, event->globalPosition().toPoint());
    // Every press is accepted, even one from another button that sends no signal, so it never
    // reaches the parent widget.
    event->accept();
}

void DayStripLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked(m_day);
    event->accept();
}
