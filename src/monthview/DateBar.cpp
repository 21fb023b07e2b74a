/*
 * Shows a date picker with a calendar popup and three spin boxes (month, year, day), and turns
 * each user change into one dateChosen signal. The spin boxes go through MonthNavigation, which
 * maps a scrolled value to a date or to none. On none, the boxes are reset from the session's
 * current month, year and day. setDate raises a guard flag so that changes made in code emit
 * nothing. While the popup is open, date changes are held back and the final date is sent once it
 * closes.
 */
#include "DateBar.h"

#include "Messages.h"
#include "MonthNavigation.h"
#include "Session.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QSpinBox>

namespace {

const QString kDateFormat = QStringLiteral("dddd, dd MMMM yyyy");

QFont dateFont()
{
    QFont font(QStringLiteral("Times New Roman"), 10);
    font.setStyleHint(QFont::Serif);
    return font;
}

} // namespace

DateBar::DateBar(Session &session, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("fraMainDt"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);

    m_dtpMainDt = new QDateEdit(this);
    m_dtpMainDt->setObjectName(QStringLiteral("dtpMainDt"));
    m_dtpMainDt->setFont(dateFont());
    m_dtpMainDt->setCalendarPopup(true);
    m_dtpMainDt->setDateRange(MonthNavigation::minimumDate(), MonthNavigation::maximumDate());
    m_dtpMainDt->setDisplayFormat(kDateFormat);
    m_dtpMainDt->setToolTip(tr("Current Entry Date (Can have values from 1601 Jan 01 to 9999 Dec 31)"));
    // Wide enough for the longest date the format gives, with the arrow.
    m_dtpMainDt->setMinimumWidth(
        QFontMetrics(dateFont()).horizontalAdvance(QLocale().toString(QDate(2026, 9, 30), kDateFormat)
                                                   + QStringLiteral("WW"))
        + 32);
    // The filter makes plain letter keys jump to a month.
    m_dtpMainDt->installEventFilter(this);
    m_calendar = m_dtpMainDt->calendarWidget();
    // Weeks start on Sunday, as in the grid.
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Watching the popup's show and hide lets dropDown and closeUp track whether it is open.
    m_calendar->installEventFilter(this);
    connect(m_dtpMainDt, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        // Changes made through setDate, or made while the popup is open, are not emitted here;
        // closeUp emits the final date instead.
        if (!m_settingPicker && !m_droppedDown)
            emit dateChosen(date);
    });
    row->addWidget(m_dtpMainDt);

    // The month may step one beyond either end of the year, which moves the
    // year along.
    m_updMonth = addUpDown("updMonth", tr("Month Scroll"), 0, 13);
    m_updYear = addUpDown("updYear", tr("Year Scroll"), MonthNavigation::minimumDate().year(),
                          MonthNavigation::maximumDate().year());
    m_scrDay = addUpDown("scrDay", tr("Day Scroll"), 1, 31);
    connect(m_updMonth, &QSpinBox::valueChanged, this,
            [this](int value) { monthYearScrolled(m_updYear->value(), value); });
    connect(m_updYear, &QSpinBox::valueChanged, this,
            [this](int value) { monthYearScrolled(value, m_session.currMonth); });
    connect(m_scrDay, &QSpinBox::valueChanged, this, &DateBar::dayScrolled);
}

QSpinBox *DateBar::addUpDown(const char *name, const QString &toolTip, int minimum, int maximum)
{
    auto *upDown = new QSpinBox(this);
    upDown->setObjectName(QString::fromLatin1(name));
    upDown->setToolTip(toolTip);
    upDown->setFont(dateFont());
    upDown->setRange(minimum, maximum);
    // Without keyboard tracking, valueChanged fires only when a typed value is committed, not on
    // each digit.
    upDown->setKeyboardTracking(false);
    layout()->addWidget(upDown);
    return upDown;
}

QDate DateBar::date() const
{
    return m_dtpMainDt->date();
}

void DateBar::setDate(const QDate &date)
{
    // A date out of range is dropped silently, so the picker keeps its old date.
    if (!MonthNavigation::inPickerRange(date))
        return;
    m_settingPicker = true;
    m_dtpMainDt->setDate(date);
    m_settingPicker = false;
}

void DateBar::syncControls()
{
    // The blockers stop these setValue calls from running monthYearScrolled and dayScrolled again.
    const QSignalBlocker month(m_updMonth);
    const QSignalBlocker year(m_updYear);
    const QSignalBlocker day(m_scrDay);
    m_updMonth->setValue(m_session.currMonth);
    m_updYear->setValue(m_session.currYear);
    m_scrDay->setValue(m_session.currDay);
}

void DateBar::focusPicker()
{
    m_dtpMainDt->setFocus();
}

void DateBar::choose(const QDate &date)
{
    setDate(date);
    // This emits the picker's date rather than the argument, so a target that setDate refused
    // emits the unchanged date.
    emit dateChosen(m_dtpMainDt->date());
}

void DateBar::dropDown()
{
    m_droppedDown = true;
    m_session.ShowPrompt(Prompt{.number = Msg::DropDownHint, .modeless = true});
}

void DateBar::closeUp()
{
    m_droppedDown = false;
    // After the first close, the tooltip no longer gives the range.
    m_dtpMainDt->setToolTip(tr("Current Event Date"));
    emit dateChosen(m_dtpMainDt->date());
}

bool DateBar::letterKey(int key)
{
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    // Key_A to Key_Z are consecutive codes, so Key_C minus Key_A is 2, which gives 'C'.
    const QChar letter = QChar(u'A' + (key - Qt::Key_A));
    if (!MonthNavigation::letterKeyTargetMonth(letter, m_dtpMainDt->date().month()))
        return false;
    if (const std::optional<QDate> target =
            MonthNavigation::letterKeyJump(letter, m_dtpMainDt->date(), m_session.currDay))
        choose(*target);
    return true;
}

void DateBar::dayScrolled(int value)
{
    const std::optional<QDate> date = MonthNavigation::dayScrollDate(m_dtpMainDt->date(), value);
    if (!date) {
        syncControls();
        return;
    }
    choose(*date);
}

void DateBar::monthYearScrolled(int year, int monthValue)
{
    const std::optional<QDate> date = MonthNavigation::monthYearDate(year, monthValue, m_session.currDay);
    if (!date) {
        syncControls();
        return;
    }
    choose(*date);
    // Only the month and year boxes send this, and always after dateChosen.
    emit monthOrYearStepped();
}

bool DateBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dtpMainDt && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift does not block the jump. The key is eaten only when letterKey returns true.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return letterKey(key->key());
        return false;
    }
    if (watched == m_calendar) {
        if (event->type() == QEvent::Show)
            dropDown();
        else if (event->type() == QEvent::Hide)
            closeUp();
    }
    return QFrame::eventFilter(watched, event);
}
