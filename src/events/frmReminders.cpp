/*
 * Lists the diary events due on one date in a dialog that slides up from below the screen.
 * loadForm puts the session's date in the date box, parks the window under the screen's bottom
 * edge, starts the timer that drives slideStep and runs ReminderScan, which refills the list from
 * DueReminders. The Find button, the private-entries box and a double-click all work through the
 * shared Session: the box changes its fmeoShown flag and rescans, and a double-click hands an
 * event key to the editor.
 */
#include "frmReminders.h"

#include "DueReminders.h"
#include "EditorHost.h"
#include "Messages.h"
#include "OpenEditor.h"
#include "ReminderArt.h"
#include "Session.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Catalogue message shown when the diary could not be read.

// The window rises 240 twips (16 pixels) per tick of its timer.
constexpr int kSlideStep = 240 / 15;

// Each row keeps its line key under this role in column 0, where entryDoubleClicked reads it back.
constexpr int kKeyRole = Qt::UserRole;

// Row icons are looked up by the scan's icon index in m_imlDayEntries, so the private-entry index
// must be the same in both.
static_assert(ReminderLine::kPrivateIcon == DayEntryIcons::kFmeo);

} // namespace

frmReminders::frmReminders(Session &session, EditorHost *host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmReminders"));
    setWindowTitle(tr("ChronoLeaf  - Reminders"));
    // Modal to the month view only: an alert shown just before it (the
    // start-up hint) must stay answerable.
    setWindowModality(Qt::WindowModal);
    createControls();
    resize(460, 300);
}

void frmReminders::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *bar = new QHBoxLayout;
    m_label2 = new QLabel(tr("Reminders On"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_dtpReminderDate = new QDateEdit(this);
    m_dtpReminderDate->setObjectName(QStringLiteral("dtpReminderDate"));
    m_dtpReminderDate->setDisplayFormat(QStringLiteral("yyyy MMM dd"));
    m_dtpReminderDate->setCalendarPopup(true);
    m_cmdFind = new QPushButton(this);
    m_cmdFind->setObjectName(QStringLiteral("cmdFind"));
    m_cmdFind->setIcon(ReminderArt::magnifier(16));
    m_cmdFind->setAutoDefault(false);
    m_chkFMEO = new QCheckBox(tr("For My Eyes Only"), this);
    m_chkFMEO->setObjectName(QStringLiteral("chkFMEO"));
    bar->addWidget(m_label2);
    bar->addWidget(m_dtpReminderDate);
    bar->addWidget(m_cmdFind);
    bar->addStretch();
    bar->addWidget(m_chkFMEO);
    layout->addLayout(bar);

    m_lstEntries = new QTreeWidget(this);
    m_lstEntries->setObjectName(QStringLiteral("lstEntries"));
    m_lstEntries->setHeaderLabels({tr("Date"), tr("Entry")});
    m_lstEntries->setRootIsDecorated(false);
    m_lstEntries->setUniformRowHeights(true);
    m_lstEntries->setIconSize(QSize(16, 16));
    m_lstEntries->setColumnWidth(0, 130);
    m_lstEntries->header()->setStretchLastSection(true);
    layout->addWidget(m_lstEntries);

    m_timTimer = new QTimer(this);
    m_timTimer->setObjectName(QStringLiteral("timTimer"));
    m_timTimer->setInterval(1);

    connect(m_cmdFind, &QPushButton::clicked, this, &frmReminders::findClicked);
    // Only the user's click counts: the scan setting the box starts nothing.
    connect(m_chkFMEO, &QCheckBox::clicked, this, &frmReminders::fmeoClicked);
    connect(m_lstEntries, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { entryDoubleClicked(item); });
    connect(m_timTimer, &QTimer::timeout, this, &frmReminders::slideStep);
}

QRect frmReminders::screenArea() const
{
    // A window not yet shown may have no screen, so the primary screen is used; with neither, a
    // fixed 800 by 600 area keeps the arithmetic working.
    const QScreen *current = screen() ? screen() : QGuiApplication::primaryScreen();
    return current ? current->geometry() : QRect(0, 0, 800, 600);
}

int frmReminders::loadForm()
{
    m_dtpReminderDate->setDate(QDate(m_session.currYear, m_session.currMonth, m_session.currDay));
    const QRect area = screenArea();
    // Horizontally centred, with its top edge at the screen's bottom, so the slide starts fully
    // out of view.
    move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y() + area.height());
    m_timTimer->start();
    ReminderScan();
    // Counted after the scan, so showIfDue can skip exec when nothing is due.
    return entryCount();
}

