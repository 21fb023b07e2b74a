/*
 * Builds and runs the month window: a toolbar with settings, find, day book printing, book view,
 * private entries, reminders and the date bar; the template tree and a picture panel on the left;
 * and 38 outline frames, of which 1 to 31 are day cells, each with a strip label and a
 * DayEntriesList, and 32 to 38 are the weekday headers. redrawfrmMonthView places everything from
 * MonthGridLayout for the session's year and month, and fillDayEntries reads the month through
 * DayEntriesQuery and fills each list, ending with a "New..." line. Selecting a day enlarges its
 * cell over its neighbours, with a shade behind it, and writes the day back to the session and the
 * date bar. The session's current day, event, template, cell and position carry a choice to
 * OpenEditor, and work belonging to other windows leaves as signals.
 */
#include "frmMonthView.h"

#include "DateBar.h"
#include "DayBookView.h"
#include "DayEntriesList.h"
#include "DayStripLabel.h"
#include "FrameOutline.h"
#include "BackupActions.h"
#include "IcsActions.h"
#include "Database.h"
#include "DayEntriesQuery.h"
#include "DayEntryActions.h"
#include "Messages.h"
#include "MonthNavigation.h"
#include "MonthViewText.h"
#include "OpenEditor.h"
#include "PicturePanel.h"
#include "ScreenPlacement.h"
#include "ToolbarIcons.h"
#include "Session.h"
#include "TemplateTreeView.h"
#include "frmEventsTemplates.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

using Grid = MonthGridLayout;

// The left panel's label, tree, picture and spacer all share this x position and width, in pixels.
constexpr int kLeftPanelX = 4;
constexpr int kLeftPanelWidth = 190;
constexpr int kPictureHeight = 150;
constexpr int kSpacerHeight = 8;
// The day book page's top-left corner in twips, turned into pixels by Grid::toPixels.
constexpr int kBookLeftTwips = 3050;
constexpr int kBookTopTwips = 1250;

QFont makeFont(const QString &family, int pointSize)
{
    QFont font(family, pointSize);
    // The style hint picks a fallback when the family is not installed: sans serif for Arial,
    // serif for any other family.
    font.setStyleHint(family == QLatin1String("Arial") ? QFont::SansSerif : QFont::Serif);
    return font;
}

QFont listFont() { return makeFont(QStringLiteral("Arial"), 8); }
QFont dateFont() { return makeFont(QStringLiteral("Times New Roman"), 10); }
QFont stripFont() { return makeFont(QStringLiteral("Times New Roman"), 9); }

// Weekday 1 = Sunday .. 7 = Saturday in the numbering QLocale uses.
int qtDayOfWeek(int weekday)
{
    // For example 1 (Sunday) gives 7 and 2 (Monday) gives 1, matching Qt's numbering of Monday as
    // 1 through Sunday as 7.
    return weekday == 1 ? 7 : weekday - 1;
}

QAction *addMenuEntry(QMenu *menu, const char *objectName, const QString &caption, bool enabled = true)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setEnabled(enabled);
    return action;
}

// Holds the window's painting while the grid is moved and refilled: the
// cells, lists and strips change one by one, and the user should see only
// the finished month, painted once.
class PaintingHeld
{
public:
    // Only the holder that turned updates off turns them back on, so when dateChange holds
    // painting and fillDayEntries holds it again inside, painting resumes once, as the outer
    // holder ends.
    explicit PaintingHeld(QWidget *window)
        : m_window(window)
        , m_held(window->updatesEnabled())
    {
        if (m_held)
            m_window->setUpdatesEnabled(false);
    }
    ~PaintingHeld()
    {
        if (m_held)
            m_window->setUpdatesEnabled(true);
    }
    // A copy would turn painting back on a second time.
    PaintingHeld(const PaintingHeld &) = delete;
    PaintingHeld &operator=(const PaintingHeld &) = delete;

private:
    QWidget *m_window;
    bool m_held;
};

} // namespace

frmMonthView::frmMonthView(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmMonthView"));
    setWindowTitle(tr("ChronoLeaf"));
    setMinimumSize(760, 520);
    ScreenPlacement::apply(this, QSize(1024, 720));

    // A session month that gives no valid first day falls back to today's date.
    if (!QDate(m_session.currYear, m_session.currMonth, 1).isValid()) {
        const QDate today = QDate::currentDate();
        m_session.currYear = today.year();
        m_session.currMonth = today.month();
        m_session.currDay = today.day();
    }
    // A day of 0 or less is raised to 1 before MonthNavigation fits it to the month.
    m_session.currDay = MonthNavigation::lowerDayUntilValid(qMax(m_session.currDay, 1), m_session.currMonth,
                                                            m_session.currYear);

    // This order is required: redrawfrmMonthView uses the controls, the toolbar's size and the day
    // cells, and the date bar is made inside createToolbar.
    createControls();
    createToolbar();
    createMenus();
    loadDayCells();
    m_dateBar->setDate(QDate(m_session.currYear, m_session.currMonth, m_session.currDay));
    m_dateBar->syncControls();
    redrawfrmMonthView();
}

frmMonthView::~frmMonthView()
{
    // An editor still open goes first, while this window can still take
    // back its lock.
    qDeleteAll(findChildren<frmEventsTemplates *>(Qt::FindDirectChildrenOnly));
    // An in-place edit still open is committed when the window goes away;
    // by then there is no month view left to write it.
    for (int d = 1; d <= 31; ++d) {
        // Only the lists' connections to this window are cut, so a late edit signal reaches no
        // slot of it.
        if (m_lstDayEntries[d])
            disconnect(m_lstDayEntries[d], nullptr, this, nullptr);
    }
}

// ------------------------------------------------------------- construction

