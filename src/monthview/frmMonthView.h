#pragma once

#include "DayEntryIcons.h"
#include "DayHighlighter.h"
#include "EditorHost.h"
#include "MonthGridLayout.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class DateBar;
class DayBookView;
class DayEntriesList;
class DayStripLabel;
class PicturePanel;
class QPrinter;
class TemplateTreeView;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class Session;
struct DayEntry;

// The main window: one month as a grid of day cells, each with the list of
// that day's events, the date controls, the toolbar and the template tree.
// It stays open for the whole run; closing it ends the program. It hosts
// the event editor: while the editor is open its date controls, toolbar
// and day-list edits are locked.
class frmMonthView : public QWidget, public EditorHost
{
    Q_OBJECT

public:
    explicit frmMonthView(Session &session, QWidget *parent = nullptr);
    ~frmMonthView() override;

    // Shows the window and runs the start: the month's lines, the first
    // hint, the due reminders and the picture.
    void showAndStart();

    // Refills all 31 day lists for the current month.
    void fillDayEntries() override;
    // Refills the current day's list and selects the line at the selected
    // position; false when the day could not be read.
    bool refreshCurrDay() override;
    // Lays out the grid for the current month (also on every resize) and
    // colours the day strips.
    void redrawfrmMonthView();
    // Shows the day's cell enlarged and makes it the current day.
    void selectDay(int day);

    void setDayHighlighter(DayHighlighter highlighter);
    // Asks for the "For My Eyes Only" password; true when it was verified.
    void setFmeoVerifier(std::function<bool()> verifier);

    // Puts the date picker on `date` and reacts as to the user's change: a
    // new month or year refills the grid, a new day selects it.
    void goToDate(const QDate &date);

    // While the editor is open the date controls and the toolbar are locked.
    void setEditorOpen(bool open) override;
    bool verifyFmeo() override;

    // A line edited in place: adds an event on "New...", renames an event,
    // or (emptied) offers to delete it. True when the day was changed.
    bool saveInlineEntry(const QString &text);
    // Puts the event's whole description on the clipboard (an event that no
    // longer exists leaves the clipboard empty).
    void copyEventText(qint64 eventKey);
    // The key of the event line last clicked ("Copy All Text" copies it).
    qint64 clickedEventKey() const { return m_clickedEventKey; }

    // The grid of days ("EVENT") or the current day as a diary page ("BOOK").
    enum class ViewMode { Event, Book };
    ViewMode viewMode() const { return m_viewMode; }
    bool isBookView() const { return m_viewMode == ViewMode::Book; }
    // In twips, as the last redraw set them.
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    QString settingsChoice() const { return m_settingsTag; }

    TemplateTreeView *templateTree() const { return m_tvTreeView; }
    DayBookView *dayBook() const { return m_rtfDay; }
    PicturePanel *picturePanel() const { return m_picADvt; }

    // The print dialog "Import" shows before printing the day book page:
    // true when the user set up the printer and asked to print. Tests put
    // a printer writing a PDF file in its place.
    using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrintDialog(PrintDialogRunner runner) { m_printDialog = std::move(runner); }

public slots:
    // Private entries were shown or hidden elsewhere (the reminders
    // window): the button follows.
    void setFmeoShown(bool shown);

    // Shows whether ChronoLeaf starts at login (the settings menu's tick).
    void setAutostartChecked(bool on);

signals:
    // The window was closed: the program ends (sent once).
    void closed();
    void accountWindowRequested(const QString &mode);
    void calendarSchemesRequested(bool modal);
    void alertsListRequested();
    // "Switch User...": back to the login window without ending the run.
    void switchUserRequested();
    // "Start ChronoLeaf when I log in" was ticked or cleared.
    void autostartToggled(bool on);
    void findRequested();
    void remindersRequested();
    // At start: the reminders window shows itself when events are due.
    void startupRemindersRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createToolbar();
    void createMenus();
    void loadDayCells();

    void placeFixedControls();
    void applyHighlights();
    void fillList(int day, const QList<DayEntry> &entries);
    void restoreDay(int day);
    void enlargeDay(int day);
    void markToday(int day, bool today);
    void placeDayLabel(int day, int widthTwips);
    void setStripColours(QLabel *label, const QColor &fore, const QColor &back);
    void setFmeoButtonPressed(bool pressed);

    void dateChange();
    void focusCurrentDayList();

    void settingsClicked();
    void settingsChosen(const QString &key);
    void openSettingsChoice(const QString &key);
    void bookViewClicked(bool pressed);
    void importClicked();
    void fmeoClicked(bool pressed);

    void connectDayList(DayEntriesList *list);
    void dayLineClicked(int day, int row);
    void dayLineBeforeEdit(int day, int row, bool *cancel);
    void dayLineEdited(int day, const QString &text);
    void openDayLine(int day, int row);
    void deleteDayLine(int day, int row);
    void dayListMenu(int day, const QPoint &globalPos, int row);
    void templateDragOver(int day);
    void templateDropped(int day, qint64 templateKey);
    void createEventFromTemplate(int day);
    void editTemplate();
    void exportICalendar();
    void importICalendar();
    void deleteEventMenu();

    void dayStripDoubleClicked(int day);
    void showDayHighlights();

    void setViewMode(ViewMode mode);
    void placeBookShade();

    Session &m_session;
    DayEntryIcons m_icons;
    DayHighlighter m_highlighter;
    std::function<bool()> m_fmeoVerifier;

    std::array<QFrame *, 39> m_fraDayEntries{};
    // 1..31 the days' strips (DayStripLabel), 32..38 the weekday headers.
    std::array<QLabel *, 39> m_lblDayEntries{};
    std::array<DayEntriesList *, 32> m_lstDayEntries{};
    // Per day: the column width the longest-line rule asked for at the
    // last fill (0: the cell width).
    std::array<int, 32> m_wantedColumnTwips{};

    QFrame *m_fraShade = nullptr;
    QLabel *m_imgSpacerFirstLeft = nullptr;
    DateBar *m_dateBar = nullptr;
    QToolBar *m_tbrMonthViewForm = nullptr;
    QToolButton *m_btnSettings = nullptr;
    QToolButton *m_btnFind = nullptr;
    QToolButton *m_btnImport = nullptr;
    QToolButton *m_btnBookView = nullptr;
    QToolButton *m_btnFmeo = nullptr;
    QToolButton *m_btnReminders = nullptr;
    QStatusBar *m_sbStatusBar = nullptr;
    QLabel *m_statusPanel = nullptr;
    TemplateTreeView *m_tvTreeView = nullptr;
    QLabel *m_lblTemplate = nullptr;
    DayBookView *m_rtfDay = nullptr;
    PicturePanel *m_picADvt = nullptr;
    PrintDialogRunner m_printDialog;

    QMenu *m_mnuSettings = nullptr;
    QAction *m_autostart = nullptr;
    QMenu *m_mnuDayEntries = nullptr;
    QMenu *m_mnuDayLabel = nullptr;

    MonthGridLayout::Result m_layout;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_previousDay = 0;
    qint64 m_clickedEventKey = 0;
    int m_enlargedDay = 0;
    bool m_closed = false;
    ViewMode m_viewMode = ViewMode::Event;
    QString m_settingsTag;
};
