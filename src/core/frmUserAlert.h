#pragma once

#include "PromptService.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The one alert window: a message, OK / No / Cancel and "Stop this Alert".
class frmUserAlert : public QDialog
{
    Q_OBJECT

public:
    // The size the alert opens with; callers that place it beside their
    // own window reckon with it.
    static QSize standardSize() { return QSize(460, 230); }

    frmUserAlert(const PromptRequest &request, const QString &caption, QWidget *parent = nullptr);

    PromptReply reply() const { return m_reply; }
    int messageNumber() const { return m_request.number; }
    bool animationRunning() const;

    // Where the window goes: a 0 coordinate centres it on the screen; a top
    // value puts the window's lower edge there.
    static QPoint placement(const PromptRequest &request, const QSize &windowSize, const QRect &screen);

public slots:
    // Esc: closes without an answer.
    void reject() override;

signals:
    void answered(int messageNumber, const PromptReply &reply);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void answer(const QString &text);
    void stopAnimation();
    void tick();
    QPushButton *defaultButton() const;
    static QColor borderColourForSecond(int second);

    PromptRequest m_request;
    PromptReply m_reply;
    QPlainTextEdit *m_txtMessage = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdNo = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QCheckBox *m_chkStopThis = nullptr;
    QFrame *m_shpBorder = nullptr;
    QTimer *m_timTimer = nullptr;
    QColor m_borderColour;
    bool m_animationStopped = false;
    bool m_animationStarted = false;
    int m_selectionLength = 0;
};
