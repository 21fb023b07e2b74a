/*
 * Dialog for editing calendar schemes and their day-highlight rules: the scheme list on the left,
 * the selected scheme's rules on the right and an editor for one rule. Reads and writes go through
 * m_schemes; m_schemeKey and m_entryKey hold the selected scheme and rule, with 0 standing for the
 * "New" items that end each list. The m_loading flag, set through Loading, makes the signal
 * handlers ignore changes the code itself makes while filling the widgets. Edits made in the
 * scheme list are handled through queued calls once the view is done with the item. Every
 * successful write emits highlightsChanged and reloads the affected lists.
 */
#include "frmCalendar.h"

#include "Messages.h"
#include "StoredColor.h"
#include "RepeaterItems.h"
#include "Session.h"
#include "WaitCursor.h"

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// A write the diary refused; the number keys a remembered answer.

enum SchemeIcon { PrivateScheme = 1, PlainScheme = 2, NewItem = 3 };

// The "New" items carry this key; keyNumber() reads it as 0.
const QString kNewKey = QStringLiteral("N");
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// Places in pixels: the toolbar across the top, the scheme list on the
// left, the rule list and the rule editor on the right.
const QSize kWindowSize(700, 432);
const QRect kToolbarRect(8, 4, 684, 30);
const QRect kSchemeListRect(8, 38, 248, 386);
const QRect kRuleListRect(266, 38, 426, 190);
const QRect kDescriptionRect(266, 238, 426, 24);
const QRect kAnchorRect(266, 272, 120, 24);
const QRect kRepeaterRect(394, 272, 298, 24);
const QRect kIncludeRect(266, 306, 100, 24);
const QRect kExcludeRect(370, 306, 100, 24);
const QRect kColorRect(266, 342, 180, 30);
const QRect kSaveRect(592, 342, 100, 30);