void frmMonthView::createControls()
{
    // The status bar's single stretching panel shows the long date of the enlarged day and the
    // month's read errors.
    m_sbStatusBar = new QStatusBar(this);
    m_sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    m_sbStatusBar->setFont(dateFont());
    m_sbStatusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(m_sbStatusBar);
    m_statusPanel->setObjectName(QStringLiteral("sbStatusBarPanel_1"));
    m_sbStatusBar->addWidget(m_statusPanel, 1);

    m_lblTemplate = new QLabel(tr("Templates"), this);
    m_lblTemplate->setObjectName(QStringLiteral("lblTemplate"));
    m_lblTemplate->setFont(makeFont(QStringLiteral("Arial"), 9));

    m_tvTreeView = new TemplateTreeView(m_session, this);
    m_tvTreeView->setFont(listFont());
    // The tree sets the session's template key before it emits, so only the session's current day
    // is needed here.
    connect(m_tvTreeView, &TemplateTreeView::createEventRequested, this,
            [this] { createEventFromTemplate(m_session.currDay); });
    connect(m_tvTreeView, &TemplateTreeView::editTemplateRequested, this, &frmMonthView::editTemplate);

    m_imgSpacerFirstLeft = new QLabel(this);
    m_imgSpacerFirstLeft->setObjectName(QStringLiteral("imgSpacerFirstLeft"));

    // The picture set is the logged-in user's: this window opens after
    // the login.
    m_picADvt = new PicturePanel(m_session, this);

    m_rtfDay = new DayBookView(m_session, this);
    m_rtfDay->hide();
    // importClicked calls this and prints only when it returns true; with an empty callable
    // nothing is printed.
    m_printDialog = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };

    // A grey frame laid behind the enlarged day or the book page as its shadow, hidden until one
    // of them places it.
    m_fraShade = new QFrame(this);
    m_fraShade->setObjectName(QStringLiteral("fraShade"));
    m_fraShade->setAutoFillBackground(true);
    QPalette shade = m_fraShade->palette();
    shade.setColor(QPalette::Window, QColor(128, 128, 128));
    m_fraShade->setPalette(shade);
    m_fraShade->hide();
}

void frmMonthView::createToolbar()
{
    m_tbrMonthViewForm = new QToolBar(this);
    m_tbrMonthViewForm->setObjectName(QStringLiteral("tbrMonthViewForm"));
    m_tbrMonthViewForm->setIconSize(QSize(24, 24));

    auto standard = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    auto addButton = [this](const char *key, const QString &toolTip, const QIcon &icon, bool checkable) {
        auto *button = new QToolButton(m_tbrMonthViewForm);
        button->setObjectName(QString::fromLatin1(key));
        button->setToolTip(toolTip);
        button->setIcon(icon);
        button->setCheckable(checkable);
        button->setAutoRaise(true);
        m_tbrMonthViewForm->addWidget(button);
        return button;
    };

    // A click on the button repeats the last entry chosen, and its arrow opens the menu
    // (MenuButtonPopup).
    m_btnSettings = addButton("ChronoLeaf", tr("ChronoLeaf Settings"), standard(QStyle::SP_ComputerIcon), false);
    m_mnuSettings = new QMenu(m_btnSettings);
    m_mnuSettings->setObjectName(QStringLiteral("mnuChronoLeafSettings"));
    const std::array<std::pair<const char *, QString>, 8> entries{{
        {"Password", tr("Change Password")},
        {"Calendar", tr("Calendar Schemes")},
        {"Alerts", tr("Stopped Alerts")},
        {"ExportIcs", tr("Export to iCalendar...")},
        {"ImportIcs", tr("Import from iCalendar...")},
        {"BackUp", tr("Back Up Now...")},
        {"Restore", tr("Restore from Backup...")},
        {"SwitchUser", tr("Switch User...")},
    }};
    for (const auto &[key, caption] : entries) {
        QAction *action = m_mnuSettings->addAction(caption);
        action->setObjectName(QString::fromLatin1(key));
        // The key is stored as the action's data and read back when triggered, so one lambda
        // serves every entry.
        action->setData(QString::fromLatin1(key));
        connect(action, &QAction::triggered, this, [this, action] { settingsChosen(action->data().toString()); });
    }
    // Checkable; it is set from outside through setAutostartChecked, and its triggered(bool) goes
    // to autostartToggled.
    m_autostart = m_mnuSettings->addAction(tr("Start ChronoLeaf when I log in"));
    m_autostart->setObjectName(QStringLiteral("Autostart"));
    m_autostart->setCheckable(true);
    connect(m_autostart, &QAction::triggered, this, &frmMonthView::autostartToggled);
    m_btnSettings->setMenu(m_mnuSettings);
    m_btnSettings->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_btnSettings, &QToolButton::clicked, this, &frmMonthView::settingsClicked);

    m_btnFind = addButton("Find", tr("Find in Diary and List Entries"), standard(QStyle::SP_FileDialogContentsView),
                          false);
    connect(m_btnFind, &QToolButton::clicked, this, &frmMonthView::findRequested);

    m_btnImport = addButton("Import", tr("Import Diary Entries"), standard(QStyle::SP_DialogOpenButton), false);
    connect(m_btnImport, &QToolButton::clicked, this, &frmMonthView::importClicked);
    // It prints the day book page, so it works only while the page is shown.
    m_btnImport->setEnabled(false);

    // Checkable: pressed shows the day book page, released goes back to the grid.
    m_btnBookView = addButton("BookView", tr("Book View for the Month"), standard(QStyle::SP_FileDialogDetailedView),
                              true);
    connect(m_btnBookView, &QToolButton::clicked, this, &frmMonthView::bookViewClicked);

    // Checkable, but fmeoClicked sets its state again after each click, because the verifier may
    // refuse.
    m_btnFmeo = addButton("ForMyEyesOnly", tr("Show \"For My Eyes Only\" Entries"), ToolbarIcons::privateEntries(),
                          true);
    connect(m_btnFmeo, &QToolButton::clicked, this, &frmMonthView::fmeoClicked);

    m_btnReminders = addButton("Reminders", tr("Check Reminders"), ToolbarIcons::reminders(), false);
    connect(m_btnReminders, &QToolButton::clicked, this, &frmMonthView::remindersRequested);

    m_tbrMonthViewForm->addSeparator();

    // The date controls ride on the toolbar, so they are locked with it.
    m_dateBar = new DateBar(m_session, m_tbrMonthViewForm);
    // A chosen date runs dateChange; a month or year step only moves the focus back to the current
    // day's list.
    connect(m_dateBar, &DateBar::dateChosen, this, &frmMonthView::dateChange);
    connect(m_dateBar, &DateBar::monthOrYearStepped, this, &frmMonthView::focusCurrentDayList);
    m_tbrMonthViewForm->addWidget(m_dateBar);
}

