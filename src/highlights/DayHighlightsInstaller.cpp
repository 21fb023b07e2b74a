/*
 * Connects the month view to day highlights and to the scheme editor. InstallDayHighlights gives
 * the month view a highlighter backed by one shared MonthHighlightsCache, and opens the editor
 * when the month view asks for it. The editor's change signals redraw the month and refill its day
 * entries.
 */
#include "DayHighlightsInstaller.h"

#include "StoredColor.h"
#include "MonthHighlights.h"
#include "PrepareLogin.h"
#include "frmCalendar.h"
#include "frmMonthView.h"

#include <memory>

namespace {

// Converts each day's stored colour numbers to QColor, keeping the order and the tool tip.
QList<DayHighlight> toDayHighlights(const QList<DayHighlightResult> &days)
{
    QList<DayHighlight> highlights;
    highlights.reserve(days.size());
    for (const DayHighlightResult &day : days) {
        DayHighlight highlight;
        highlight.fore = StoredColor::toColor(day.foreColor);
        highlight.back = StoredColor::toColor(day.backColor);
        highlight.toolTip = day.toolTip;
        highlights.append(highlight);
    }
    return highlights;
}

} // namespace

QList<DayHighlight> HighlightMonth(Session &session, int year, int month)
{
    return toDayHighlights(MonthHighlights::forMonth(session, year, month));
}

DayHighlighter CachedMonthHighlighter()
{
    // Every copy of the returned function shares this one cache.
    auto cache = std::make_shared<MonthHighlightsCache>();
    return [cache](Session &session, int year, int month) {
        return toDayHighlights(cache->forMonth(session, year, month));
    };
}

frmCalendar *OpenCalendarSchemes(Session &session, frmMonthView &monthView, bool modal)
{
    auto *editor = monthView.findChild<frmCalendar *>(QStringLiteral("frmCalendar"), Qt::FindDirectChildrenOnly);
    if (editor && !editor->isVisible()) {
        // A closed editor is opened afresh: the user, the private-entry
        // state and the month view's date may all have changed since.
        delete editor;
        editor = nullptr;
    }
    if (!editor) {
        editor = new frmCalendar(session, &monthView);
        // From the settings menu the editor keeps the rest of the program
        // waiting; from a day strip it stays open beside the month.
        editor->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        // The verifier holds the session by reference, so the session must outlive the editor.
        editor->setFmeoVerifier([&session, editor] { return VerifyFmeo(session, editor); });
        QObject::connect(editor, &frmCalendar::highlightsChanged, &monthView, &frmMonthView::redrawfrmMonthView);
        QObject::connect(editor, &frmCalendar::dayEntriesChanged, &monthView, &frmMonthView::fillDayEntries);
    }
    // An editor that is still visible is only raised and focused, and keeps the modality it was
    // created with.
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void InstallDayHighlights(Session &session, frmMonthView &monthView)
{
    monthView.setDayHighlighter(CachedMonthHighlighter());
    QObject::connect(&monthView, &frmMonthView::calendarSchemesRequested, &monthView,
                     [&session, &monthView](bool modal) { OpenCalendarSchemes(session, monthView, modal); });
}