// Saves the flag and puts back its earlier value on exit, so a nested guard does not clear the
// flag while an outer one still needs it.
class Loading
{
public:
    explicit Loading(bool &flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~Loading() { m_flag = m_old; }
    Loading(const Loading &) = delete;
    Loading &operator=(const Loading &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// "B123" -> 123; the "New" items ("N") and anything unreadable give 0.
qint64 keyNumber(const QListWidgetItem *item)
{
    if (!item)
        return 0;
    // For example, "B123" gives 123 and "N" gives 0, since an empty remainder parses to 0.
    return item->data(frmCalendar::KeyRole).toString().mid(1).toLongLong();
}

QString keyText(qint64 key)
{
    return QLatin1Char('B') + QString::number(key);
}

QIcon schemeIcon(const QStyle *style, int icon)
{
    switch (icon) {
    case PrivateScheme:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case NewItem:
        return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    default:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}

std::optional<QColor> chooseWithDialog(const QColor &initial, QWidget *parent)
{
    // A cancelled dialog gives an invalid colour, which chooseColor() takes as "keep the current
    // one".
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace

// The controls and the menu must exist before loadSchemeList() and loadRuleIntoEditor() fill them.
// m_colorChooser starts as the colour dialog and can be replaced through setColorChooser().
frmCalendar::frmCalendar(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_schemes(session)
    , m_colorChooser(chooseWithDialog)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(tr(" Calendar Schemes"));
    setFixedSize(kWindowSize);
    buildControls();
    buildMenu();

    loadSchemeList();
    loadRuleIntoEditor();
}

frmCalendar::~frmCalendar() = default;

// toolbarFmeo() calls the verifier only while private entries are hidden and checks
// session.fmeoShown afterwards, so the verifier must switch that flag on for the FMEO button to
// stay pressed.
void frmCalendar::setFmeoVerifier(std::function<bool()> verifier)
{
    m_fmeoVerifier = std::move(verifier);
}

void frmCalendar::setColorChooser(ColorChooser chooser)
{
    m_colorChooser = std::move(chooser);
}

// ----------------------------------------------------------------- controls

void frmCalendar::buildControls()
{
    m_tbrFile = new QToolBar(this);
    m_tbrFile->setObjectName(QStringLiteral("tbrFile"));
    m_tbrFile->setGeometry(kToolbarRect);
    m_tbrFile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto addButton = [this](const char *key, const QString &caption, QStyle::StandardPixmap pixmap, bool checkable) {
        auto *button = new QToolButton(m_tbrFile);
        button->setObjectName(QString::fromLatin1(key));
        button->setText(caption);
        button->setIcon(style()->standardIcon(pixmap));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(checkable);
        button->setAutoRaise(true);
        m_tbrFile->addWidget(button);
        return button;
    };
    m_btnNew = addButton("New", tr("New"), QStyle::SP_FileDialogNewFolder, false);
    m_btnFmeo = addButton("FMEO", tr("FMEO"), QStyle::SP_MessageBoxWarning, true);
    m_btnUp = addButton("Up", tr("Up"), QStyle::SP_ArrowUp, false);
    m_btnDown = addButton("Down", tr("Down"), QStyle::SP_ArrowDown, false);
    connect(m_btnNew, &QToolButton::clicked, this, &frmCalendar::toolbarNew);
    connect(m_btnFmeo, &QToolButton::clicked, this, &frmCalendar::toolbarFmeo);
    // Up and Down move the scheme one row, through the same moveCurrentScheme() as the menu.
    connect(m_btnUp, &QToolButton::clicked, this, [this] { moveCurrentScheme(-1); });
    connect(m_btnDown, &QToolButton::clicked, this, [this] { moveCurrentScheme(1); });

    m_lstCalSetup = new QListWidget(this);
    m_lstCalSetup->setObjectName(QStringLiteral("lstCalSetup"));
    m_lstCalSetup->setGeometry(kSchemeListRect);
    m_lstCalSetup->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstCalSetup->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_lstCalSetup->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter handles Delete, Return, Enter and Space in both lists; see eventFilter().
    m_lstCalSetup->installEventFilter(this);
    // A change made by the user passes clicked = true, so the rule editor is always reloaded for
    // it.
    connect(m_lstCalSetup, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading)
            schemeSelected(row, true);
    });
    // Fires for renames and for check-box changes alike; schemeItemChanged() tells them apart.
    connect(m_lstCalSetup, &QListWidget::itemChanged, this, &frmCalendar::schemeItemChanged);
    connect(m_lstCalSetup, &QWidget::customContextMenuRequested, this, &frmCalendar::showSchemeMenu);

    m_lstCalEntries = new QListWidget(this);
    m_lstCalEntries->setObjectName(QStringLiteral("lstCalEntries"));
    m_lstCalEntries->setGeometry(kRuleListRect);
    m_lstCalEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstCalEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstCalEntries->installEventFilter(this);
    connect(m_lstCalEntries, &QListWidget::currentRowChanged, this, &frmCalendar::ruleSelected);

    m_txtCalEntryDesc = new QLineEdit(this);
    m_txtCalEntryDesc->setObjectName(QStringLiteral("txtCalEntryDesc"));
    m_txtCalEntryDesc->setGeometry(kDescriptionRect);

    m_dtpCalEntry = new QDateEdit(this);
    m_dtpCalEntry->setObjectName(QStringLiteral("dtpCalEntry"));
    m_dtpCalEntry->setGeometry(kAnchorRect);
    m_dtpCalEntry->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    m_dtpCalEntry->setCalendarPopup(true);
    m_dtpCalEntry->setMinimumDate(QDate(1601, 1, 1));
    m_dtpCalEntry->setMaximumDate(QDate(9999, 12, 31));
    // Handled by anchorChanged(), which rebuilds the repeater list for the new date.
    connect(m_dtpCalEntry, &QDateEdit::dateChanged, this, &frmCalendar::anchorChanged);

    m_cboDayRepeat = new QComboBox(this);
    m_cboDayRepeat->setObjectName(QStringLiteral("cboDayRepeat"));
    m_cboDayRepeat->setGeometry(kRepeaterRect);
    m_cboDayRepeat->setPlaceholderText(tr("Specify Repeater"));
    m_cboDayRepeat->setMaxVisibleItems(20);
    // Save is enabled only once a repeater is chosen.
    connect(m_cboDayRepeat, &QComboBox::currentIndexChanged, this, &frmCalendar::updateButtons);

    m_optInclude = new QRadioButton(tr("Include"), this);
    m_optInclude->setObjectName(QStringLiteral("optInExclude_0"));
    m_optInclude->setGeometry(kIncludeRect);
    m_optExclude = new QRadioButton(tr("Exclude"), this);
    m_optExclude->setObjectName(QStringLiteral("optInExclude_1"));
    m_optExclude->setGeometry(kExcludeRect);
    m_optInExclude = new QButtonGroup(this);
    // Button id 1 is Exclude, which saveRule() stores as incExec 1.
    m_optInExclude->addButton(m_optInclude, 0);
    m_optInExclude->addButton(m_optExclude, 1);
    m_optInclude->setChecked(true);

    m_cmdColor = new QPushButton(tr("Highlight Colour"), this);
    m_cmdColor->setObjectName(QStringLiteral("cmdColor"));
    m_cmdColor->setGeometry(kColorRect);
    m_cmdColor->setAutoDefault(false);
    connect(m_cmdColor, &QPushButton::clicked, this, &frmCalendar::chooseColor);
    // Needs m_cmdColor, which is created just above.
    setColorSpec(StoredColor::kStripBack);

    m_cmdSave = new QPushButton(tr("Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(kSaveRect);
    m_cmdSave->setAutoDefault(false);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmCalendar::saveRule);

    // The "New" toolbar button ticks the scheme only on the screen while its
    // name is edited; when the edit ends without a change the list shows the
    // stored state again.
    connect(m_lstCalSetup->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (!m_displayTick)
            return;
        m_displayTick = false;
        // Queued, so the list is not rebuilt while the delegate is still closing its editor.
        QMetaObject::invokeMethod(this, &frmCalendar::loadSchemeList, Qt::QueuedConnection);
    });
}

void frmCalendar::buildMenu()
{
    m_mnuCalendarSetup = new QMenu(tr("CalendarSetup"), this);
    m_mnuCalendarSetup->setObjectName(QStringLiteral("mnuCalendarSetup"));
    auto add = [this](const char *name, const QString &caption) {
        QAction *action = m_mnuCalendarSetup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_mnuNewScheme = add("mnuNewScheme", tr("New Celndar Scheme"));
    m_mnuCalendarSetup->addSeparator();
    m_mnuForMyEyesOnly = add("mnuForMyEyesOnly", tr("Set For My Eyes Only"));
    m_mnuApply = add("mnuApply", tr("Select to Apply"));
    m_mnuMoveUP = add("mnuMoveUP", tr("Move Up in List"));
    m_mnuMoveDown = add("mnuMoveDown", tr("Move Down in List"));
    m_mnuCalendarSetup->addSeparator();
    m_mnuRenameCalSetup = add("mnuRenameCalSetup", tr("Rename Calendar Scheme"));
    m_mnuCalendarSetup->addSeparator();
    m_mnuDeleteScheme = add("mnuDeleteScheme", tr("Delete Calendar Scheme"));

    connect(m_mnuNewScheme, &QAction::triggered, this, &frmCalendar::newSchemeChosen);
    connect(m_mnuForMyEyesOnly, &QAction::triggered, this, &frmCalendar::fmeoChosen);
    connect(m_mnuApply, &QAction::triggered, this, &frmCalendar::applyChosen);
    connect(m_mnuMoveUP, &QAction::triggered, this, [this] { moveCurrentScheme(-1); });
    connect(m_mnuMoveDown, &QAction::triggered, this, [this] { moveCurrentScheme(1); });
    connect(m_mnuRenameCalSetup, &QAction::triggered, this, [this] {
        if (QListWidgetItem *item = currentSchemeItem())
            m_lstCalSetup->editItem(item);
    });
    connect(m_mnuDeleteScheme, &QAction::triggered, this, &frmCalendar::deleteCurrentScheme);
}

// -------------------------------------------------------------- scheme list

QListWidgetItem *frmCalendar::schemeItemForKey(qint64 key) const
{
    for (int row = 0; row < m_lstCalSetup->count(); ++row) {
        if (keyNumber(m_lstCalSetup->item(row)) == key)
            return m_lstCalSetup->item(row);
    }
    return nullptr;
}

QListWidgetItem *frmCalendar::currentSchemeItem() const
{
    return m_lstCalSetup->currentItem();
}

void frmCalendar::loadSchemeList()
{
    // The scheme key is tried first, then the "New" item if it was current, then the same row
    // clamped to the new list.
    const qint64 keepKey = m_schemeKey;
    const int keepRow = m_lstCalSetup->currentRow();
    const bool onNewItem = keepRow >= 0 && keepRow == m_lstCalSetup->count() - 1;
    {
        WaitCursor busy;
        // Building the list under the guard keeps currentRowChanged and itemChanged from running
        // for every item added.
        Loading loading(m_loading);
        QList<SchemeItem> schemes;
        // A list that cannot be read shows what was read; there is nothing
        // the user could do about it here.
        m_schemes.loadSchemes(&schemes);
        // The rule list is emptied as well; schemeSelected() below fills it again.
        m_lstCalSetup->clear();
        m_lstCalEntries->clear();
        for (const SchemeItem &scheme : schemes) {
            auto *item = new QListWidgetItem(scheme.name);
            const int icon = scheme.fmeo ? PrivateScheme : PlainScheme;
            item->setData(KeyRole, keyText(scheme.key));
            item->setData(IconRole, icon);
            // NameRole and AppliedRole keep the stored name and tick, which schemeItemChanged()
            // compares against to see what the user changed.
            item->setData(NameRole, scheme.name);
            item->setData(AppliedRole, scheme.applied);
            item->setIcon(schemeIcon(style(), icon));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
            item->setCheckState(scheme.applied ? Qt::Checked : Qt::Unchecked);
            m_lstCalSetup->addItem(item);
        }
        // The last item creates a scheme when it is given a name.
        auto *newItem = new QListWidgetItem(tr("New Calendar scheme"));
        newItem->setData(KeyRole, kNewKey);
        newItem->setData(IconRole, int(NewItem));
        newItem->setData(NameRole, newItem->text());
        newItem->setIcon(schemeIcon(style(), NewItem));
        // Not user-checkable, so a change on this item can only be a rename.
        newItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        m_lstCalSetup->addItem(newItem);
    }

    int row = -1;
    if (keepKey != 0) {
        if (QListWidgetItem *item = schemeItemForKey(keepKey))
            row = m_lstCalSetup->row(item);
    } else if (onNewItem) {
        row = m_lstCalSetup->count() - 1;
    }
    if (row < 0)
        row = qBound(0, keepRow, m_lstCalSetup->count() - 1);
    selectSchemeRow(row);
    // Called directly with clicked = false because the selection above was made under the guard,
    // so the editor keeps its rule when that rule is still in the scheme.
    schemeSelected(row, false);
}

void frmCalendar::selectSchemeRow(int row)
{
    Loading loading(m_loading);
    m_lstCalSetup->setCurrentRow(row);
}

void frmCalendar::schemeSelected(int row, bool clicked)
{
    QListWidgetItem *item = m_lstCalSetup->item(row);
    if (!item)
        return;
    // The "New" item gives key 0: no rules are loaded and Save stays disabled.
    m_schemeKey = keyNumber(item);
    // The position is 1-based and is what writeScheme() passes to saveScheme().
    m_schemePosition = row + 1;
    // The rule in the editor stays only while it belongs to the scheme:
    // saving it would otherwise change a rule the rule list does not show.
    const qint64 entryBefore = m_entryKey;
    loadRuleList();
    if (clicked || m_entryKey != entryBefore)
        loadRuleIntoEditor();
    updateButtons();
}

// ---------------------------------------------------------------- rule list

void frmCalendar::loadRuleList()
{
    // Keeps ruleSelected() from firing while items are added and the current row is set.
    Loading loading(m_loading);
    m_lstCalEntries->clear();
    QList<RuleItem> rules;
    if (m_schemeKey != 0)
        m_schemes.loadRules(m_schemeKey, &rules);
    int currentRow = -1;
    for (const RuleItem &rule : rules) {
        auto *item = new QListWidgetItem(rule.description);
        item->setData(KeyRole, keyText(rule.key));
        // Each rule is listed in its own highlight colour.
        item->setForeground(StoredColor::toColor(rule.bkColorSpec));
        if (rule.key == m_entryKey)
            currentRow = m_lstCalEntries->count();
        m_lstCalEntries->addItem(item);
    }
    auto *newItem = new QListWidgetItem(tr("New Day-highlight"));
    newItem->setData(KeyRole, kNewKey);
    m_lstCalEntries->addItem(newItem);
    // A rule not in this scheme is dropped, and the "New Day-highlight" item becomes current.
    if (currentRow < 0)
        m_entryKey = 0;
    m_lstCalEntries->setCurrentRow(currentRow < 0 ? m_lstCalEntries->count() - 1 : currentRow);

    // setChecked() does not emit clicked, so toolbarFmeo() is not triggered by this.
    m_btnFmeo->setChecked(m_schemeKey != 0 && m_schemes.isFmeoScheme(m_schemeKey));
    updateButtons();
}

// -------------------------------------------------------------- rule editor

void frmCalendar::loadRuleIntoEditor()
{
    std::optional<StoredRule> rule;
    if (m_entryKey != 0) {
        // The rule's key is checked against the store, not only against the rule list.
        rule = m_schemes.loadRule(m_entryKey);
        // A key with no rule behind it simply gives a new rule.
        if (!rule)
            m_entryKey = 0;
    }
    // Any date the session holds that is not valid falls back to today.
    QDate monthViewDate(m_session.currYear, m_session.currMonth, m_session.currDay);
    if (!monthViewDate.isValid())
        monthViewDate = QDate::currentDate();

    if (!rule) {
        // Index -1 leaves the repeater unchosen, so Save stays disabled until the user picks one.
        fillRepeaters(monthViewDate, -1);
        m_optInclude->setChecked(true);
        m_txtCalEntryDesc->setText(tr("Day Description"));
        setColorSpec(StoredColor::kStripBack);
    } else {
        setColorSpec(rule->bkColorSpec);
        (rule->incExec == 1 ? m_optExclude : m_optInclude)->setChecked(true);
        m_txtCalEntryDesc->setText(rule->description);
        // fillRepeaters() drops a stored index that the anchor date's list does not have.
        fillRepeaters(rule->anchor.isValid() ? rule->anchor : monthViewDate, rule->comboList);
    }
    updateButtons();
}

void frmCalendar::fillRepeaters(const QDate &anchor, int selectIndex)
{
    Loading loading(m_loading);
    {
        const QSignalBlocker blocker(m_dtpCalEntry);
        // Blocked so anchorChanged() does not run for a date the code sets itself.
        m_dtpCalEntry->setDate(anchor);
    }
    // The date is read back from the edit instead of taken from anchor, so the repeater list is
    // built for exactly the date shown.
    const QDate date = m_dtpCalEntry->date();
    // Kept as the earlier date for sameKindIndex() when the user changes the date.
    m_repeaterAnchor = date;
    m_cboDayRepeat->clear();
    m_cboDayRepeat->addItems(RepeaterItems::texts(date));
    m_cboDayRepeat->setCurrentIndex(selectIndex >= 0 && selectIndex < m_cboDayRepeat->count() ? selectIndex : -1);
}

void frmCalendar::anchorChanged(const QDate &date)
{
    if (m_loading)
        return;
    // The same kind of repeater stays chosen, now for the new date.
    fillRepeaters(date, RepeaterItems::sameKindIndex(m_cboDayRepeat->currentIndex(), m_repeaterAnchor, date));
    updateButtons();
}

void frmCalendar::setColorSpec(qint64 value)
{
    m_colorSpec = value;
    const QColor color = StoredColor::toColor(value);
    QPalette palette = m_cmdColor->palette();
    palette.setColor(QPalette::Button, color);
    m_cmdColor->setPalette(palette);
    // The colour is set both in the palette and in a style sheet.
    m_cmdColor->setStyleSheet(QStringLiteral("QPushButton#cmdColor { background-color: %1; }").arg(color.name()));
}

void frmCalendar::chooseColor()
{
    if (!m_colorChooser)
        return;
    // Nothing happens when no chooser is set or the chooser returns nothing.
    if (const std::optional<QColor> color = m_colorChooser(StoredColor::toColor(m_colorSpec), this))
        setColorSpec(StoredColor::fromColor(*color));
}

void frmCalendar::updateButtons()
{
    const bool scheme = m_schemeKey != 0;
    const int row = m_lstCalSetup->currentRow();
    const int newItemRow = m_lstCalSetup->count() - 1;
    m_btnNew->setEnabled(scheme);
    m_btnUp->setEnabled(scheme && row > 0);
    // The "New" item is always the last row. With three schemes it sits at row 3, so Down works
    // only on rows 0 and 1.
    m_btnDown->setEnabled(scheme && row + 1 < newItemRow);
    // A rule needs a scheme to belong to and a repeater to say its days.
    m_cmdSave->setEnabled(scheme && m_cboDayRepeat->currentIndex() >= 0);
}

void frmCalendar::ruleSelected(int row)
{
    if (m_loading)
        return;
    QListWidgetItem *item = m_lstCalEntries->item(row);
    if (!item)
        return;
    // The "New Day-highlight" item gives key 0, which makes loadRuleIntoEditor() show a fresh
    // rule.
    m_entryKey = keyNumber(item);
    loadRuleIntoEditor();
}

bool frmCalendar::saveRule()
{
    RuleInput rule;
    rule.description = m_txtCalEntryDesc->text();
    rule.anchor = m_dtpCalEntry->date();
    rule.repeaterIndex = m_cboDayRepeat->currentIndex();
    rule.incExec = m_optExclude->isChecked() ? 1 : 0;
    rule.bkColorSpec = m_colorSpec;
    // m_entryKey goes in by address, so loadRuleList() below selects whatever rule key it holds
    // after the save.
    if (!written(m_schemes.saveRule(m_schemeKey, &m_entryKey, rule)))
        return false;
    const QListWidgetItem *scheme = currentSchemeItem();
    // The rule is saved either way; the prompt only warns, since the month query reads only
    // schemes whose Applied flag is "Y".
    if (scheme && scheme->checkState() != Qt::Checked) {
        m_session.ShowPrompt(Prompt{.number = Msg::SchemeNotSelected, .focus = PromptFocus::Ok});
    }
    emit highlightsChanged();
    loadRuleList();
    loadRuleIntoEditor();
    return true;
}

void frmCalendar::deleteSelectedRule()
{
    const qint64 key = keyNumber(m_lstCalEntries->currentItem());
    if (key == 0)
        return;
    // The "New" item gives key 0, so there is nothing to delete.
    if (!confirmDelete(Msg::DeleteDayHighlight, [this, key] { return m_schemes.deleteRule(key); }))
        return;
    const qint64 entryBefore = m_entryKey;
    loadRuleList();
    // loadRuleList() clears m_entryKey when the deleted rule was the one in the editor, and the
    // editor then shows a new rule.
    if (m_entryKey != entryBefore)
        loadRuleIntoEditor();
}

// ----------------------------------------------------------- scheme changes

void frmCalendar::schemeItemChanged(QListWidgetItem *item)
{
    // Changes the code makes under the guard, such as the tick set in toolbarNew(), are ignored
    // here.
    if (m_loading || !item)
        return;
    const qint64 key = keyNumber(item);
    const int position = m_lstCalSetup->row(item) + 1;
    // The list is rebuilt by the handling, so it runs once the view has
    // finished with the item.
    if (item->text() != item->data(NameRole).toString()) {
        const QString name = item->text();
        QMetaObject::invokeMethod(
            this, [this, key, position, name] { schemeRenamed(key, position, name); }, Qt::QueuedConnection);
    } else if ((item->flags() & Qt::ItemIsUserCheckable)
               && (item->checkState() == Qt::Checked) != item->data(AppliedRole).toBool()) {
        const bool ticked = item->checkState() == Qt::Checked;
        QMetaObject::invokeMethod(
            this, [this, key, position, ticked] { schemeTicked(key, position, ticked); }, Qt::QueuedConnection);
    }
}

void frmCalendar::schemeTicked(qint64 key, int position, bool ticked)
{
    m_schemeKey = key;
    m_schemePosition = position;
    if (!ticked) {
        const PromptAnswer answer = m_session.ShowPrompt(
            Prompt{.number = Msg::SchemeNotApplied, .buttons = PromptButtons::OkCancel, .focus = PromptFocus::Ok});
        if (answer == PromptAnswer::Cancel) {
            // Putting the tick back under the guard keeps it from coming back here as another
            // change.
            if (QListWidgetItem *item = schemeItemForKey(key)) {
                Loading loading(m_loading);
                item->setCheckState(Qt::Checked);
            }
            return;
        }
    }
    // Only the applied value is given; the name and FMEO arguments stay empty.
    writeScheme(QString(), ticked ? kYes : kNo, QString());
    loadSchemeList();
}

void frmCalendar::schemeRenamed(qint64 key, int position, const QString &name)
{
    m_schemeKey = key;
    m_schemePosition = position;
    // An empty name is refused; the reload shows the old one again.
    writeScheme(name, QString(), QString());
    loadSchemeList();
}

bool frmCalendar::writeScheme(const QString &name, const QString &applied, const QString &fmeo)
{
    qint64 key = m_schemeKey;
    // The key saveScheme() leaves in key becomes m_schemeKey, so the reload that follows selects
    // that scheme.
    if (!written(m_schemes.saveScheme(&key, m_schemePosition, name, applied, fmeo)))
        return false;
    m_schemeKey = key;
    emit highlightsChanged();
    return true;
}

void frmCalendar::deleteCurrentScheme()
{
    const qint64 key = keyNumber(currentSchemeItem());
    if (key == 0)
        return;
    if (!confirmDelete(Msg::DeleteScheme, [this, key] { return m_schemes.deleteScheme(key); }))
        return;
    loadSchemeList();
}

void frmCalendar::moveCurrentScheme(int step)
{
    const int row = m_lstCalSetup->currentRow();
    const int target = row + step;
    const qint64 key = keyNumber(m_lstCalSetup->item(row));
    // The "New" item is always last and never takes part.
    if (key == 0 || target < 0 || target >= m_lstCalSetup->count() - 1)
        return;
    if (!m_schemes.swapPriorities(key, keyNumber(m_lstCalSetup->item(target)))) {
        reportFailure();
        return;
    }
    // The list is reloaded by key, so the moved scheme stays selected at its new row.
    m_schemeKey = key;
    emit highlightsChanged();
    loadSchemeList();
}

void frmCalendar::showSchemeMenu(const QPoint &pos)
{
    QListWidgetItem *item = m_lstCalSetup->itemAt(pos);
    if (!item)
        return;
    // The item under the cursor is made current first, and the menu actions below work on the
    // current item.
    if (item != m_lstCalSetup->currentItem())
        m_lstCalSetup->setCurrentItem(item);
    const bool scheme = keyNumber(item) != 0;
    const int row = m_lstCalSetup->row(item);
    m_mnuForMyEyesOnly->setText(item->data(IconRole).toInt() == PlainScheme ? tr("Set FMEO") : tr("Remove FMEO"));
    // The FMEO entry is shown only while private entries are shown, matching fmeoChosen().
    m_mnuForMyEyesOnly->setVisible(m_session.fmeoShown);
    m_mnuForMyEyesOnly->setEnabled(scheme);
    m_mnuApply->setText(item->checkState() == Qt::Checked && scheme ? tr("Do Not Apply") : tr("Apply Scheme"));
    m_mnuApply->setEnabled(scheme);
    m_mnuMoveUP->setEnabled(scheme && row > 0);
    m_mnuMoveDown->setEnabled(scheme && row + 1 < m_lstCalSetup->count() - 1);
    m_mnuDeleteScheme->setEnabled(scheme);
    m_mnuCalendarSetup->popup(m_lstCalSetup->viewport()->mapToGlobal(pos));
}

void frmCalendar::applyChosen()
{
    const QListWidgetItem *item = currentSchemeItem();
    if (keyNumber(item) == 0)
        return;
    // Writes the opposite of the tick the list shows.
    writeScheme(QString(), item->checkState() == Qt::Checked ? kNo : kYes, QString());
    loadSchemeList();
}

void frmCalendar::fmeoChosen()
{
    const QListWidgetItem *item = currentSchemeItem();
    // A scheme becomes private, or stops being private, only while private
    // entries are shown.
    if (!m_session.fmeoShown || keyNumber(item) == 0)
        return;
    writeScheme(QString(), QString(), item->data(IconRole).toInt() == PlainScheme ? kYes : kNo);
    loadSchemeList();
}

void frmCalendar::newSchemeChosen()
{
    // Naming the "New Calendar scheme" item creates the scheme.
    const int newItemRow = m_lstCalSetup->count() - 1;
    m_lstCalSetup->setCurrentRow(newItemRow);
    m_lstCalSetup->editItem(m_lstCalSetup->item(newItemRow));
}

// Shows a tick on the screen without writing it, and puts the current scheme's name in edit mode;
// m_displayTick lets the closeEditor handler reload the list and drop the tick if the edit ends
// with no change.
void frmCalendar::toolbarNew()
{
    QListWidgetItem *item = currentSchemeItem();
    if (keyNumber(item) == 0)
        return;
    {
        Loading loading(m_loading);
        item->setCheckState(Qt::Checked);
    }
    m_displayTick = true;
    m_lstCalSetup->editItem(item);
}

// pressed is the button's new checked state. Releasing it removes FMEO from the selected scheme.
// Pressing it first requires private entries to be shown, through the verifier if needed;
// otherwise the button pops back out.
void frmCalendar::toolbarFmeo(bool pressed)
{
    if (m_loading)
        return;
    if (!pressed) {
        if (m_schemeKey != 0) {
            writeScheme(QString(), QString(), kNo);
            loadSchemeList();
        }
        return;
    }
    const bool wasShown = m_session.fmeoShown;
    if (!wasShown && m_fmeoVerifier)
        m_fmeoVerifier();
    if (!m_session.fmeoShown) {
        m_btnFmeo->setChecked(false);
        return;
    }
    if (m_schemeKey != 0)
        writeScheme(QString(), QString(), kYes);
    else
        m_btnFmeo->setChecked(false);
    // Private schemes are listed now, and the month shows private entries.
    loadSchemeList();
    // The month query includes private schemes only after this switch, so the highlights change
    // only when the flag changed here.
    if (!wasShown)
        emit highlightsChanged();
    emit dayEntriesChanged();
}

// ------------------------------------------------------------------- events

bool frmCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled; every other event goes on unchanged.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_lstCalSetup) {
        if (key == Qt::Key_Delete) {
            deleteCurrentScheme();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Return, Enter and Space on the scheme list reload the editor from the rule list's
            // current row.
            ruleSelected(m_lstCalEntries->currentRow());
            // Space also ticks or unticks the scheme, as in any list with
            // check boxes.
            return key != Qt::Key_Space;
        }
    } else if (watched == m_lstCalEntries && key == Qt::Key_Delete) {
        deleteSelectedRule();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmCalendar::confirmDelete(int number, const std::function<bool()> &remove)
{
    const Prompt question{.number = number,
                          .buttons = PromptButtons::OkCancel,
                          .focus = PromptFocus::Delete,
                          .hideStopBox = true};
    // Any answer other than Ok cancels the delete.
    if (m_session.ShowPrompt(question) != PromptAnswer::Ok)
        return false;
    if (!remove()) {
        reportFailure();
        return false;
    }
    emit highlightsChanged();
    return true;
}

bool frmCalendar::written(CalendarSchemes::Outcome outcome)
{
    if (outcome == CalendarSchemes::Outcome::Failed)
        reportFailure();
    // Only Saved counts as written; Failed is reported, and any other outcome returns false
    // without a message.
    return outcome == CalendarSchemes::Outcome::Saved;
}

void frmCalendar::reportFailure()
{
    m_session.ShowPrompt(Prompt{.number = Msg::SchemeWriteFailed,
                                .text = MessageText(Msg::SchemeWriteFailed).arg(m_schemes.lastError()),
                                .focus = PromptFocus::Ok,
                                .hideStopBox = true});
    // The list is reloaded so that it shows the stored state again after the refused write.
    loadSchemeList();
}
