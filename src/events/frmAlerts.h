#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class Session;

// "Stopped Alerts": every catalogue message, ticked when the current user
// has stopped it. Ticking or clearing a line stops or restores the message
// at once.
class frmAlerts : public QDialog
{
    Q_OBJECT

public:
    explicit frmAlerts(Session &session, QWidget *parent = nullptr);

    // The window's load: reads the stopped messages from the settings store.
    void loadForm();
    // The settings menu's "Alerts": loads and shows (not modal).
    void showAlerts();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void lineChanged(QListWidgetItem *item);

    Session &m_session;
    QListWidget *m_lstA = nullptr;
    bool m_loading = false;
};