void frmMonthView::createMenus()
{
    // Pop-up menus only; the window has no menu bar. The template tree and
    // the picture panel bring their own.
    m_mnuDayEntries = new QMenu(tr("DayEntries"), this);
    m_mnuDayEntries->setObjectName(QStringLiteral("mnuDayEntries"));
    addMenuEntry(m_mnuDayEntries, "mnuCutEvent", tr("Cut Event"), false);
    addMenuEntry(m_mnuDayEntries, "mnuCopyEvent", tr("Copy Event"), false);
    addMenuEntry(m_mnuDayEntries, "mnuPasteEvent", tr("Paste Event"), false);
    QAction *copyText = addMenuEntry(m_mnuDayEntries, "mnuCopyAllTextEvent", tr("Copy All Text"));
    // Copies the text of the event recorded by the last click or right click on a line, not that
    // of the current row.
    connect(copyText, &QAction::triggered, this, [this] { copyEventText(m_clickedEventKey); });
    m_mnuDayEntries->addSeparator();
    QAction *deleteEvent = addMenuEntry(m_mnuDayEntries, "mnuDeleteEvent", tr("Delete Event"));
    connect(deleteEvent, &QAction::triggered, this, &frmMonthView::deleteEventMenu);

    m_mnuDayLabel = new QMenu(tr("Daylabel"), this);
    m_mnuDayLabel->setObjectName(QStringLiteral("mnuDayLabel"));
    QAction *highlights = addMenuEntry(m_mnuDayLabel, "mnuDayHighlights", tr("Show Day Highlights"));
    connect(highlights, &QAction::triggered, this, &frmMonthView::showDayHighlights);
    QAction *editSchemes = addMenuEntry(m_mnuDayLabel, "mnuEditDayHiglights", tr("Edit Calendar Schemes"));
    // The day menu asks with false, the settings menu with true.
    connect(editSchemes, &QAction::triggered, this, [this] { emit calendarSchemesRequested(false); });
    m_mnuDayLabel->addSeparator();
    addMenuEntry(m_mnuDayLabel, "mnuCutAllEntries", tr("Cut All Entries"), false);
    addMenuEntry(m_mnuDayLabel, "mnuCopyAllEntries", tr("Copy All Entries"), false);
    addMenuEntry(m_mnuDayLabel, "mnuPasteAllEntries", tr("Paste All Entries"), false);
    m_mnuDayLabel->addSeparator();
    addMenuEntry(m_mnuDayLabel, "mnuDeleteAllEntries", tr("Delete All"), false);

}

void frmMonthView::loadDayCells()
{
    // Index 0 is left unused so the arrays are indexed by day number: 1 to 31 are the days, 32 to
    // 38 the seven weekday headers.
    for (int i = 1; i <= 38; ++i) {
        auto *frame = new OutlineFrame(this);
        frame->setObjectName(QStringLiteral("fraDayEntries_%1").arg(i));
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setFont(stripFont());
        m_fraDayEntries[i] = frame;

        // Only day strips are DayStripLabels, so only they report clicks, double clicks and the
        // day menu; the header labels are plain QLabels.
        QLabel *label = i <= 31 ? new DayStripLabel(i, frame) : new QLabel(frame);
        label->setObjectName(QStringLiteral("lblDayEntries_%1").arg(i));
        label->setFont(stripFont());
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setStripColours(label, DayHighlight::defaultFore(), DayHighlight::defaultBack());
        m_lblDayEntries[i] = label;

        if (i <= 31) {
            label->setText(MonthViewText::dayCaption(i));
            // This cast holds because i <= 31 made the label a DayStripLabel above.
            auto *strip = static_cast<DayStripLabel *>(label);
            connect(strip, &DayStripLabel::clicked, this, &frmMonthView::selectDay);
            connect(strip, &DayStripLabel::doubleClicked, this, &frmMonthView::dayStripDoubleClicked);
            connect(strip, &DayStripLabel::contextMenuRequested, this,
                    [this](int, const QPoint &globalPos) { m_mnuDayLabel->popup(globalPos); });
            auto *list = new DayEntriesList(i, this);
            // The filter lets a list that gains focus select its day (see eventFilter).
            list->installEventFilter(this);
            m_lstDayEntries[i] = list;
            connectDayList(list);
        } else {
            // Header captions are centred, while day numbers sit to the left.
            label->setAlignment(Qt::AlignCenter);
        }
    }
}

// ------------------------------------------------------------------ start

void frmMonthView::showAndStart()
{
    const QDate current(m_session.currYear, m_session.currMonth, m_session.currDay);
    setWindowTitle(MonthViewText::windowTitle(m_session.user.userName, current, QTime::currentTime(), locale()));
    // The tree is filled before the month, so the syncFmeoFilter at the end of fillDayEntries
    // finds it built for the current flag and leaves it as it is.
    m_tvTreeView->fillTemplateTree();
    m_dateBar->setDate(current);
    show();
    fillDayEntries();
    m_session.ShowPrompt(Prompt{.number = Msg::StartHint, .modeless = true});
    emit startupRemindersRequested();
    m_dateBar->syncControls();
    m_picADvt->showPicture(QStringLiteral("Last"));
}

void frmMonthView::setDayHighlighter(DayHighlighter highlighter)
{
    m_highlighter = std::move(highlighter);
}

void frmMonthView::setFmeoVerifier(std::function<bool()> verifier)
{
    m_fmeoVerifier = std::move(verifier);
}

void frmMonthView::setEditorOpen(bool open)
{
    // The whole toolbar, date bar included, is disabled while an editor is open, and the session
    // flag makes day selection, line edits and deletes refuse as well.
    m_session.editorOpen = open;
    m_tbrMonthViewForm->setEnabled(!open);
}

bool frmMonthView::verifyFmeo()
{
    // True only when a verifier is set, it accepts, and private entries are already shown; the
    // verifier is called even when they are not shown.
    return m_fmeoVerifier && m_fmeoVerifier() && m_session.fmeoShown;
}

// ----------------------------------------------------------------- layout

void frmMonthView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is known only once the window is on screen; the window
    // manager may add it a moment later.
    ScreenPlacement::keepOnScreen(this);
    QTimer::singleShot(0, this, [this] { ScreenPlacement::keepOnScreen(this); });
}

