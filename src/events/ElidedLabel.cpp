/*
 * Recomputes the shown text from the kept full text whenever the text or the width changes.
 */
#include "ElidedLabel.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // The ignored horizontal policy lets layouts shrink the label below its text width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const int room = contentsRect().width();
    // qMax keeps the width passed for eliding from going below 0.
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, qMax(room, 0)));
}
