/*
 * Shows one image of a PictureSet in a QLabel. A step or a folder choice asks the set for a file;
 * load reads it and keeps the full-size pixmap; fit scales that copy into the label on each load
 * and resize. Left clicks and the right-click menu drive the steps. A failed read keeps the
 * earlier picture, does not update shownFile and emits nothing.
 */
#include "PicturePanel.h"

#include "Messages.h"
#include "Session.h"

#include <QFileDialog>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>

namespace {
Q_LOGGING_CATEGORY(lcPictures, "chronoleaf.pictures")

QAction *addEntry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    // The object name lets each entry be found by name, for example through findChild.
    action->setObjectName(QLatin1String(name));
    return action;
}
} // namespace

PicturePanel::PicturePanel(Session &session, QWidget *parent)
    : QLabel(parent)
    , m_session(session)
    , m_set(session.settings, session.appFolder, session.user.key)
{
    setObjectName(QStringLiteral("picADvt"));
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(16, 16);

    m_menu = new QMenu(tr("AdvtPicture"), this);
    m_menu->setObjectName(QStringLiteral("mnuAdvtPicture"));
    connect(addEntry(m_menu, "mnuNextPicture", tr("Next Picture")), &QAction::triggered, this,
            [this] { showNext(); });
    connect(addEntry(m_menu, "mnuPrevPicture", tr("Previous Picture")), &QAction::triggered, this,
            [this] { showPrevious(); });
    m_menu->addSeparator();
    connect(addEntry(m_menu, "mnuPictureFolder", tr("Picture Folder...")), &QAction::triggered, this,
            &PicturePanel::chooseFolder);

    // The default chooser is a folder dialog. setFolderChooser can replace it, and a null chooser
    // makes chooseFolder do nothing.
    m_chooser = [](QWidget *parentWidget, const QString &start) {
        return QFileDialog::getExistingDirectory(parentWidget, tr("Picture Folder..."), start);
    };
}

bool PicturePanel::showPicture(const QString &direction)
{
    // The set stores its new number before the file is read, so a load that fails still moves the
    // counter.
    return load(m_set.step(PictureSet::direction(direction)));
}

bool PicturePanel::load(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true); // photos taken upright show upright
    const QImage image = reader.read();
    if (image.isNull()) {
        // The reader's error text goes only to the debug log; the caller sees just false.
        qCDebug(lcPictures) << "picture not loaded:" << reader.errorString();
        return false;
    }
    m_picture = QPixmap::fromImage(image);
    m_shownFile = file;
    fit();
    emit pictureShown(file);
    return true;
}

void PicturePanel::fit()
{
    if (m_picture.isNull())
        return;
    // Scales from the kept full-size picture, not from the shown pixmap, so shrinking and then
    // growing the panel loses no detail.
    setPixmap(m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PicturePanel::chooseFolder()
{
    // The dialog opens in the user's own folder, or in the application folder while the numbered
    // set is used.
    const QString start = m_set.folder().isEmpty() ? m_session.appFolder : m_set.folder();
    const QString folder = m_chooser ? m_chooser(this, start) : QString();
    if (folder.isEmpty())
        return;
    if (!m_set.setFolder(folder)) {
        m_session.ShowPrompt(Prompt{Msg::NoPicturesInFolder});
        return;
    }
    // For a user folder setFolder has reset the counter to 0. Choosing the application folder
    // shows the numbered set's stored number.
    load(m_set.file(m_set.number()));
}

void PicturePanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showNext();
    else if (event->button() == Qt::RightButton)
        m_menu->popup(event->globalPosition().toPoint());
    // Other buttons are accepted as well, so no press on the panel reaches its parent.
    event->accept();
}

void PicturePanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}