void frmMonthView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every size change lays the whole month out again, which also shrinks any enlarged day.
    redrawfrmMonthView();
}

void frmMonthView::placeFixedControls()
{
    const int clientWidth = width();
    const int clientHeight = height();

    const QSize toolbar = m_tbrMonthViewForm->sizeHint();
    // Toolbar across the top, status bar along the bottom, and the picture just above the status
    // bar; the tree fills what is left between its label and the picture.
    m_tbrMonthViewForm->setGeometry(0, 0, clientWidth, toolbar.height());

    const int statusHeight = m_sbStatusBar->sizeHint().height();
    const int statusTop = clientHeight - statusHeight;
    m_sbStatusBar->setGeometry(0, statusTop, clientWidth, statusHeight);

    m_picADvt->setGeometry(kLeftPanelX, statusTop - kPictureHeight, kLeftPanelWidth, kPictureHeight);
    // The spacer lies over the picture's last 8 pixels and is lowered beneath it; its right edge
    // is the left panel's edge that the grid reads.
    m_imgSpacerFirstLeft->setGeometry(kLeftPanelX, statusTop - kSpacerHeight, kLeftPanelWidth, kSpacerHeight);
    m_imgSpacerFirstLeft->lower();

    const int labelTop = toolbar.height() + 4;
    const int labelHeight = m_lblTemplate->sizeHint().height();
    m_lblTemplate->setGeometry(kLeftPanelX, labelTop, kLeftPanelWidth, labelHeight);
    const int treeTop = labelTop + labelHeight + 2;
    // The tree ends 50 twips above the picture.
    const int treeBottom = m_picADvt->y() - Grid::toPixels(50);
    // Heights are kept at 0 or more when the window is too short for the fixed parts.
    m_tvTreeView->setGeometry(kLeftPanelX, treeTop, kLeftPanelWidth, qMax(0, treeBottom - treeTop));

    const int bookLeft = Grid::toPixels(kBookLeftTwips);
    const int bookTop = Grid::toPixels(kBookTopTwips);
    // The page reaches to 20 pixels from the right edge and 20 above the status bar.
    m_rtfDay->setGeometry(bookLeft, bookTop, qMax(0, clientWidth - bookLeft - 20),
                          qMax(0, statusTop - bookTop - 20));
}

void frmMonthView::redrawfrmMonthView()
{
    placeFixedControls();

    MonthGridLayout::Input input;
    // The grid works in twips, converted from the pixels just placed; leftPanelRight, for example,
    // is one past the spacer's right edge: 4 + 190 gives 194 pixels.
    input.clientWidth = Grid::toTwips(width());
    input.clientHeight = Grid::toTwips(height());
    input.leftPanelRight = Grid::toTwips(m_imgSpacerFirstLeft->geometry().right() + 1);
    input.toolbarBottom = Grid::toTwips(m_tbrMonthViewForm->geometry().bottom() + 1);
    input.year = m_session.currYear;
    input.month = m_session.currMonth;
    m_layout = Grid::compute(input);
    m_cellWidth = m_layout.cellWidth;
    m_cellHeight = m_layout.cellHeight;

    // Every cell goes back to its normal size.
    const bool eventView = !isBookView();
    // The enlarged day is forgotten without restoreDay, because every cell gets its normal
    // geometry below.
    m_enlargedDay = 0;
    m_previousDay = 0;
    m_statusPanel->clear();
    if (eventView)
        m_fraShade->hide();
    else
        placeBookShade();
    // Header labels sit 1 pixel inside their frame and 2 pixels shorter than the strip; each
    // header gives its own width.
    const QRect stripLabel(1, 1, 0, Grid::toPixels(Grid::kStripHeight) - 2);
    for (int w = 1; w <= 7; ++w) {
        const MonthGridLayout::HeaderCell &header = m_layout.headers[w];
        QFrame *frame = m_fraDayEntries[31 + w];
        QLabel *label = m_lblDayEntries[31 + w];
        frame->setGeometry(Grid::toPixels(header.frame));
        label->setGeometry(stripLabel.x(), stripLabel.y(), Grid::toPixels(header.labelWidth) - 2,
                           stripLabel.height());
        // Weekday names follow the window's locale, in long form.
        label->setText(locale().dayName(qtDayOfWeek(header.weekday), QLocale::LongFormat));
        frame->setVisible(eventView);
    }

    const QDate today = QDate::currentDate();
    // Today is marked only while its own month is shown; 0 matches no day.
    const int todayInMonth =
        today.year() == m_session.currYear && today.month() == m_session.currMonth ? today.day() : 0;
    for (int d = 1; d <= 31; ++d) {
        const MonthGridLayout::DayCell &cell = m_layout.days[d];
        QFrame *frame = m_fraDayEntries[d];
        QLabel *label = m_lblDayEntries[d];
        DayEntriesList *list = m_lstDayEntries[d];
        markToday(d, d == todayInMonth);
        // Cells of days the month does not have, e.g. 30 and 31 in February, keep their old
        // geometry and are only hidden.
        if (cell.visible) {
            list->setContentOffset(QPoint());
            list->setGeometry(Grid::toPixels(cell.list));
            frame->setGeometry(Grid::toPixels(cell.frame));
            placeDayLabel(d, cell.labelWidth);
            // A list's column keeps the width its widest line asked for in fillList, but is never
            // narrower than the new cell.
            const int column = qMax(m_wantedColumnTwips[d], m_cellWidth);
            list->setColumnWidth(Grid::toPixels(column));
        }
        label->setText(MonthViewText::dayCaption(d));
        frame->setVisible(eventView && cell.visible);
        list->setVisible(eventView && cell.visible);
    }

    applyHighlights();

    setFmeoButtonPressed(m_session.fmeoShown);
    const int day = m_session.currDay;
    // The current day is selected again, which enlarges it, focuses its list and updates the date
    // bar.
    if (eventView && day >= 1 && day <= 31 && m_layout.days[day].visible) {
        focusCurrentDayList();
        selectDay(day);
    }
}

