#pragma once

#include "PictureSet.h"

#include <QLabel>
#include <QPixmap>
#include <functional>

class QMenu;
class Session;

// The picture panel (`picADvt`): one picture of the set, stepped forward by
// a left click or "Next Picture" and back by "Previous Picture" (its
// right-click menu `mnuAdvtPicture`). "Picture Folder..." lets the user show
// a folder of their own photos instead. Any failure leaves the picture shown.
class PicturePanel : public QLabel
{
    Q_OBJECT

public:
    explicit PicturePanel(Session &session, QWidget *parent = nullptr);

    // "Prev" steps back; any other direction ("Next", "Last" at start)
    // forward. True when a picture was loaded.
    bool showPicture(const QString &direction);
    bool showNext() { return showPicture(QStringLiteral("Next")); }
    bool showPrevious() { return showPicture(QStringLiteral("Prev")); }

    // Asks for a folder (the chooser, a folder dialog by default) and shows
    // its first picture.
    void chooseFolder();
    using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

    QMenu *menu() const { return m_menu; }
    int currentNumber() const { return m_set.number(); }
    QString shownFile() const { return m_shownFile; }

signals:
    void pictureShown(const QString &file);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool load(const QString &file);
    void fit();

    Session &m_session;
    PictureSet m_set;
    QMenu *m_menu = nullptr;
    QPixmap m_picture;
    QString m_shownFile;
    FolderChooser m_chooser;
};
