/*
 * Builds the find-and-list dialog and runs its search. The constructor sets default seams for
 * opening the editor and writing the synchronisation file, then builds the controls and fills the
 * dates and the folder tree. The OK button reads the words, options, dates and ticked templates
 * into a FindRequest. When the request has no conditions it asks for confirmation, then runs
 * FindQuery::list and hands the rows to the model. Toolbar actions dispatch by key to export,
 * toggle or synchronise, and the export buttons follow the model's count of checked rows.
 */
#include "frmFindnList.h"

#include "IcsActions.h"

#include "Database.h"
#include "DayEntryIcons.h"
#include "EditorHost.h"
#include "FindFolderTree.h"
#include "Messages.h"
#include "OpenEditor.h"
#include "SearchWords.h"
#include "Session.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcFind, "chronoleaf.find")

const QString kSyncKey = QStringLiteral("sync");
// toolbarClicked compares against these keys only after ListExport::kindOf rejects a key, so they
// must differ from every export key.
const QString kToggleKey = QStringLiteral("toggle");

// "2007 May 10"
QString longDate(const QDate &date)
{
    // The month name comes from the current locale and the day is not padded: 3 March 2020 gives
    // 2020, the month name, then 3.
    return QStringLiteral("%1 %2 %3").arg(date.year()).arg(QLocale().monthName(date.month())).arg(date.day());
}

} // namespace