void frmMonthView::applyHighlights()
{
    // Without a highlighter every strip gets DayHighlight's defaults. The list starts at day 1 in
    // index 0, and days past its end get defaults too, so a list of 30 leaves day 31 plain.
    const QList<DayHighlight> highlights =
        m_highlighter ? m_highlighter(m_session, m_session.currYear, m_session.currMonth) : NoDayHighlights();
    for (int d = 1; d <= 31; ++d) {
        const DayHighlight highlight = d - 1 < highlights.size() ? highlights.at(d - 1) : DayHighlight();
        QLabel *label = m_lblDayEntries[d];
        // readableFore is used for the text, not the stored fore colour, while the back colour is
        // used as stored.
        setStripColours(label, highlight.readableFore(), highlight.back);
        label->setToolTip(highlight.toolTip);
    }
}

void frmMonthView::placeDayLabel(int day, int widthTwips)
{
    // Inside the strip's border, however wide it is.
    const QFrame *frame = m_fraDayEntries[day];
    const int inset = frame->lineWidth();
    // For example, a 100 pixel high frame with today's 2 pixel border gives a label at (2, 2) that
    // is 96 pixels high and at most the frame's width less 4.
    const int width = qMin(Grid::toPixels(widthTwips), frame->width() - 2 * inset);
    m_lblDayEntries[day]->setGeometry(inset, inset, qMax(0, width), qMax(0, frame->height() - 2 * inset));
}

void frmMonthView::markToday(int day, bool today)
{
    // Today's strip keeps its mark whichever day is selected: a thicker
    // border in the selection colour and a bold number.
    // Each month marks its day afresh; what is already so is left alone.
    QFrame *frame = m_fraDayEntries[day];
    frame->setLineWidth(today ? 2 : 1);
    const QColor border = today ? QColor(0, 90, 200) : palette().color(QPalette::WindowText);
    if (frame->palette().color(QPalette::WindowText) != border) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, border);
        frame->setPalette(palette);
    }
    QLabel *label = m_lblDayEntries[day];
    if (label->font().bold() != today) {
        QFont number = label->font();
        number.setBold(today);
        label->setFont(number);
    }
}

void frmMonthView::setStripColours(QLabel *label, const QColor &fore, const QColor &back)
{
    QPalette palette = label->palette();
    // Both colours already match, so the palette is not set again on every redraw.
    if (palette.color(QPalette::WindowText) == fore && palette.color(QPalette::Window) == back)
        return;
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::Window, back);
    label->setPalette(palette);
}

void frmMonthView::setFmeoButtonPressed(bool pressed)
{
    // setChecked does not emit clicked, so this does not run fmeoClicked again.
    m_btnFmeo->setChecked(pressed);
    m_btnFmeo->setToolTip(pressed ? tr("Hide \"For My Eyes Only\" Entries") : tr("Show \"For My Eyes Only\" Entries"));
}

// ------------------------------------------------------------ day selection

void frmMonthView::selectDay(int day)
{
    // Nothing changes while an editor is open, nor for a day the month does not have.
    if (m_session.editorOpen)
        return;
    if (day < 1 || day > 31 || !m_layout.days[day].visible)
        return;
    // The previous day is shrunk only while it is still the enlarged one; after a redraw both are
    // 0 and nothing is restored.
    if (m_previousDay != 0 && m_enlargedDay == m_previousDay)
        restoreDay(m_previousDay);
    enlargeDay(day);
    // One selected line in the month at a time: the current day's.
    for (int d = 1; d <= 31; ++d) {
        // Selections in the other days' lists are cleared.
        if (d != day)
            m_lstDayEntries[d]->clearSelection();
    }

    m_session.currDay = day;
    // The picker keeps its year and month and takes only the new day, e.g. 2007-03-05 and day 12
    // give 2007-03-12.
    const QDate picker = m_dateBar->date();
    m_dateBar->setDate(QDate(picker.year(), picker.month(), day));
    m_dateBar->syncControls();
    m_session.selectedCell = day;
    m_previousDay = day;
}

void frmMonthView::restoreDay(int day)
{
    const MonthGridLayout::DayCell &cell = m_layout.days[day];
    DayEntriesList *list = m_lstDayEntries[day];
    QFrame *frame = m_fraDayEntries[day];
    list->setContentOffset(QPoint());
    list->setGeometry(Grid::toPixels(cell.list));
    frame->setGeometry(Grid::toPixels(cell.frame));
    // The frame goes back beneath the neighbours it was raised above.
    frame->lower();
    placeDayLabel(day, cell.labelWidth);
    m_statusPanel->clear();
    m_fraShade->hide();
    m_enlargedDay = 0;
}

void frmMonthView::enlargeDay(int day)
{
    const MonthGridLayout::DayCell &cell = m_layout.days[day];
    const MonthGridLayout::Enlarged big = Grid::enlarge(cell, m_cellWidth, m_layout.bounds);
    DayEntriesList *list = m_lstDayEntries[day];
    QFrame *frame = m_fraDayEntries[day];
    // The lines stay where they were: a click that selects the day leaves
    // the line under the pointer, so its double click opens that line.
    const QRect normal = Grid::toPixels(cell.list);
    // The big list keeps the normal list's bottom-right corner and grows up and to the left; the
    // content offset is how far it grew, so the lines stay where they were on screen. A normal
    // top-left of (300, 200) and a big one of (250, 170) give an offset of (50, 30).
    const QRect bigList(QPoint(Grid::toPixels(big.list.left()), Grid::toPixels(big.list.top())), normal.bottomRight());
    list->setContentOffset(normal.topLeft() - bigList.topLeft());
    list->setGeometry(bigList);
    frame->setGeometry(bigList.left(), Grid::toPixels(big.frame.top()), bigList.width(),
                       Grid::toPixels(big.frame.height()));
    // The shade is the card moved up and left, cut where the grid ends.
    const int offset = Grid::toPixels(Grid::kShadeOffset);
    QRect shade = frame->geometry().united(bigList).translated(-offset, -offset);
    // The shade is cut at the enlarged area's left and top bounds.
    shade.setLeft(qMax(shade.left(), Grid::toPixels(big.shade.left())));
    shade.setTop(qMax(shade.top(), Grid::toPixels(big.shade.top())));
    m_fraShade->setGeometry(shade);
    m_fraShade->show();
    placeDayLabel(day, big.labelWidth);
    // Raised in this order, the shade lies behind the card but above the other cells, and the list
    // lies above its own frame.
    m_fraShade->raise();
    frame->raise();
    list->raise();
    m_statusPanel->setText(
        locale().toString(QDate(m_session.currYear, m_session.currMonth, day), QLocale::LongFormat));
    m_enlargedDay = day;
}