bool frmReminders::showIfDue()
{
    if (loadForm() == 0)
        return false;
    exec();
    return true;
}

void frmReminders::showReminders()
{
    // The dialog may already be running its own exec; it is brought forward rather than loaded and
    // executed again.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    loadForm();
    exec();
}

int frmReminders::entryCount() const
{
    return m_lstEntries->topLevelItemCount();
}

bool frmReminders::isSliding() const
{
    return m_timTimer->isActive();
}

void frmReminders::slideStep()
{
    const QRect area = screenArea();
    const QRect frame = frameGeometry();
    // Stops once the frame top reaches the centred position. Example: a 600-pixel screen at y 0
    // and a 300-pixel frame give a target of 150; from 600 the top falls 16 per tick, reaching 152
    // after 28 ticks and 136 after 29, where it stops, up to 15 pixels above centre.
    if (frame.top() <= area.y() + (area.height() - frame.height()) / 2) {
        m_timTimer->stop();
        raise();
        activateWindow();
        return;
    }
    move(area.x() + (area.width() - frame.width()) / 2, frame.top() - kSlideStep);
}

void frmReminders::ReminderScan()
{
    m_lstEntries->clear();
    // The box mirrors the session's flag, which also decides below whether private events are
    // scanned.
    m_chkFMEO->setChecked(m_session.fmeoShown);

    const DueReminders::Result result =
        DueReminders::scan(m_session.db, m_session.user.key, m_session.fmeoShown, m_dtpReminderDate->date());
    for (const ReminderLine &line : result.lines) {
        auto *item = new QTreeWidgetItem(m_lstEntries);
        item->setData(0, kKeyRole, line.lineKey());
        item->setText(0, DueReminders::dateText(line.eventDate, locale()));
        item->setIcon(0, m_imlDayEntries.icon(line.icon));
        // Multi-line text is flattened for the row; the full text stays in the tooltip.
        item->setText(1, DueReminders::singleLineText(line.text));
        item->setToolTip(1, line.text);
    }
    // The whole date stays readable, whatever the month's name.
    if (!result.lines.isEmpty()) {
        // Only widens: the column is sized to its contents, then the larger of the old and new
        // widths is kept, so the first 130 pixels are a minimum.
        const int shown = m_lstEntries->columnWidth(0);
        m_lstEntries->resizeColumnToContents(0);
        m_lstEntries->setColumnWidth(0, qMax(shown, m_lstEntries->columnWidth(0)));
    }
    // Whatever lines the result holds are listed even when it reports a failure; the prompt comes
    // after them.
    if (!result.ok())
        m_session.ShowPrompt(Prompt{.number = Msg::RecordNotPopulated, .focus = PromptFocus::Ok});
}

void frmReminders::findClicked()
{
    WaitCursor wait;
    ReminderScan();
}

void frmReminders::fmeoClicked(bool checked)
{
    // Turning private entries on needs the host's verification, and without a host it is refused.
    // The box is then reset to the session's flag, so it stays ticked only when the session now
    // shows private entries.
    if (checked && !m_session.fmeoShown) {
        if (!m_host || !m_host->verifyFmeo())
            m_session.fmeoShown = false;
        m_chkFMEO->setChecked(m_session.fmeoShown);
    }
    // An unticked box, whether unticked by the user or by a refused check above, clears the flag.
    if (!m_chkFMEO->isChecked())
        m_session.fmeoShown = false;
    // The host refills its day lists first; then listeners are told and this list is rescanned
    // under the new flag.
    if (m_host)
        m_host->fillDayEntries();
    emit fmeoShownChanged(m_session.fmeoShown);
    WaitCursor wait;
    ReminderScan();
}

void frmReminders::entryDoubleClicked(QTreeWidgetItem *item)
{
    // A double-click does nothing while an editor is already open.
    if (!item || m_session.editorOpen)
        return;
    // The text after the row key's first character is read as the event key; text that is not a
    // number gives 0.
    m_session.currEventKey = item->data(0, kKeyRole).toString().mid(1).toLongLong();
    m_session.selectedPosition = 0;
    m_session.selectedCell = 0;
    OpenEditor(m_session, m_host, EditorOpener::Reminders, EditorMode::EditEvent, true);
    // The editor has closed: the main window works again.
    if (m_host)
        m_host->setEditorOpen(false);
    else
        m_session.editorOpen = false;
}
