/*
 * Lists every catalogue message that has text as a checkable line, ticked when the user has a
 * non-blank remembered answer stored for it, and writes each tick change back to the settings.
 * loadForm fills the list while m_loading is set, so the check states it sets do not reach
 * lineChanged. lineChanged recovers the message number from the item's key, stores "OK" or removes
 * the key, syncs, and shows a notice. showAlerts reloads the list each time before showing it.
 */
#include "frmAlerts.h"

#include "Messages.h"
#include "Session.h"
#include "SettingsStore.h"

#include <QListWidget>

namespace {

// Every number the catalogue could hold; only those with a text are listed.
constexpr int kLastMessageNumber = 300;
// Each item's key is "QP" plus the message number, for example "QP42".
const QString kKeyPrefix = QStringLiteral("QP");
constexpr int kKeyRole = Qt::UserRole;

// The list keeps 180 twips of the window's inner width and 415 of its height.
constexpr int kWidthMargin = 180 / 15;
// At 15 twips per pixel: 180 / 15 = 12 px of width, and (415 + 7) / 15 = 28 px of height, where
// the 7 rounds 27.67 to the nearest pixel.
constexpr int kHeightMargin = (415 + 7) / 15;
// The left and top offsets are both 6 px, half the width margin.
constexpr int kListLeft = kWidthMargin / 2;
constexpr int kListTop = kWidthMargin / 2;

} // namespace

frmAlerts::frmAlerts(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmAlerts"));
    setWindowTitle(tr("ChronoLeaf - Stopped Alerts"));
    m_lstA = new QListWidget(this);
    m_lstA->setObjectName(QStringLiteral("lstA"));
    m_lstA->setFont(QFont(QStringLiteral("Tahoma"), 8));
    connect(m_lstA, &QListWidget::itemChanged, this, &frmAlerts::lineChanged);
    resize(520, 380);
}

void frmAlerts::loadForm()
{
    m_loading = true;
    m_lstA->clear();
    for (int number = 1; number <= kLastMessageNumber; ++number) {
        const QString text = MessageText(number);
        if (text.isEmpty())
            continue;
        // Line breaks become two spaces, so each message stays on one line.
        auto *item = new QListWidgetItem(QString(text).replace(QLatin1Char('\n'), QStringLiteral("  ")), m_lstA);
        item->setData(kKeyRole, kKeyPrefix + QString::number(number));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const QString stopped =
            m_session.settings.value(SettingsStore::rememberedAnswerKey(m_session.user.key, number));
        // Any non-blank stored value counts as stopped.
        item->setCheckState(stopped.trimmed().isEmpty() ? Qt::Unchecked : Qt::Checked);
    }
    m_loading = false;
}

void frmAlerts::showAlerts()
{
    loadForm();
    show();
    raise();
    activateWindow();
}

void frmAlerts::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // qMax keeps the list's size from going negative when the window is very small.
    m_lstA->setGeometry(kListLeft, kListTop, qMax(0, width() - kWidthMargin), qMax(0, height() - kHeightMargin));
}

void frmAlerts::lineChanged(QListWidgetItem *item)
{
    // Changes made while loadForm fills the list are ignored.
    if (m_loading || !item)
        return;
    // "QP42" loses its 2-character prefix and gives 42.
    const int number = item->data(kKeyRole).toString().mid(kKeyPrefix.size()).toInt();
    const QString key = SettingsStore::rememberedAnswerKey(m_session.user.key, number);
    const bool stopped = item->checkState() == Qt::Checked;
    if (stopped)
        m_session.settings.setValue(key, QStringLiteral("OK"));
    else
        m_session.settings.remove(key);
    m_session.settings.sync();
    // The notice's text gets the changed line's text through arg().
    const int notice = stopped ? Msg::AlertStopped : Msg::AlertRestored;
    m_session.ShowPrompt(Prompt{.number = notice,
                                .text = MessageText(notice).arg(item->text()),
                                .focus = PromptFocus::Ok,
                                .hideStopBox = true});
}
