#pragma once

#include <QLabel>

// A one-line label that keeps its whole text but shows it elided in the
// middle when it is wider than the label, so both ends of a long file name
// stay readable.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
