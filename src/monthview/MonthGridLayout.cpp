/*
 * Turns the window's client size, the edges of the left panel and toolbar, and the month into twip
 * rectangles for the weekday header strips and the day cells. compute fills a whole Result in one
 * pass. enlarge takes one of the Result's DayCells, with its cellWidth and bounds, and gives the
 * grown rectangles of the selected cell. wantedColumnWidth and toPixels are standalone helpers in
 * the same units.
 */
#include "MonthGridLayout.h"

#include "DateHelpers.h"

MonthGridLayout::Result MonthGridLayout::compute(const Input &input)
{
    Result result;
    // x0 ends one column left of Sunday, so column w starts at x0 + w*(cellWidth+kGap). With
    // leftPanelRight 3000 and clientWidth 15000, cellWidth is 11300/7 = 1614, x0 becomes 1586 and
    // Sunday starts at 3250.
    int x0 = input.leftPanelRight + 200;
    const int cellWidth = qMax(0, (input.clientWidth - x0 - kMargin) / 7);
    x0 -= cellWidth;
    int y0 = input.toolbarBottom + kMargin;
    // A 31-day month that starts on a Saturday spans six rows. qMax keeps listHeight at 0 or more.
    const int cellHeight = qMax(kStripHeight, (input.clientHeight - y0 - kMargin) / 6);
    result.cellWidth = cellWidth;
    result.cellHeight = cellHeight;
    const int listHeight = cellHeight - kStripHeight;

    // The weekday names sit in the margin between the toolbar and the grid.
    const int headerTop = y0 - kStripHeight - kGap;
    for (int w = 1; w <= 7; ++w) {
        HeaderCell &header = result.headers[w];
        header.weekday = w;
        header.frame = QRect(x0 + w * (cellWidth + kGap), headerTop, cellWidth, kStripHeight);
        header.labelWidth = cellWidth;
    }
    result.bounds = QRect(QPoint(input.leftPanelRight + kGap, headerTop + kStripHeight),
                          QPoint(input.clientWidth - 1, input.clientHeight - 1));

    int row = 0;
    for (int d = 1; d <= 31; ++d) {
        DayCell &cell = result.days[d];
        // Days past the month's end get no weekday and keep default rectangles.
        const std::optional<int> weekday = WeekdayOfDate(d, input.month, input.year);
        cell.visible = weekday.has_value();
        if (!weekday)
            continue;
        cell.weekday = *weekday;
        // Each Sunday after day 1 moves down a row; day 1 stays on row 0 even when it is a Sunday.
        if (*weekday == 1 && d != 1) {
            y0 += cellHeight + kGap;
            ++row;
        }
        cell.row = row;
        const int left = x0 + *weekday * (cellWidth + kGap);
        cell.list = QRect(left, y0 + kStripHeight, cellWidth, listHeight);
        cell.frame = QRect(left, y0, cellWidth, kStripHeight);
        cell.labelWidth = cellWidth - 20;
    }
    return result;
}

MonthGridLayout::Enlarged MonthGridLayout::enlarge(const DayCell &cell, int cellWidth, const QRect &bounds)
{
    // With cellWidth 1614 the wish is 322, but a Sunday cell at left 3250 with bounds left 3050
    // has 3250-100-3050 = 100 to spare, so it grows by 100. In the first row the room upward is
    // kGap-kShadeOffset = -50, so up is 0.
    const int left = qBound(0, cellWidth / 5, cell.frame.left() - kShadeOffset - bounds.left());
    const int up = qBound(0, cell.list.height() / 5, cell.frame.top() - kShadeOffset - bounds.top());
    Enlarged result;
    // Frame and list both move up, but only the list gets taller, so the list's bottom edge stays
    // where it was.
    result.frame = QRect(cell.frame.left() - left, cell.frame.top() - up, cell.frame.width() + left,
                         cell.frame.height());
    result.list = QRect(cell.list.left() - left, cell.list.top() - up, cell.list.width() + left,
                        cell.list.height() + up);
    result.shade = result.frame.united(result.list).translated(-kShadeOffset, -kShadeOffset).intersected(bounds);
    result.labelWidth = cell.labelWidth + left;
    return result;
}

int MonthGridLayout::wantedColumnWidth(const QList<int> &lineWidths, int cellWidth)
{
    int wanted = 0;
    for (const int width : lineWidths) {
        if (width > cellWidth)
            wanted = width;
    }
    return wanted;
}

QRect MonthGridLayout::toPixels(const QRect &twips)
{
    // Each field is truncated on its own, so the right edge can fall short of the converted right
    // coordinate. For example, left 10 and width 10 twips give 0 and 0, though 20 twips would be
    // pixel 1.
    return QRect(toPixels(twips.left()), toPixels(twips.top()), toPixels(twips.width()), toPixels(twips.height()));
}