// m_export is built from m_model, which is declared before it and so already exists. The default
// opener hands the exported file to the desktop's program and returns whether that worked.
frmFindnList::frmFindnList(Session &session, EditorHost *host, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_host(host)
    , m_export(session, m_model,
               [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
    , m_icons(std::make_unique<DayEntryIcons>())
{
    setObjectName(QStringLiteral("frmFindnList"));
    // The default editor seam points the session at the event, with position 0 and no template,
    // and opens it locked from the find list. openLockedView refuses while editorOpen is set, so
    // clearing it after OpenEditor returns lets the next double-click open again.
    m_openEditor = [this](qint64 eventKey) {
        m_session.currEventKey = eventKey;
        m_session.selectedPosition = 0;
        m_session.currTemplateKey = 0;
        OpenEditor(m_session, m_host, ::EditorOpener::FindList, EditorMode::LockedView, true);
        m_session.editorOpen = false;
    };
    // The default synchronise seam exports the given event keys to iCalendar, with this dialog as
    // the parent window.
    m_synchronise = [this](const QList<qint64> &eventKeys) {
        IcsActions::ExportEventsToICalendar(m_session, this, eventKeys);
    };
    // Icons are looked up by index through m_icons, which lives as long as the dialog.
    m_model.setIconSource([this](int index) { return m_icons->icon(index); });
    // The controls must exist before loadForm sets the dates and fills the tree.
    createControls();
    loadForm();
}

frmFindnList::~frmFindnList() = default;

void frmFindnList::createControls()
{
    resize(800, 600);

    m_label1 = new QLabel(tr("Words or Phrases in Events"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_txtSearchWords = new QLineEdit(this);
    m_txtSearchWords->setObjectName(QStringLiteral("txtSearchWords"));
    m_txtSearchWords->setToolTip(tr("Words or Phrases in Entries Separated with Comma"));
    m_label1->setBuddy(m_txtSearchWords);

    auto *wordGroup = new QButtonGroup(this);
    // readRequest turns option 0 into WordMatch::Any and option 1 into WordMatch::All; option 0 is
    // the default.
    const QString wordTexts[2] = {tr("Match any word above"), tr("Should have all words ")};
    for (int i = 0; i < 2; ++i) {
        m_optWordSel[i] = new QRadioButton(wordTexts[i], this);
        m_optWordSel[i]->setObjectName(QStringLiteral("optWordSel_%1").arg(i));
        wordGroup->addButton(m_optWordSel[i]);
    }
    m_optWordSel[0]->setChecked(true);

    m_label3 = new QLabel(tr("Entry Created with Template"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_tvTreeView = new FindFolderTree(m_session, this);

    auto *searchGroup = new QButtonGroup(this);
    const QString searchTexts[2] = {tr("Should have words above"), tr("Additional to words above")};
    for (int i = 0; i < 2; ++i) {
        m_optSearchSel[i] = new QRadioButton(searchTexts[i], this);
        // Object names continue at 2 and 3, after the word options' 0 and 1.
        m_optSearchSel[i]->setObjectName(QStringLiteral("optSearchSel_%1").arg(i + 2));
        searchGroup->addButton(m_optSearchSel[i]);
    }
    m_optSearchSel[0]->setChecked(true);

    m_label2 = new QLabel(tr("Events After Date"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_dtpAfter = new QDateEdit(this);
    m_dtpAfter->setObjectName(QStringLiteral("dtpAfter"));
    m_label5 = new QLabel(tr("Events Before Date"), this);
    m_label5->setObjectName(QStringLiteral("Label5"));
    m_dtpBefore = new QDateEdit(this);
    m_dtpBefore->setObjectName(QStringLiteral("dtpBefore"));
    for (QDateEdit *picker : {m_dtpAfter, m_dtpBefore}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
        picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    }
    m_label2->setBuddy(m_dtpAfter);
    m_label5->setBuddy(m_dtpBefore);

    m_cmdFind = new QPushButton(tr("OK"), this);
    m_cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Enter anywhere in the dialog runs the search.
    m_cmdFind->setDefault(true);
    connect(m_cmdFind, &QPushButton::clicked, this, &frmFindnList::cmdFind);

    m_toolbar1 = new QToolBar(this);
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Button
    {
        QString key;
        QString text;
        QString toolTip;
        QStyle::StandardPixmap icon;
        // Marks the actions that need at least one ticked row. Toggle is not marked, so it stays
        // usable when no row is ticked.
        bool export_;
    };
    const Button buttons[] = {
        {ListExport::key(ListExport::Kind::Xls), tr("Excel"), tr("Export to Excel"), QStyle::SP_FileDialogDetailedView,
         true},
        {ListExport::key(ListExport::Kind::Txt), tr("Text"), tr("Export to Text File"), QStyle::SP_FileIcon, true},
        {ListExport::key(ListExport::Kind::Doc), tr("Word"), tr("Export to Word"),
         QStyle::SP_FileDialogContentsView, true},
        {kToggleKey, tr("Toggle"), tr("Toggle Selection"), QStyle::SP_DialogApplyButton, false},
        {kSyncKey, tr("Synchronise"), tr("Create a File to Synchronise Another Installation"),
         QStyle::SP_BrowserReload, true},
    };
    for (const Button &button : buttons) {
        QAction *action = m_toolbar1->addAction(style()->standardIcon(button.icon), button.text);
        action->setObjectName(button.key);
        action->setData(button.key);
        action->setToolTip(button.toolTip);
        // The key is copied into the lambda because `button` goes out of scope when createControls
        // returns.
        const QString key = button.key;
        connect(action, &QAction::triggered, this, [this, key] { toolbarClicked(key); });
        if (button.export_)
            m_exportActions.append(action);
    }

    m_lstEntries = new QTreeView(this);
    m_lstEntries->setObjectName(QStringLiteral("lstEntries"));
    m_lstEntries->setRootIsDecorated(false);
    m_lstEntries->setUniformRowHeights(true);
    m_lstEntries->setAlternatingRowColors(true);
    m_lstEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstEntries->setModel(&m_model);
    m_lstEntries->header()->resizeSection(FoundEntriesModel::DateColumn, 120);
    m_lstEntries->header()->resizeSection(FoundEntriesModel::EventColumn, 260);
    // A double-click opens the row's event read-only; openLockedView checks the row range.
    connect(m_lstEntries, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { openLockedView(index.row()); });

    m_lblEntryCount = new QLabel(this);
    m_lblEntryCount->setObjectName(QStringLiteral("lblEntryCount"));

    // The export actions start disabled, since no row is checked yet. After that they follow each
    // change of the model's checked count.
    connect(&m_model, &FoundEntriesModel::checkedCountChanged, this, &frmFindnList::updateExportButtons);
    updateExportButtons(0);

    // Layout: words on top, tree and dates beside each other, then the
    // toolbar, the list and the count.
    auto *words = new QVBoxLayout;
    words->addWidget(m_label1);
    words->addWidget(m_txtSearchWords);
    auto *wordOptions = new QHBoxLayout;
    wordOptions->addWidget(m_optWordSel[0]);
    wordOptions->addWidget(m_optWordSel[1]);
    wordOptions->addStretch();
    words->addLayout(wordOptions);

    auto *tree = new QVBoxLayout;
    tree->addWidget(m_label3);
    tree->addWidget(m_tvTreeView, 1);
    auto *searchOptions = new QHBoxLayout;
    searchOptions->addWidget(m_optSearchSel[0]);
    searchOptions->addWidget(m_optSearchSel[1]);
    searchOptions->addStretch();
    tree->addLayout(searchOptions);

    auto *dates = new QVBoxLayout;
    dates->addWidget(m_label2);
    dates->addWidget(m_dtpAfter);
    dates->addSpacing(8);
    dates->addWidget(m_label5);
    dates->addWidget(m_dtpBefore);
    dates->addStretch();
    dates->addWidget(m_cmdFind);

    auto *middle = new QHBoxLayout;
    middle->addLayout(tree, 1);
    middle->addSpacing(12);
    middle->addLayout(dates);

    auto *page = new QVBoxLayout(this);
    page->addLayout(words);
    page->addLayout(middle, 2);
    page->addWidget(m_toolbar1);
    page->addWidget(m_lstEntries, 3);
    page->addWidget(m_lblEntryCount);
}

void frmFindnList::loadForm()
{
    // Without a session year the current year is used, and the after date is 1 January of that
    // year.
    const int year = m_session.currYear > 0 ? m_session.currYear : QDate::currentDate().year();
    m_dtpAfter->setDate(QDate(year, 1, 1));
    // A month or day of 0, or out of range, makes the date invalid and falls back to today. For
    // example, year 2024, month 2, day 30 gives today's date.
    const QDate current(year, m_session.currMonth, m_session.currDay);
    m_dtpBefore->setDate(current.isValid() ? current : QDate::currentDate());
    setWindowTitle(tr("Find in ChronoLeaf of ") + m_session.user.fullName);
    m_tvTreeView->fillTree();
}

FindRequest frmFindnList::readRequest(bool *ok)
{
    *ok = true;
    FindRequest request;
    // tooMany only warns; the search goes on with the words that split returned.
    const SearchWords words = SearchWords::split(m_txtSearchWords->text());
    if (words.tooMany) {
        m_session.ShowPrompt(Prompt{.number = Msg::TooManyWords,
                                    .text = tr("Too many words!,\nOnly the first 10 words selected for query!"),
                                    .focus = PromptFocus::Ok,
                                    .hideStopBox = true});
    }
    request.words = words.words;
    request.wordMatch = m_optWordSel[0]->isChecked() ? WordMatch::Any : WordMatch::All;
    request.treeCombine = m_optSearchSel[0]->isChecked() ? TreeCombine::WithWords : TreeCombine::AdditionalToWords;
    request.after = m_dtpAfter->date();
    request.before = m_dtpBefore->date();

    // With nothing ticked, templateKeys stays empty and no tree walk happens.
    const TemplateChoice choice = m_tvTreeView->choice();
    if (!choice.isEmpty()) {
        WaitCursor wait;
        const std::optional<QList<qint64>> templates = choice.templateKeys(m_tvTreeView->store());
        // A read error makes the request unusable: ok becomes false and cmdFind shows the
        // read-failure prompt instead of running it.
        if (!templates) {
            qCWarning(lcFind) << "the ticked folders could not be read";
            *ok = false;
            return request;
        }
        request.templateKeys = *templates;
    }
    return request;
}

bool frmFindnList::confirmListAll(const FindRequest &request)
{
    // Without conditions the query would list every event between the two dates. The user
    // therefore confirms, with both dates in long form, and only Ok goes on.
    const QString text = MessageText(Msg::ListAll).arg(longDate(request.after), longDate(request.before));
    return m_session.ShowPrompt(Prompt{.number = Msg::ListAll,
                                       .buttons = PromptButtons::OkCancel,
                                       .text = text,
                                       .focus = PromptFocus::Ok})
        == PromptAnswer::Ok;
}

void frmFindnList::cmdFind()
{
    // Old results and the count are cleared first, so a failed or cancelled search leaves an empty
    // list.
    m_model.clear();
    m_lblEntryCount->clear();
    bool ok = false;
    const FindRequest request = readRequest(&ok);
    if (!ok) {
        reportReadFailure();
        return;
    }
    if (!request.hasConditions() && !confirmListAll(request))
        return;

    QList<FoundEntry> found;
    {
        WaitCursor wait;
        found = FindQuery::list(m_session, request, &ok);
    }
    if (!ok) {
        qCWarning(lcFind) << "the list query failed:" << m_session.db.lastError();
        reportReadFailure();
        return;
    }
    m_model.setEntries(std::move(found));
    // The date column is fitted to the newly loaded dates.
    m_lstEntries->resizeColumnToContents(FoundEntriesModel::DateColumn);
    m_lblEntryCount->setText(tr("%1 Entries Found").arg(m_model.rowCount()));
}

void frmFindnList::reportReadFailure()
{
    m_session.ShowPrompt(Prompt{.number = Msg::ListReadFailed, .focus = PromptFocus::Ok, .hideStopBox = true});
}

void frmFindnList::toolbarClicked(const QString &key)
{
    ListExport::Kind kind;
    // Export keys are tried first, and `kind` is read only when kindOf accepts the key. Any other
    // unknown key does nothing.
    if (ListExport::kindOf(key, &kind))
        m_export.run(kind);
    else if (key == kToggleKey)
        m_model.toggleChecks();
    else if (key == kSyncKey)
        m_synchronise(m_model.checkedEventKeys());
}

void frmFindnList::openLockedView(int row)
{
    // Nothing opens while an editor is open, for a row outside the list, or when the editor seam
    // was set empty.
    if (m_session.editorOpen || row < 0 || row >= m_model.rowCount() || !m_openEditor)
        return;
    m_openEditor(m_model.entries().at(row).eventKey);
}

void frmFindnList::updateExportButtons(int checkedCount)
{
    // Each export action, Synchronise included, needs at least one ticked row.
    for (QAction *action : m_exportActions)
        action->setEnabled(checkedCount >= 1);
}