// ------------------------------------------------------------------ filling

void frmMonthView::fillDayEntries()
{
    WaitCursor wait;
    // Painting is held until the function returns, so the month appears only once every list is
    // filled.
    const PaintingHeld held(this);
    setFmeoButtonPressed(m_session.fmeoShown);

    // Index 0 is unused, and entries with a day outside 1 to 31 are dropped.
    std::array<QList<DayEntry>, 32> byDay;
    const bool read = DayEntriesQuery::forMonth(m_session, m_session.currYear, m_session.currMonth,
                                                [&byDay](const DayEntry &entry) {
                                                    if (entry.day >= 1 && entry.day <= 31)
                                                        byDay[entry.day].append(entry);
                                                });
    if (!read) {
        // A damaged diary must never pass for an empty month: the days stay
        // blank (not even "New...") and the user is told why.
        for (int d = 1; d <= 31; ++d)
            m_lstDayEntries[d]->clear();
        m_statusPanel->setText(tr("The diary could not be read."));
        m_session.ShowPrompt(Prompt{.number = Msg::MonthReadFailed,
                                    .text = MessageText(Msg::MonthReadFailed).arg(m_session.db.lastError()),
                                    .focus = PromptFocus::Ok,
                                    .hideStopBox = true});
        return;
    }
    for (int d = 1; d <= 31; ++d)
        fillList(d, byDay[d]);

    if (QDate::currentDate().day() == m_session.currDay)
        selectDay(m_session.currDay);
    // Done last, so the template tree follows a private-entries flag changed anywhere before this
    // refill.
    m_tvTreeView->syncFmeoFilter();
}

bool frmMonthView::refreshCurrDay()
{
    // With private entries shown, the whole month is refilled first; the current day is then read
    // again on its own in any case.
    if (m_session.fmeoShown) {
        setFmeoButtonPressed(true);
        fillDayEntries();
    }
    WaitCursor wait;
    const int day = m_session.currDay;
    if (day < 1 || day > 31)
        return false;
    bool ok = false;
    // The return value is the result of this single-day read.
    fillList(day, DayEntriesQuery::day(m_session, m_session.currYear, m_session.currMonth, day, &ok));
    selectDay(day);
    DayEntriesList *list = m_lstDayEntries[day];
    const int position = m_session.selectedPosition;
    // selectedPosition counts from 1, so 3 selects row 2; 0, or a position beyond the list,
    // selects nothing.
    if (position > 0 && position <= list->count())
        list->setCurrentRow(position - 1);
    return ok;
}

void frmMonthView::fillList(int day, const QList<DayEntry> &entries)
{
    DayEntriesList *list = m_lstDayEntries[day];
    list->clear();

    QList<int> lineWidths;
    lineWidths.reserve(entries.size());
    for (const DayEntry &entry : entries)
        lineWidths.append(entry.display.wantedWidthTwips);
    // The width wanted by the widest line is kept per day, so that redrawfrmMonthView can widen
    // the column again after a resize.
    const int wanted = Grid::wantedColumnWidth(lineWidths, m_cellWidth);
    m_wantedColumnTwips[day] = wanted;
    list->setColumnWidth(Grid::toPixels(qMax(wanted, m_cellWidth)));

    // Event lines carry the key "X" plus the event key, e.g. "X57"; the last line has the key "Y"
    // and opens a new event.
    static const QString keyPrefix = QStringLiteral("X");
    for (const DayEntry &entry : entries) {
        list->appendLine(keyPrefix + QString::number(entry.eventKey), entry.display.text, entry.icon,
                         m_icons.icon(entry.icon), entry.display.secondColumn, entry.display.editText);
    }
    list->appendLine(QStringLiteral("Y"), tr("New..."), DayEntryIcons::kNewLine,
                     m_icons.icon(DayEntryIcons::kNewLine));
}

// ------------------------------------------------------------ date controls

void frmMonthView::goToDate(const QDate &date)
{
    // Dates outside the picker's range are ignored.
    if (!MonthNavigation::inPickerRange(date))
        return;
    m_dateBar->setDate(date);
    dateChange();
}

void frmMonthView::dateChange()
{
    // While the picker's calendar is dropped down, nothing is applied.
    if (m_dateBar->isDroppedDown())
        return;
    const QDate picker = m_dateBar->date();
    switch (MonthNavigation::classify(picker, m_session.currYear, m_session.currMonth)) {
    case MonthNavigation::Change::MonthOrYear:
        m_session.currYear = picker.year();
        m_session.currMonth = picker.month();
        m_session.currDay = picker.day();
        if (!isBookView()) {
            // A month or year change lays the grid out and refills it under one hold, so the month
            // is painted once.
            const PaintingHeld held(this);
            redrawfrmMonthView();
            fillDayEntries();
            m_dateBar->focusPicker();
        } else {
            // In book view only the page is refilled; the grid is laid out again when
            // bookViewClicked returns to it.
            m_rtfDay->fillDayBook();
        }
        break;
    case MonthNavigation::Change::Day:
        m_session.currDay = picker.day();
        if (!isBookView())
            selectDay(m_session.currDay);
        else
            m_rtfDay->fillDayBook();
        break;
    case MonthNavigation::Change::None:
        break;
    }
    m_dateBar->syncControls();
}

void frmMonthView::focusCurrentDayList()
{
    const int day = m_session.currDay;
    // Focus goes to the current day's list only in grid view and only for a day the month has.
    if (day >= 1 && day <= 31 && m_layout.days[day].visible && !isBookView())
        m_lstDayEntries[day]->setFocus();
}

// ------------------------------------------------------------------ toolbar

void frmMonthView::settingsClicked()
{
    // A click repeats the last chosen entry; before any entry has been chosen, it shows a hint.
    if (!m_settingsTag.isEmpty())
        openSettingsChoice(m_settingsTag);
    else
        m_session.ShowPrompt(Prompt{.number = Msg::SettingsHint, .focus = PromptFocus::Ok, .modeless = true});
}

void frmMonthView::setAutostartChecked(bool on)
{
    m_autostart->setChecked(on);
}

