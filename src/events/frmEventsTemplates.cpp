/*
 * Edits one event or template: createControls builds the whole window once, refreshForm asks the
 * EventEditorModel to load a row and copies it into the controls, and currentValues reads the
 * controls back into EventValues for isChanged and saveEntry. Every way out (OK, Esc, Ctrl+Enter,
 * the title-bar close, New and Delete) goes through settleChanges or saveEntry and then
 * closeWindow, so closeEvent can drop unused Repository copies and release the host. lockHost sets
 * the session's and host's editor-open flag, and releaseHost clears it once. Calls to a host that
 * is also a QObject are skipped once that object is gone.
 */
#include "frmEventsTemplates.h"

#include "AttachmentCopy.h"
#include "AttachmentStore.h"
#include "EditorInput.h"
#include "ReminderArt.h"
#include "EditorHost.h"
#include "ElidedLabel.h"
#include "Messages.h"
#include "RepositoryCopies.h"
#include "Session.h"
#include "StoredNumber.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Placeholder text of a new event. selectNewEventText and changeEvent select it so that the first
// keystroke replaces it.
const QString kNewEventText = QStringLiteral("New Event");

// A failure notice: OK only, no stop box, the details filled in.
Prompt failurePrompt(int number, const QString &details)
{
    // The message text for the number, with its lowest placeholder filled by the details
    // (QString::arg).
    return Prompt{.number = number,
                  .text = MessageText(number).arg(details),
                  .focus = PromptFocus::Ok,
                  .hideStopBox = true};
}

bool isCtrlEnter(const QKeyEvent *key)
{
    // Both the main Return key and the keypad Enter count. Only the Ctrl bit is tested, so
    // Ctrl+Shift+Enter passes as well.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier);
}

} // namespace

