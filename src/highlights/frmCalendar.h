#pragma once

#include "CalendarSchemes.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;
class Session;

// The calendar scheme editor: creates, names, orders, applies and deletes
// the user's calendar schemes (and the shared ones) and edits the
// day-highlight rules of the selected scheme. Every change is written at
// once; highlightsChanged tells the month view to repaint its day strips
// while the window stays open.
class frmCalendar : public QDialog
{
    Q_OBJECT

public:
    // Item data of both lists: the key text ("B" and the row's key, "N" for
    // the last item, which makes a new scheme or rule) and, for schemes,
    // the icon number (1 private, 2 other, 3 the "New" item), the stored
    // name and the stored "applied" state.
    enum ItemRole { KeyRole = Qt::UserRole + 1, IconRole, NameRole, AppliedRole };

    // Shows the colour dialog; no value when it was cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;

    explicit frmCalendar(Session &session, QWidget *parent = nullptr);
    ~frmCalendar() override;

    // Asks for the "For My Eyes Only" password; true when it was verified
    // (the session then shows private entries).
    void setFmeoVerifier(std::function<bool()> verifier);
    void setColorChooser(ColorChooser chooser);

    qint64 currentSchemeKey() const { return m_schemeKey; }
    int currentSchemePosition() const { return m_schemePosition; }
    qint64 currentEntryKey() const { return m_entryKey; }

    // Reloads the scheme list, keeping the current scheme selected when it
    // is still listed (else the item at its place), and its rules.
    void loadSchemeList();
    // Saves the rule shown in the editor (the Save button).
    bool saveRule();

signals:
    // Schemes or rules changed: the month view repaints its day strips.
    void highlightsChanged();
    // Private entries are shown now: the month view refills its day lists.
    void dayEntriesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();

    QListWidgetItem *schemeItemForKey(qint64 key) const;
    QListWidgetItem *currentSchemeItem() const;
    void selectSchemeRow(int row);
    void schemeSelected(int row, bool clicked);
    void loadRuleList();
    void loadRuleIntoEditor();
    void fillRepeaters(const QDate &anchor, int selectIndex);
    void setColorSpec(qint64 value);
    void updateButtons();

    void schemeItemChanged(QListWidgetItem *item);
    void schemeTicked(qint64 key, int position, bool ticked);
    void schemeRenamed(qint64 key, int position, const QString &name);
    bool writeScheme(const QString &name, const QString &applied, const QString &fmeo);
    void deleteCurrentScheme();
    void moveCurrentScheme(int step);
    void showSchemeMenu(const QPoint &pos);
    void applyChosen();
    void fmeoChosen();
    void newSchemeChosen();
    void toolbarNew();
    void toolbarFmeo(bool pressed);

    void ruleSelected(int row);
    void deleteSelectedRule();
    void chooseColor();
    void anchorChanged(const QDate &date);

    // Asks `number` (a deletion question); on OK runs `remove` and reports a
    // failure. True when the row was deleted.
    bool confirmDelete(int number, const std::function<bool()> &remove);
    // True when a write went through; a failed one is reported (a refused
    // one, such as an empty name, is not).
    bool written(CalendarSchemes::Outcome outcome);
    void reportFailure();

    Session &m_session;
    CalendarSchemes m_schemes;
    std::function<bool()> m_fmeoVerifier;
    ColorChooser m_colorChooser;

    qint64 m_schemeKey = 0;
    int m_schemePosition = 1;
    qint64 m_entryKey = 0;
    qint64 m_colorSpec = 0;
    // Set while a list is being filled: its change signals mean nothing.
    bool m_loading = false;
    // The "New" button has ticked the scheme on the screen only.
    bool m_displayTick = false;

    QListWidget *m_lstCalSetup = nullptr;
    QListWidget *m_lstCalEntries = nullptr;
    QLineEdit *m_txtCalEntryDesc = nullptr;
    QDateEdit *m_dtpCalEntry = nullptr;
    QComboBox *m_cboDayRepeat = nullptr;
    QDate m_repeaterAnchor; // the date the repeater items are worded for
    QRadioButton *m_optInclude = nullptr;
    QRadioButton *m_optExclude = nullptr;
    QButtonGroup *m_optInExclude = nullptr;
    QPushButton *m_cmdColor = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QToolBar *m_tbrFile = nullptr;
    QToolButton *m_btnNew = nullptr;
    QToolButton *m_btnFmeo = nullptr;
    QToolButton *m_btnUp = nullptr;
    QToolButton *m_btnDown = nullptr;

    QMenu *m_mnuCalendarSetup = nullptr;
    QAction *m_mnuNewScheme = nullptr;
    QAction *m_mnuForMyEyesOnly = nullptr;
    QAction *m_mnuApply = nullptr;
    QAction *m_mnuMoveUP = nullptr;
    QAction *m_mnuMoveDown = nullptr;
    QAction *m_mnuRenameCalSetup = nullptr;
    QAction *m_mnuDeleteScheme = nullptr;
};