void frmMonthView::settingsChosen(const QString &key)
{
    m_settingsTag = key;
    openSettingsChoice(key);
}

void frmMonthView::openSettingsChoice(const QString &key)
{
    if (key == QLatin1String("Password"))
        emit accountWindowRequested(QStringLiteral("CHANGE"));
    else if (key == QLatin1String("Calendar"))
        emit calendarSchemesRequested(true);
    else if (key == QLatin1String("Alerts"))
        emit alertsListRequested();
    else if (key == QLatin1String("ExportIcs"))
        exportICalendar();
    else if (key == QLatin1String("ImportIcs"))
        importICalendar();
    else if (key == QLatin1String("BackUp"))
        BackUpNow(m_session, this);
    else if (key == QLatin1String("Restore") && RestoreFromBackup(m_session, this))
        close(); // the windows hold rows of the replaced diary: the run ends
    else if (key == QLatin1String("SwitchUser"))
        emit switchUserRequested();
}

void frmMonthView::exportICalendar()
{
    IcsActions::ExportToICalendar(m_session, this);
}

void frmMonthView::importICalendar()
{
    // After a successful import the month is laid out and refilled, and so is the page while it is
    // shown.
    if (!IcsActions::ImportFromICalendar(m_session, this))
        return;
    redrawfrmMonthView();
    fillDayEntries();
    if (isBookView())
        m_rtfDay->fillDayBook();
}

void frmMonthView::bookViewClicked(bool pressed)
{
    if (pressed) {
        setViewMode(ViewMode::Book);
        m_rtfDay->fillDayBook();
    } else {
        // The page may have followed the date into another month: the grid
        // is laid out and filled for the current one.
        setViewMode(ViewMode::Event);
        redrawfrmMonthView();
        fillDayEntries();
        selectDay(m_session.currDay);
    }
    update();
}

void frmMonthView::importClicked()
{
    if (!isBookView())
        return;
    // The day book page is printed at high resolution once the dialog is accepted.
    QPrinter printer(QPrinter::HighResolution);
    if (m_printDialog && m_printDialog(printer, this))
        m_rtfDay->print(printer);
}

void frmMonthView::fmeoClicked(bool pressed)
{
    // Pressing shows private entries only when the verifier accepts; otherwise the button springs
    // back. Releasing hides them without a check.
    if (pressed) {
        if (m_fmeoVerifier && m_fmeoVerifier())
            m_session.fmeoShown = true;
        setFmeoButtonPressed(m_session.fmeoShown);
    } else {
        m_session.fmeoShown = false;
        setFmeoButtonPressed(false);
    }
    redrawfrmMonthView();
    // Refilling the month also rebuilds the template tree for the new flag.
    fillDayEntries();
}

void frmMonthView::setFmeoShown(bool shown)
{
    // Only the button changes here; the session flag and the month are left as they are.
    setFmeoButtonPressed(shown);
}

// ---------------------------------------------------------------- day lists

void frmMonthView::connectDayList(DayEntriesList *list)
{
    // Each lambda captures its list's day, so one set of handlers serves all 31 lists.
    const int day = list->day();
    connect(list, &QListWidget::itemClicked, this,
            [this, list, day](QListWidgetItem *item) { dayLineClicked(day, list->row(item)); });
    connect(list, &DayEntriesList::beforeLabelEdit, this,
            [this, day](int row, bool *cancel) { dayLineBeforeEdit(day, row, cancel); });
    connect(list, &DayEntriesList::afterLabelEdit, this,
            [this, day](int, const QString &text) { dayLineEdited(day, text); });
    connect(list, &DayEntriesList::openRequested, this, [this, day](int row) { openDayLine(day, row); });
    connect(list, &DayEntriesList::deleteRequested, this, [this, day](int row) { deleteDayLine(day, row); });
    connect(list, &DayEntriesList::contextMenuRequested, this,
            [this, day](const QPoint &globalPos, int row) { dayListMenu(day, globalPos, row); });
    connect(list, &DayEntriesList::templateDragOver, this, [this, day] { templateDragOver(day); });
    connect(list, &DayEntriesList::templateDropped, this,
            [this, day](qint64 templateKey) { templateDropped(day, templateKey); });
}

void frmMonthView::dayLineClicked(int day, int row)
{
    m_clickedEventKey = DayEntriesList::eventKeyOf(m_lstDayEntries[day]->item(row));
    // The position is stored counting from 1.
    m_session.selectedPosition = row + 1;
}

void frmMonthView::dayLineBeforeEdit(int day, int row, bool *cancel)
{
    // An in-place edit is cancelled while an editor is open.
    if (m_session.editorOpen) {
        *cancel = true;
        return;
    }
    if (m_session.currDay != day)
        selectDay(day);
    m_session.currEventKey = DayEntriesList::eventKeyOf(m_lstDayEntries[day]->item(row));
    m_session.selectedCell = day;
    m_session.selectedPosition = row + 1;
}

void frmMonthView::dayLineEdited(int day, const QString &text)
{
    // dayLineBeforeEdit has already recorded the edited line in the session, so only the text is
    // passed on; a successful save reads the current day again.
    Q_UNUSED(day);
    if (saveInlineEntry(text))
        refreshCurrDay();
}

bool frmMonthView::saveInlineEntry(const QString &text)
{
    WaitCursor wait;
    return DayEntryActions::saveInlineEntry(m_session, text);
}

void frmMonthView::openDayLine(int day, int row)
{
    if (m_session.editorOpen)
        return;
    QListWidgetItem *line = m_lstDayEntries[day]->item(row);
    if (!line)
        return;
    if (m_session.currDay != day)
        selectDay(day);
    m_session.currEventKey = DayEntriesList::eventKeyOf(line);
    m_session.selectedCell = day;
    m_session.selectedPosition = row + 1;
    // A key below 1, as on the "New..." line, opens the editor for a new event.
    const EditorMode mode = m_session.currEventKey < 1 ? EditorMode::NewEvent : EditorMode::EditEvent;
    OpenEditor(m_session, this, EditorOpener::MonthView, mode, false);
}

