/*
 * Shows the given backups in list order, one row each, and lets the user accept one for restoring.
 * Rows for backups whose sound flag is false are disabled. selectedBackup() maps the current row
 * back to m_backups and returns an empty BackupInfo for such a row or for no row. updateButtons()
 * enables Restore only when that result has a path.
 */
#include "frmRestoreBackup.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

frmRestoreBackup::frmRestoreBackup(const QList<BackupInfo> &backups, QWidget *parent)
    : QDialog(parent)
    , m_backups(backups)
{
    setObjectName(QStringLiteral("frmRestoreBackup"));
    setWindowTitle(tr("Restore from Backup"));
    auto *layout = new QVBoxLayout(this);
    auto *lblBackups = new QLabel(tr("Backups of the diary, newest first:"), this);
    lblBackups->setObjectName(QStringLiteral("lblBackups"));
    layout->addWidget(lblBackups);

    m_lstBackups = new QListWidget(this);
    m_lstBackups->setObjectName(QStringLiteral("lstBackups"));
    for (const BackupInfo &backup : m_backups) {
        auto *item = new QListWidgetItem(describe(backup), m_lstBackups);
        // A disabled, unselectable row stays visible but cannot become the selection, so it can
        // never be restored.
        if (!backup.sound)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    layout->addWidget(m_lstBackups);

    auto *buttons = new QDialogButtonBox(this);
    m_cmdRestore = buttons->addButton(tr("Restore"), QDialogButtonBox::AcceptRole);
    m_cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    QPushButton *cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lstBackups, &QListWidget::currentRowChanged, this, &frmRestoreBackup::updateButtons);
    // Double-click goes through the same check as the button, so a row that cannot be restored is
    // ignored.
    connect(m_lstBackups, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_cmdRestore->isEnabled())
            accept();
    });
    resize(420, 300);
    // Run once here because no row is current yet, so Restore starts disabled.
    updateButtons();
}

QString frmRestoreBackup::describe(const BackupInfo &backup)
{
    const QString when = QLocale().toString(backup.taken, QLocale::ShortFormat);
    if (!backup.sound)
        return tr("%1 - cannot be used").arg(when);
    // %n picks the plural form from eventCount; 3 events with replaced set gives "<date> - 3
    // event(s) (diary replaced by a restore)" before translation.
    const QString text = tr("%1 - %n event(s)", nullptr, int(backup.eventCount)).arg(when);
    return backup.replaced ? tr("%1 (diary replaced by a restore)").arg(text) : text;
}

BackupInfo frmRestoreBackup::selectedBackup() const
{
    const int row = m_lstBackups->currentRow();
    // Rows and m_backups share indices because the constructor added one row per backup in order;
    // row -1 (nothing current) yields the empty BackupInfo.
    return row >= 0 && row < m_backups.size() && m_backups.at(row).sound ? m_backups.at(row) : BackupInfo{};
}

void frmRestoreBackup::updateButtons()
{
    m_cmdRestore->setEnabled(!selectedBackup().path.isEmpty());
}