frmEventsTemplates::frmEventsTemplates(Session &session, EditorHost *host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_session(session)
    , m_host(host)
    , m_model(session)
{
    // A host that is also a QObject is tracked through a QPointer, so each later call checks that
    // it still exists. A host that is not a QObject is called whenever the pointer is non-null.
    if (auto *object = dynamic_cast<QObject *>(host)) {
        m_hostObject = object;
        m_hostIsObject = true;
    }
    setObjectName(QStringLiteral("frmEventsTemplates"));
    setWindowTitle(tr("ChronoLeaf"));
    // Default seams for file choice, opening a file and the clock; the header's setters replace
    // them.
    m_chooseFile = [](QWidget *parentWidget) {
        return QFileDialog::getOpenFileName(parentWidget, tr("Select file to link"), QDir::homePath(),
                                            tr("All Files (*)"));
    };
    m_openFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_clock = [] { return QTime::currentTime(); };
    // Runs after the members are initialised, because it reads m_icons and m_model (mode, file
    // buttons).
    createControls();
}

frmEventsTemplates::~frmEventsTemplates()
{
    // Clears the editor-open flag even when the window is destroyed without a close event.
    // m_released turns this into nothing when closeEvent already cleared it.
    releaseHost();
}

// ------------------------------------------------------------- construction

QToolButton *frmEventsTemplates::addToolButton(QToolBar *bar, const QString &key, const QString &toolTip,
                                               const QIcon &icon, const QString &text)
{
    // The key doubles as the object name and as the text when none is given. A button with an icon
    // shows only the icon, and one without shows text: "Cut" with no icon reads "Cut".
    auto *button = new QToolButton(bar);
    button->setObjectName(key);
    button->setToolTip(toolTip);
    button->setIcon(icon);
    button->setText(text.isEmpty() ? key : text);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void frmEventsTemplates::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    m_lblDateCaption = new QLabel(this);
    m_lblDateCaption->setObjectName(QStringLiteral("lblDateCaption"));
    // The caption is drawn as a green title bar with white bold text.
    QFont captionFont(QStringLiteral("Times New Roman"), 11);
    captionFont.setBold(true);
    m_lblDateCaption->setFont(captionFont);
    m_lblDateCaption->setAutoFillBackground(true);
    QPalette captionColours = m_lblDateCaption->palette();
    captionColours.setColor(QPalette::Window, QColor(60, 110, 60));
    captionColours.setColor(QPalette::WindowText, Qt::white);
    m_lblDateCaption->setPalette(captionColours);
    m_lblDateCaption->setMinimumHeight(22);
    // The caption is the drag handle. eventFilter moves the window while the left button is held
    // on it.
    m_lblDateCaption->setCursor(Qt::SizeAllCursor);
    m_lblDateCaption->installEventFilter(this);
    layout->addWidget(m_lblDateCaption);

    // Toolbar: 22 positions, separators at 3, 4, 6, 7, 9, 10, 14 and 15.
    m_tbrEventToolbar = new QToolBar(this);
    m_tbrEventToolbar->setObjectName(QStringLiteral("tbrEventToolbar"));
    m_tbrEventToolbar->setIconSize(QSize(16, 16));
    QStyle *st = style();
    m_btnNew = addToolButton(m_tbrEventToolbar, QStringLiteral("New"), tr("New Entry"),
                             st->standardIcon(QStyle::SP_FileIcon));
    m_btnSave = addToolButton(m_tbrEventToolbar, QStringLiteral("Save"), tr("Save Entry"),
                              st->standardIcon(QStyle::SP_DialogSaveButton));
    m_tbrEventToolbar->addSeparator();
    m_tbrEventToolbar->addSeparator();
    m_btnDelete = addToolButton(m_tbrEventToolbar, QStringLiteral("Delete"), tr("Delete Entry"),
                                st->standardIcon(QStyle::SP_TrashIcon));
    m_tbrEventToolbar->addSeparator();
    m_tbrEventToolbar->addSeparator();
    // Has no icon, so it shows the text "T|".
    QToolButton *titleCut = addToolButton(m_tbrEventToolbar, QStringLiteral("TitleCut"),
                                          tr("Place holder for next version!"), QIcon(), tr("T|"));
    m_tbrEventToolbar->addSeparator();
    m_tbrEventToolbar->addSeparator();
    QToolButton *cut = addToolButton(m_tbrEventToolbar, QStringLiteral("Cut"), QString(), QIcon(), tr("Cut"));
    QToolButton *copy = addToolButton(m_tbrEventToolbar, QStringLiteral("Copy"), tr("Copy Text"), QIcon(), tr("Copy"));
    QToolButton *paste = addToolButton(m_tbrEventToolbar, QStringLiteral("Paste"), tr("Paste Text"), QIcon(),
                                       tr("Paste"));
    m_tbrEventToolbar->addSeparator();
    m_tbrEventToolbar->addSeparator();
    connect(m_btnNew, &QToolButton::clicked, this, &frmEventsTemplates::newClicked);
    // Wrapped in a lambda because saveEntry returns a bool that a click has no use for.
    connect(m_btnSave, &QToolButton::clicked, this, [this] { saveEntry(); });
    connect(m_btnDelete, &QToolButton::clicked, this, &frmEventsTemplates::deleteClicked);
    connect(titleCut, &QToolButton::clicked, this, &frmEventsTemplates::titleCut);
    // The slot is invoked by name on the focused widget, so it works for the memo and the line
    // edits alike.
    connect(cut, &QToolButton::clicked, this, [this] { editCommand("cut"); });
    connect(copy, &QToolButton::clicked, this, [this] { editCommand("copy"); });
    connect(paste, &QToolButton::clicked, this, [this] { editCommand("paste"); });

    // The private mark and the six status buttons: one of them shows pressed.
    m_statusGroup = new QButtonGroup(this);
    m_statusGroup->setExclusive(true);
    // Each entry gives the group id (the icon index), the object name and the tool tip. Because
    // the id is the icon number, pressStatusButton and statusClicked map stored icons to buttons
    // directly.
    const std::array<std::tuple<int, const char *, QString>, 7> statusButtons{{
        {DayEntryIcons::kFmeoButton, "FMEO", tr("For My Eyes Only")},
        {DayEntryIcons::kRed, "Red", tr("Status Red")},
        {DayEntryIcons::kBlue, "Blue", tr("Status Blue")},
        {DayEntryIcons::kGreen, "Green", tr("Status Green")},
        {DayEntryIcons::kLightsOn, "LightsOn", tr("Feedback Awaited")},
        {DayEntryIcons::kLightsOff, "LightsOff", tr("Feedback Recieved")},
        {DayEntryIcons::kDefaultEvent, "Normal Status", tr("Normal Entry")},
    }};
    for (const auto &[index, key, toolTip] : statusButtons) {
        QToolButton *button = addToolButton(m_tbrEventToolbar, QString::fromLatin1(key), toolTip, m_icons.icon(index));
        button->setCheckable(true);
        m_statusGroup->addButton(button, index);
    }
    // idClicked passes the group id, which is the icon index chosen above.
    connect(m_statusGroup, &QButtonGroup::idClicked, this, &frmEventsTemplates::statusClicked);
    layout->addWidget(m_tbrEventToolbar);

    m_txtMemo = new QPlainTextEdit(this);
    m_txtMemo->setObjectName(QStringLiteral("txtMemo"));
    m_txtMemo->setToolTip(tr("[Ctrl + Enter] To Save and Close"));
    m_txtMemo->setFont(QFont(QStringLiteral("Arial"), 10));
    // Tab moves the focus on instead of typing a tab into the description.
    m_txtMemo->setTabChangesFocus(true);
    // Stretch factor 1: the memo takes all extra height when the window grows.
    layout->addWidget(m_txtMemo, 1);

    auto *lblValues = new QLabel(tr("Values"), this);
    lblValues->setObjectName(QStringLiteral("lblValues"));
    layout->addWidget(lblValues);
    auto *valueRow = new QHBoxLayout;
    m_txtValue1 = new QLineEdit(this);
    m_txtValue1->setObjectName(QStringLiteral("txtValue1"));
    m_txtValue2 = new QLineEdit(this);
    m_txtValue2->setObjectName(QStringLiteral("txtValue2"));
    for (QLineEdit *value : {m_txtValue1, m_txtValue2}) {
        value->setToolTip(tr("Values to be kept as separate column"));
        valueRow->addWidget(value);
    }
    layout->addLayout(valueRow);

    // Reminder: the tick box with its bell, then (while ticked) the days in
    // advance and the repeater.
    auto *remindRow = new QHBoxLayout;
    m_chkRemindMe = new QCheckBox(tr("Remind"), this);
    m_chkRemindMe->setObjectName(QStringLiteral("chkRemindMe"));
    m_chkRemindMe->setToolTip(tr("Click to place a reminder"));
    m_imgBell = new QLabel(this);
    m_imgBell->setObjectName(QStringLiteral("imgBell"));
    m_imgBell->setPixmap(ReminderArt::bell(18));
    m_imgBell->setToolTip(m_chkRemindMe->toolTip());
    remindRow->addWidget(m_imgBell);
    remindRow->addWidget(m_chkRemindMe);

    // The run of blanks is where the day box is laid over the label, as the block below shows.
    m_lblDaysinadvance = new QLabel(tr("Alert              days before"), this);
    m_lblDaysinadvance->setObjectName(QStringLiteral("lblDaysinadvance"));
    m_txtRemindDay = new QLineEdit(this);
    m_txtRemindDay->setObjectName(QStringLiteral("txtRemindDay"));
    m_txtRemindDay->setToolTip(tr("Enter number of days"));
    m_txtRemindDay->setAlignment(Qt::AlignRight);
    // Two characters keep the day count to at most two digits.
    m_txtRemindDay->setMaxLength(2);
    {
        // The box sits in the blank run of the label's text, as the design
        // shows it: "Alert [  ] days before".
        const QString text = m_lblDaysinadvance->text();
        const QFontMetrics metrics(m_lblDaysinadvance->font());
        // Worked case: the word fills 0–4 and the blanks run from 5 to 18, so gapStart is 5 and
        // gapEnd ends at 19. left is then the width of "Alert " and right the width of the text up
        // to the last blank. The box covers the gap less one blank at each end, and is at least 24
        // px wide.
        const qsizetype gapStart = text.indexOf(QLatin1Char(' '));
        qsizetype gapEnd = gapStart;
        while (gapEnd < text.size() && text.at(gapEnd) == QLatin1Char(' '))
            ++gapEnd;
        const int left = metrics.horizontalAdvance(text.left(gapStart + 1));
        const int right = metrics.horizontalAdvance(text.left(gapEnd - 1));
        const int height = m_txtRemindDay->sizeHint().height();
        // As a child of the label the box is outside any layout, its geometry is in label
        // coordinates, and it moves and hides with the label.
        m_txtRemindDay->setParent(m_lblDaysinadvance);
        m_txtRemindDay->setGeometry(left, 0, qMax(24, right - left), height);
        // Keeps the label at least as wide as its text plus 8 px, so the gap under the box never
        // shrinks.
        m_lblDaysinadvance->setMinimumSize(metrics.horizontalAdvance(text) + 8, height);
        // Left alignment starts the text at x = 0, which the widths measured above assume.
        m_lblDaysinadvance->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_updRemindDays = new QWidget(this);
    m_updRemindDays->setObjectName(QStringLiteral("updRemindDays"));
    auto *upDown = new QVBoxLayout(m_updRemindDays);
    upDown->setContentsMargins(0, 0, 0, 0);
    upDown->setSpacing(0);
    for (auto [name, arrow, step] : {std::tuple{"updRemindDaysUp", Qt::UpArrow, 1},
                                     std::tuple{"updRemindDaysDown", Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(m_updRemindDays);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(arrow);
        button->setFixedSize(16, 11);
        // Holding an arrow keeps emitting clicked, so the count keeps stepping.
        button->setAutoRepeat(true);
        // Copied into a plain variable so the lambda captures an ordinary int rather than a
        // structured binding.
        const int delta = step;
        connect(button, &QToolButton::clicked, this, [this, delta] { stepRemindDays(delta); });
        upDown->addWidget(button);
    }
    remindRow->addSpacing(8);
    remindRow->addWidget(m_lblDaysinadvance);
    remindRow->addWidget(m_updRemindDays);
    remindRow->addStretch(1);
    layout->addLayout(remindRow);

    m_cboRemindRepeat = new QComboBox(this);
    m_cboRemindRepeat->setObjectName(QStringLiteral("cboRemindRepeat"));
    m_cboRemindRepeat->setToolTip(tr("Specify Repeater"));
    m_cboRemindRepeat->setMaxVisibleItems(20);
    layout->addWidget(m_cboRemindRepeat);

    connect(m_chkRemindMe, &QCheckBox::toggled, this, &frmEventsTemplates::updateReminderControls);
    // textEdited fires only for user typing, not for setText. The rewrite in remindDayEdited
    // therefore does not call itself again.
    connect(m_txtRemindDay, &QLineEdit::textEdited, this, &frmEventsTemplates::remindDayEdited);
    // Key filtering and the tidy-up on focus loss for the day box run in eventFilter.
    m_txtRemindDay->installEventFilter(this);

    // Attached file.
    auto *fileRow = new QHBoxLayout;
    auto *lblFile = new QLabel(tr("File"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    fileRow->addWidget(lblFile);
    m_tbrFile = new QToolBar(this);
    m_tbrFile->setObjectName(QStringLiteral("tbrFile"));
    // The file toolbar shows words, not icons.
    m_tbrFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_btnBrowse = addToolButton(m_tbrFile, QStringLiteral("Browse"), tr("Add File"), QIcon(), tr("Browse"));
    m_btnOpen = addToolButton(m_tbrFile, QStringLiteral("Open"), QString(), QIcon(), tr("Open"));
    m_btnRemove = addToolButton(m_tbrFile, QStringLiteral("Remove"), QString(), QIcon(), tr("Remove"));
    connect(m_btnBrowse, &QToolButton::clicked, this, &frmEventsTemplates::browseClicked);
    connect(m_btnOpen, &QToolButton::clicked, this, &frmEventsTemplates::openClicked);
    connect(m_btnRemove, &QToolButton::clicked, this, &frmEventsTemplates::removeClicked);
    fileRow->addWidget(m_tbrFile);
    // The attached file's name, elided in the middle; the whole path is
    // its tool tip.
    m_lblFileName = new ElidedLabel(this);
    m_lblFileName->setObjectName(QStringLiteral("lblFileName"));
    fileRow->addWidget(m_lblFileName, 1);
    layout->addLayout(fileRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdOK = new QPushButton(tr("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setToolTip(tr("Save and Close [Ctrl+Enter]"));
    m_cmdEscape = new QPushButton(tr("Esc"), this);
    m_cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    m_cmdEscape->setToolTip(tr("Close [Escape]"));
    // Enter belongs to the text boxes; only Ctrl+Enter saves and closes.
    for (QPushButton *button : {m_cmdOK, m_cmdEscape}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    connect(m_cmdOK, &QPushButton::clicked, this, &frmEventsTemplates::cmdOK_Click);
    // The Esc button follows the same route as the Escape key (reject → escape).
    connect(m_cmdEscape, &QPushButton::clicked, this, &frmEventsTemplates::escape);
    layout->addLayout(buttons);

    // Ctrl+Enter works wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Every status button stays in sight.
    setMinimumWidth(m_tbrEventToolbar->sizeHint().width() + layout->contentsMargins().left()
                    + layout->contentsMargins().right());
    // At least 460 × 440, wider when the toolbar needs it.
    resize(qMax(minimumWidth(), 460), 440);
    // Starts with the reminder parts hidden (box unticked) and the file buttons matching an empty
    // path.
    updateReminderControls();
    updateFileButtons();
}

// -------------------------------------------------------------------- mode

void frmEventsTemplates::setEditorMode(EditorMode mode)
{
    // The model keeps the mode. The window only restyles itself from it.
    m_model.setMode(mode);
    applyModeLook();
}

void frmEventsTemplates::applyModeLook()
{
    // Templates get a black-on-white memo. Every other mode goes back to the application's colours
    // for it.
    const bool templateMode = m_model.isTemplateMode();
    QPalette memo = m_txtMemo->palette();
    const QPalette standard = QApplication::palette(m_txtMemo);
    memo.setColor(QPalette::Text, templateMode ? QColor(Qt::black) : standard.color(QPalette::Text));
    memo.setColor(QPalette::Base, templateMode ? QColor(Qt::white) : standard.color(QPalette::Base));
    m_txtMemo->setPalette(memo);

    // Templates carry no reminder.
    m_chkRemindMe->setVisible(!templateMode);
    m_imgBell->setVisible(!templateMode);

    // LockedView locks only the texts here. The buttons follow through updateActionButtons and
    // updateFileButtons.
    const bool locked = m_model.mode() == EditorMode::LockedView;
    m_txtMemo->setReadOnly(locked);
    m_txtValue1->setReadOnly(locked);
    m_txtValue2->setReadOnly(locked);
}

void frmEventsTemplates::lockHost()
{
    // A lock re-arms releaseHost. m_released starts true, so a release before any lock changes
    // nothing.
    m_released = false;
    m_session.editorOpen = true;
    if (m_host && (!m_hostIsObject || m_hostObject))
        m_host->setEditorOpen(true);
}

void frmEventsTemplates::releaseHost()
{
    // Called from template OK, closeEvent and the destructor. Only the first call after lockHost
    // clears the flags.
    if (m_released)
        return;
    m_released = true;
    m_session.editorOpen = false;
    if (m_host && (!m_hostIsObject || m_hostObject))
        m_host->setEditorOpen(false);
}

// --------------------------------------------------------------- loading

void frmEventsTemplates::refreshForm()
{
    // Without a row the window keeps what it shows, the repeater included.
    const int previousChoice = qMax(0, m_cboRemindRepeat->currentIndex());
    // True when a row was loaded.
    const bool found = m_model.load();

    m_lblDateCaption->setText(m_model.dateCaption());
    {
        // Blocked so that rebuilding the list emits no index changes.
        const QSignalBlocker block(m_cboRemindRepeat);
        m_cboRemindRepeat->clear();
        m_cboRemindRepeat->addItems(m_model.repeaterTexts());
        // Keeps the earlier choice where it still fits. Choice 3 with two items gives index 1, and
        // an empty list gives -1 (nothing selected).
        m_cboRemindRepeat->setCurrentIndex(qMin(previousChoice, m_cboRemindRepeat->count() - 1));
    }
    // With no row the controls keep their contents and New keeps its state. After a load New is
    // disabled until a save enables it.
    if (found) {
        fillControls(m_model.loaded());
        m_btnNew->setEnabled(false);
    }
    selectNewEventText();
    applyModeLook();
    updateReminderControls();
    updateFileButtons();
    updateActionButtons();
}

void frmEventsTemplates::fillControls(const EventValues &values)
{
    // Stored text passes through WithEditLineBreaks here and comes back through
    // WithStoredLineBreaks in currentValues. The two must stay paired for isChanged to compare
    // like with like.
    m_txtMemo->setPlainText(WithEditLineBreaks(values.description));
    m_txtValue1->setText(values.value1);
    m_txtValue2->setText(values.value2);
    // The icon is kept apart from the button group, because a refused FMEO click must restore it.
    m_statusIcon = values.icon;
    pressStatusButton(values.icon);
    m_fmeoFlag = values.fmeo.trimmed();
    m_chkRemindMe->setChecked(values.remind);
    m_txtRemindDay->setText(QString::number(values.remindDays));
    // A choice beyond the list leaves the index that refreshForm set.
    if (values.repeatChoice < m_cboRemindRepeat->count())
        m_cboRemindRepeat->setCurrentIndex(values.repeatChoice);
    m_filePath = values.filePath.trimmed();
    // A loaded attachment in the Repository folder is tracked too, so it can be dropped once
    // nothing names it.
    rememberCopy(m_filePath);
}

void frmEventsTemplates::pressStatusButton(int icon)
{
    // The group id is the icon number, so a known icon presses its own button.
    if (QAbstractButton *button = m_statusGroup->button(icon)) {
        button->setChecked(true);
        return;
    }
    // A number no button stands for: none shows pressed.
    m_statusGroup->setExclusive(false);
    for (QAbstractButton *button : m_statusGroup->buttons())
        button->setChecked(false);
    m_statusGroup->setExclusive(true);
}

void frmEventsTemplates::selectNewEventText()
{
    // Acts only when the memo begins with the placeholder.
    if (!m_txtMemo->toPlainText().startsWith(kNewEventText))
        return;
    QTextCursor cursor(m_txtMemo->document());
    cursor.setPosition(0);
    // Selects the 9 characters of "New Event" from the start, so typing replaces just them.
    cursor.setPosition(int(kNewEventText.size()), QTextCursor::KeepAnchor);
    m_txtMemo->setTextCursor(cursor);
}

void frmEventsTemplates::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // On each activation a memo that holds exactly the placeholder gets the focus with everything
    // selected.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && m_txtMemo->toPlainText() == kNewEventText) {
        m_txtMemo->setFocus();
        m_txtMemo->selectAll();
    }
}

EventValues frmEventsTemplates::currentValues() const
{
    EventValues values;
    values.description = WithStoredLineBreaks(m_txtMemo->toPlainText());
    values.value1 = m_txtValue1->text();
    values.value2 = m_txtValue2->text();
    values.icon = m_statusIcon;
    values.fmeo = m_fmeoFlag;
    values.remind = m_chkRemindMe->isChecked();
    // Parsed by EventValues::remindDaysOf, the same rule the model compares against.
    values.remindDays = EventValues::remindDaysOf(m_txtRemindDay->text());
    // No selection (-1) is read as choice 0.
    values.repeatChoice = qMax(0, m_cboRemindRepeat->currentIndex());
    values.filePath = m_filePath;
    return values;
}

QString frmEventsTemplates::buildRemindCriteria() const
{
    // The rule for the repeat choice now shown, or an empty string when the model has no rule for
    // it. The two methods below follow the same pattern.
    const std::optional<RepeatRule> rule = m_model.rule(currentValues().repeatChoice);
    return rule ? rule->criteriaText() : QString();
}

QString frmEventsTemplates::ruleColumnNames()
{
    return RepeatRule::ruleColumnNames();
}

QString frmEventsTemplates::ruleColumnValues() const
{
    const std::optional<RepeatRule> rule = m_model.rule(currentValues().repeatChoice);
    return rule ? rule->ruleColumnValues() : QString();
}

QString frmEventsTemplates::ruleAssignments() const
{
    const std::optional<RepeatRule> rule = m_model.rule(currentValues().repeatChoice);
    return rule ? rule->ruleAssignments() : QString();
}

bool frmEventsTemplates::isChanged() const
{
    return m_model.isChanged(currentValues());
}

// ----------------------------------------------------------------- saving

bool frmEventsTemplates::saveEntry()
{
    EventEditorModel::SaveResult result;
    {
        WaitCursor wait;
        // The wait cursor is scoped to the save alone, so it is gone before any prompt appears.
        result = m_model.save(currentValues());
    }
    switch (result) {
    // Nothing to write counts as success, without enabling New, dropping copies or refreshing the
    // opener.
    case EventEditorModel::SaveResult::Unchanged:
        return true;
    case EventEditorModel::SaveResult::Failed:
        m_session.ShowPrompt(failurePrompt(Msg::EventSaveFailed, m_model.lastError()));
        return false;
    case EventEditorModel::SaveResult::Saved:
        break;
    }
    m_btnNew->setEnabled(true);
    updateActionButtons();
    // Keeps the file now shown. Every other tracked copy goes if no row names it.
    removeUnusedCopies(m_filePath);
    refreshOpener();
    return true;
}

void frmEventsTemplates::refreshOpener()
{
    // Only a month-view opener with a live host is refreshed.
    if (m_opener != EditorOpener::MonthView || !m_host || (m_hostIsObject && !m_hostObject))
        return;
    // The save stands either way. A failed refresh is only reported.
    if (!m_host->refreshCurrDay())
        m_session.ShowPrompt(Prompt{Msg::SavedNotRefreshed});
}

// ---------------------------------------------------------------- closing

void frmEventsTemplates::cmdOK_Click()
{
    // A failed save keeps the window, so that nothing typed is lost.
    if (!saveEntry())
        return;
    // In template mode the host is released before the confirmation shows. The later releaseHost
    // in closeEvent then does nothing.
    if (m_model.isTemplateMode()) {
        releaseHost();
        m_session.ShowPrompt(Prompt{.number = Msg::TemplateSaved, .focus = PromptFocus::Ok});
    }
    closeWindow();
}

void frmEventsTemplates::ctrlEnter()
{
    // Unlike OK, Ctrl+Enter does nothing when nothing changed, and the window stays open.
    if (isChanged() && saveEntry())
        closeWindow();
}

bool frmEventsTemplates::settleChanges()
{
    if (!isChanged())
        return true;
    // Cancel keeps the window, No discards the edits, and Ok saves. An Ok whose save fails also
    // returns false, so the window stays.
    const PromptAnswer answer =
        m_session.ShowPrompt(Prompt{.number = Msg::EditorClosing, .buttons = PromptButtons::OkNoCancel});
    if (answer == PromptAnswer::Cancel)
        return false;
    return answer != PromptAnswer::Ok || saveEntry();
}

void frmEventsTemplates::escape()
{
    if (settleChanges())
        closeWindow();
}

void frmEventsTemplates::reject()
{
    // QDialog routes the Escape key here. Going through escape asks about unsaved changes instead
    // of simply hiding the dialog.
    escape();
}

void frmEventsTemplates::closeWindow()
{
    // Set first, so closeEvent does not ask a question that has already been answered.
    m_closing = true;
    close();
}

void frmEventsTemplates::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        // The window's own close button asks like Esc does. The answer
        // decides this close: a close() from in here would be ignored, as
        // Qt is still inside this one.
        if (!settleChanges()) {
            // Ignoring the event keeps the window open with its edits.
            event->ignore();
            return;
        }
        m_closing = true;
    }
    // Whatever was saved is final now: copies nothing names are dropped.
    removeUnusedCopies();
    // Runs on every accepted close, whichever path led here.
    releaseHost();
    event->accept();
}

// ---------------------------------------------------------------- toolbar

void frmEventsTemplates::updateActionButtons()
{
    const EditorMode mode = m_model.mode();
    const bool locked = mode == EditorMode::LockedView;
    m_btnSave->setEnabled(!locked);
    // Only an event that exists can be deleted, and only from an event mode.
    m_btnDelete->setEnabled(!locked && !m_model.isTemplateMode() && m_model.rowKey() > 0);
    // OK stays enabled in every mode, LockedView included.
    m_cmdOK->setEnabled(true);
}

void frmEventsTemplates::newClicked()
{
    // Cancel or a failed save keeps the current entry on screen.
    if (!settleChanges())
        return;
    // With the row forgotten, refreshForm reloads the window for its mode.
    m_model.forgetRow();
    refreshForm();
}

void frmEventsTemplates::deleteClicked()
{
    // Any answer but Ok leaves the event in place.
    if (m_session.ShowPrompt(Prompt{.number = Msg::DeleteThisEvent, .buttons = PromptButtons::OkCancel})
        != PromptAnswer::Ok)
        return;
    if (!m_model.deleteEvent()) {
        // A failure with an empty error shows nothing.
        if (!m_model.lastError().isEmpty())
            m_session.ShowPrompt(failurePrompt(Msg::EventDeleteFailed, m_model.lastError()));
        return;
    }
    // The event is gone: the window has nothing left to show or save, so it
    // closes rather than take later typing that could never be stored.
    m_model.forgetRow();
    refreshOpener();
    closeWindow();
}

void frmEventsTemplates::editCommand(const char *slot)
{
    // The toolbar buttons never take the focus, so it is still on the text.
    if (QWidget *target = focusWidget())
        QMetaObject::invokeMethod(target, slot);
}

void frmEventsTemplates::titleCut()
{
    const QString text = m_txtMemo->toPlainText();
    const QString cut = EditorInput::titleCut(text);
    // Replaced only on a real change, because setPlainText also clears the memo's undo history and
    // cursor.
    if (cut != text)
        m_txtMemo->setPlainText(cut);
}

void frmEventsTemplates::statusClicked(int index)
{
    if (index == DayEntryIcons::kFmeoButton) {
        // The host is asked to verify only while the session does not yet show private entries.
        // The session flag alone decides the outcome.
        if (!m_session.fmeoShown && m_host && (!m_hostIsObject || m_hostObject))
            m_host->verifyFmeo();
        if (!m_session.fmeoShown) {
            // Refused: the event stays as it was, its status button pressed.
            m_fmeoFlag = QStringLiteral("N");
            pressStatusButton(m_statusIcon);
            return;
        }
        // Accepted: the event is marked private, the host refills its day entries, and the icon
        // below becomes the FMEO one.
        m_fmeoFlag = QStringLiteral("Y");
        if (m_host && (!m_hostIsObject || m_hostObject))
            m_host->fillDayEntries();
    }
    // Any other button sets only the icon and leaves m_fmeoFlag as it was.
    m_statusIcon = index;
}

// ------------------------------------------------------------ attachments

void frmEventsTemplates::updateFileButtons()
{
    // A path of only blanks counts as no file.
    const bool hasFile = !m_filePath.trimmed().isEmpty();
    const bool locked = m_model.mode() == EditorMode::LockedView;
    // Browse works only without a file, so one attachment at a time. Open stays usable in
    // LockedView, while Browse and Remove do not.
    m_btnBrowse->setEnabled(!hasFile && !locked);
    m_btnOpen->setEnabled(hasFile);
    m_btnRemove->setEnabled(hasFile && !locked);
    const QString fullPath = hasFile ? QDir::toNativeSeparators(m_filePath.trimmed()) : QString();
    m_btnOpen->setToolTip(fullPath);
    // The label shows just the file name of the native path. Both tool tips carry the full path.
    m_lblFileName->setFullText(hasFile ? AttachmentStore::fileNameOfPath(fullPath) : QString());
    m_lblFileName->setToolTip(fullPath);
}

void frmEventsTemplates::browseClicked()
{
    // With no chooser, or a cancelled dialog, the path stays as it was.
    const QString chosen = m_chooseFile ? m_chooseFile(this) : QString();
    if (!chosen.isEmpty()) {
        const PromptAnswer answer =
            m_session.ShowPrompt(Prompt{.number = Msg::CopyToRepository, .buttons = PromptButtons::OkNoCancel});
        // No links the original by its absolute path. Ok copies the file into the Repository under
        // the event's date and the clock's time. Cancel changes nothing.
        if (answer == PromptAnswer::No) {
            m_filePath = QFileInfo(chosen).absoluteFilePath();
        } else if (answer == PromptAnswer::Ok) {
            const AttachmentStore::CopyResult copy = CopyIntoRepositoryWithProgress(
                this, m_session.appFolder, chosen, m_model.date().year(), m_model.date().month(), m_model.date().day(),
                m_clock());
            if (copy.ok) {
                m_filePath = copy.path;
                // The new copy is tracked, so a later save or close can drop it if nothing names
                // it.
                rememberCopy(copy.path);
            } else {
                // On a failed copy the path is left as it was.
                m_session.ShowPrompt(failurePrompt(Msg::AttachmentCopyFailed, copy.error));
            }
        }
    }
    updateFileButtons();
}

void frmEventsTemplates::openClicked()
{
    // A missing file is reported before any question is asked.
    if (!QFileInfo::exists(m_filePath)) {
        m_session.ShowPrompt(Prompt{Msg::FileMissing});
    } else if (m_session.ShowPrompt(Prompt{.number = Msg::OpenFile, .buttons = PromptButtons::OkCancel})
               == PromptAnswer::Ok) {
        // A missing opener counts as a failed open and is reported with the native path.
        if (!m_openFile || !m_openFile(m_filePath))
            m_session.ShowPrompt(failurePrompt(Msg::NoProgramForFile, QDir::toNativeSeparators(m_filePath)));
    }
    updateFileButtons();
}

void frmEventsTemplates::removeClicked()
{
    // A copy in the Repository folder stays until the change is saved or
    // the window closes: then it goes unless a row still names it.
    if (m_session.ShowPrompt(Prompt{.number = Msg::RemoveAttachment, .buttons = PromptButtons::OkCancel})
        == PromptAnswer::Ok)
        m_filePath.clear();
    // The buttons are refreshed whether or not the file was removed.
    updateFileButtons();
}

void frmEventsTemplates::rememberCopy(const QString &path)
{
    // Only files in the Repository folder are tracked, each once. Entries are never taken off the
    // list, so a later call checks them again.
    if (RepositoryCopies::isInRepository(m_session.appFolder, path) && !m_repositoryCopies.contains(path))
        m_repositoryCopies.append(path);
}

void frmEventsTemplates::removeUnusedCopies(const QString &keep)
{
    for (const QString &copy : std::as_const(m_repositoryCopies)) {
        // keep is trimmed for the comparison. The default empty keep, used at close, lets every
        // tracked copy be checked.
        if (copy != keep.trimmed())
            RepositoryCopies::removeIfUnused(m_session.db, m_session.appFolder, copy);
    }
}

// --------------------------------------------------------------- reminder

void frmEventsTemplates::updateReminderControls()
{
    // All four follow the tick. The day box also sits inside the label, so it hides with it as
    // well.
    const bool shown = m_chkRemindMe->isChecked();
    m_lblDaysinadvance->setVisible(shown);
    m_txtRemindDay->setVisible(shown);
    m_updRemindDays->setVisible(shown);
    m_cboRemindRepeat->setVisible(shown);
}

void frmEventsTemplates::remindDayEdited()
{
    // typedRemindDays filters the typed text. The box is rewritten only when that changed
    // something, with the cursor put back at the end.
    const QString digits = EditorInput::typedRemindDays(m_txtRemindDay->text());
    if (digits != m_txtRemindDay->text()) {
        m_txtRemindDay->setText(digits);
        m_txtRemindDay->setCursorPosition(int(digits.size()));
    }
}

void frmEventsTemplates::stepRemindDays(int step)
{
    // EditorInput::steppedRemindDays applies the step to the current text, and the resulting
    // number is written back as text.
    m_txtRemindDay->setText(QString::number(EditorInput::steppedRemindDays(m_txtRemindDay->text(), step)));
}

// ----------------------------------------------------------------- events

bool frmEventsTemplates::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Swallowed (true), so the memo does not also insert a line break.
        if (isCtrlEnter(key)) {
            ctrlEnter();
            return true;
        }
        if (watched == m_txtRemindDay) {
            // Keys that acceptsRemindDayKey refuses never reach the day box.
            if (!EditorInput::acceptsRemindDayKey(key->key(), key->text()))
                return true;
        }
    }
    if (watched == m_txtRemindDay && event->type() == QEvent::FocusOut) {
        // On leaving the day box its text is settled. The focus event itself still passes on.
        const QString settled = EditorInput::settledRemindDays(m_txtRemindDay->text());
        if (settled != m_txtRemindDay->text())
            m_txtRemindDay->setText(settled);
    }
    if (watched == m_lblDateCaption) {
        // Dragging the caption moves the window.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            // Press and release both reset the start. Pressing at (100, 50) and moving to (110,
            // 55) shifts the window by (10, 5), and the start becomes (110, 55).
            m_dragStart = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                const QPoint now = mouse->globalPosition().toPoint();
                move(pos() + (now - m_dragStart));
                m_dragStart = now;
            }
        }
    }
    // Events not swallowed above go on to the base class and on to their widget.
    return QDialog::eventFilter(watched, event);
}