void frmMonthView::deleteDayLine(int day, int row)
{
    if (m_session.editorOpen)
        return;
    QListWidgetItem *line = m_lstDayEntries[day]->item(row);
    if (!line || line->data(DayEntriesList::KeyRole).toString().isEmpty())
        return;
    // The "New..." line holds no event to delete.
    const qint64 eventKey = DayEntriesList::eventKeyOf(line);
    if (eventKey < 1)
        return;
    if (m_session.currDay != day)
        selectDay(day);
    if (m_session.ShowPrompt(Prompt{.number = Msg::DeleteSelectedEvent,
                                    .buttons = PromptButtons::OkCancel,
                                    .focus = PromptFocus::Delete,
                                    .hideStopBox = true})
        != PromptAnswer::Ok)
        return;
    // On success the day is read again; on failure the user sees the database's error.
    if (m_session.DeleteEvent(eventKey)) {
        refreshCurrDay();
        return;
    }
    m_session.ShowPrompt(Prompt{.number = Msg::DayLineDeleteFailed,
                                .text = MessageText(Msg::DayLineDeleteFailed).arg(m_session.db.lastError()),
                                .focus = PromptFocus::Ok,
                                .hideStopBox = true});
}

void frmMonthView::deleteEventMenu()
{
    const int day = m_session.currDay;
    if (day < 1 || day > 31)
        return;
    DayEntriesList *list = m_lstDayEntries[day];
    QListWidgetItem *line = list->currentItem();
    // Only a selected current line is deleted from the menu.
    if (line && line->isSelected())
        deleteDayLine(day, list->row(line));
}

void frmMonthView::copyEventText(qint64 eventKey)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is emptied first, so it holds nothing when the event's text cannot be had.
    clipboard->clear();
    if (const std::optional<QString> text = DayEntryActions::copyEventText(m_session, eventKey))
        clipboard->setText(*text);
}

void frmMonthView::dayListMenu(int day, const QPoint &globalPos, int row)
{
    QListWidgetItem *line = m_lstDayEntries[day]->item(row);
    // A right click on a selected line gives the event menu; one on an unselected line or on empty
    // space gives the day menu.
    if (line && line->isSelected()) {
        m_clickedEventKey = DayEntriesList::eventKeyOf(line);
        m_session.selectedPosition = row + 1;
        m_mnuDayEntries->popup(globalPos);
    } else {
        m_mnuDayLabel->popup(globalPos);
    }
}

void frmMonthView::templateDragOver(int day)
{
    // A drag passing over a day selects it once, not on every move.
    if (day == m_session.currDay)
        return;
    m_session.currDay = day;
    selectDay(day);
}

void frmMonthView::templateDropped(int day, qint64 templateKey)
{
    // The prompt comes only while an editor is open; otherwise the drop makes the event straight
    // away.
    if (m_session.editorOpen
        && m_session.ShowPrompt(Prompt{.number = Msg::ReplaceEditorContent, .buttons = PromptButtons::OkCancel})
               != PromptAnswer::Ok)
        return;
    m_session.currTemplateKey = templateKey;
    createEventFromTemplate(day);
}

// The session's current template makes a new event on `day`; the user has
// already agreed to replace what an open editor shows.
void frmMonthView::createEventFromTemplate(int day)
{
    if (day < 1 || day > 31)
        return;
    selectDay(day);
    // The new event goes where "New..." stands, below the day's events.
    m_session.selectedCell = day;
    // count includes the "New..." line, so 3 events give position 4, which is the "New..." line's
    // position counting from 1.
    m_session.selectedPosition = m_lstDayEntries[day]->count();
    OpenEditor(m_session, this, EditorOpener::MonthView, EditorMode::NewEventFromTemplate, false);
}

void frmMonthView::editTemplate()
{
    // The tree has already set the template key and zeroed the event key before it asked.
    OpenEditor(m_session, this, EditorOpener::MonthView, EditorMode::EditTemplate, false);
}

// --------------------------------------------------------------- day strips

void frmMonthView::dayStripDoubleClicked(int day)
{
    selectDay(day);
    // The message is built from the strip's tooltip, the highlight text applyHighlights set.
    m_session.ShowPrompt(Prompt{.number = Msg::DayStripHighlights,
                                .text = MonthViewText::dayStripMessage(m_lblDayEntries[day]->toolTip()),
                                .focus = PromptFocus::Ok,
                                .modeless = true,
                                .hideStopBox = true});
}

void frmMonthView::showDayHighlights()
{
    const int day = m_session.currDay;
    if (day < 1 || day > 31)
        return;
    m_session.ShowPrompt(Prompt{.number = Msg::ShowDayHighlights,
                                .text = MonthViewText::showDayHighlightsMessage(m_lblDayEntries[day]->toolTip()),
                                .focus = PromptFocus::Ok,
                                .modeless = true,
                                .hideStopBox = true});
}

// ---------------------------------------------------------------- view mode

void frmMonthView::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    const bool eventView = !isBookView();
    if (eventView)
        m_fraShade->hide();
    else
        placeBookShade();
    for (int i = 1; i <= 38; ++i) {
        // Cells of days the month does not have stay hidden.
        const bool exists = i > 31 || m_layout.days[i].visible;
        m_fraDayEntries[i]->setVisible(eventView && exists);
        if (i <= 31)
            m_lstDayEntries[i]->setVisible(eventView && exists);
    }
    m_rtfDay->setVisible(!eventView);
    m_btnImport->setEnabled(!eventView);
    // The page is put back at its fixed corner each time the mode changes, and raised above the
    // cells.
    m_rtfDay->move(Grid::toPixels(kBookLeftTwips), Grid::toPixels(kBookTopTwips));
    m_rtfDay->raise();
}

void frmMonthView::placeBookShade()
{
    // The page casts its shadow up and to the right.
    m_fraShade->setGeometry(Grid::toPixels(3260), Grid::toPixels(1000), m_rtfDay->width(), m_rtfDay->height());
    m_fraShade->show();
    m_fraShade->lower();
}

// ------------------------------------------------------------------- events

void frmMonthView::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Ending the program may close this window once more; it ends only once.
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

bool frmMonthView::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the 31 lists passes here (every paint of a month
    // switch among them): only a focus change is looked at more closely.
    if (event->type() == QEvent::FocusIn && !isBookView()) {
        if (auto *list = qobject_cast<DayEntriesList *>(watched))
            selectDay(list->day());
    }
    // Every event, focus changes included, still goes on to its list.
    return QWidget::eventFilter(watched, event);
}
