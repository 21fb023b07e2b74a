#pragma once

#include "DayHighlighter.h"

class Session;
class frmCalendar;
class frmMonthView;

// The month's day highlights in the form the month view paints them.
QList<DayHighlight> HighlightMonth(Session &session, int year, int month);

// The same for a window that shows month after month: the rules are read
// once and kept while the diary stays unchanged (MonthHighlightsCache).
DayHighlighter CachedMonthHighlighter();

// Plugs the day highlights into the month view: its day strips are
// coloured on every redraw, and its calendar scheme entries open the scheme
// editor (one window, brought to the front when already open), whose
// changes repaint the strips while it stays open.
void InstallDayHighlights(Session &session, frmMonthView &monthView);

// Opens (or brings to the front) the scheme editor of the month view;
// modal keeps the rest of the program waiting while it is open.
frmCalendar *OpenCalendarSchemes(Session &session, frmMonthView &monthView, bool modal = false);
