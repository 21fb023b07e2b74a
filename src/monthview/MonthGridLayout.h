#pragma once

#include <QList>
#include <QRect>
#include <array>

// Geometry of the month grid, in twips (15 twips make a pixel). Seven
// columns, Sunday first; day 1 sits in its weekday's column of the first
// row and every Sunday after it opens a new row. Each day cell is a strip
// (frame with the day-number label) above the day's list.
class MonthGridLayout
{
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kStripHeight = 348; // the list starts this far below the cell's top
    static constexpr int kGap = 50;          // between columns and between rows
    static constexpr int kMargin = 500;
    static constexpr int kShadeOffset = 100; // the selected cell's shade, up and to the left of it

    struct Input
    {
        int clientWidth = 0;    // twips
        int clientHeight = 0;   // twips
        int leftPanelRight = 0; // right edge of the spacer image at the lower left, twips
        int toolbarBottom = 0;  // twips
        int year = 0;
        int month = 0;
    };

    struct DayCell
    {
        bool visible = false; // the day exists in the month
        int weekday = 0;      // 1 = Sunday .. 7 = Saturday
        int row = 0;          // 0-based
        QRect frame;          // the strip
        QRect list;
        int labelWidth = 0;
    };

    struct HeaderCell
    {
        int weekday = 0;
        QRect frame;
        int labelWidth = 0;
    };

    struct Result
    {
        int cellWidth = 0;
        int cellHeight = 0;
        std::array<DayCell, 32> days{};      // index 1..31
        std::array<HeaderCell, 8> headers{}; // index 1..7, Sunday first
        // Where a selected cell and its shade may reach: below the weekday
        // names, right of the left panel, inside the window.
        QRect bounds;
    };

    // The selected day's cell is drawn larger, with a shade behind it. It
    // grows up and to the left only, over parts of its neighbours that hold
    // no day number; the window pads the grown list's content by the
    // growth, so that its lines stay where they were and the line under the
    // pointer stays under it when a click selects the day.
    struct Enlarged
    {
        QRect list;
        QRect frame;
        QRect shade;
        int labelWidth = 0;
    };

    static Result compute(const Input &input);
    // Grows by up to a fifth of the cell's width and of its list's height,
    // as far as `bounds` leaves room for the cell and its shade.
    static Enlarged enlarge(const DayCell &cell, int cellWidth, const QRect &bounds);

    // The width a day's list asks for its column: that of the last line (in
    // list order) wider than the cell, or 0 when every line fits. Twips.
    static int wantedColumnWidth(const QList<int> &lineWidths, int cellWidth);

    static int toPixels(int twips) { return twips / kTwipsPerPixel; }
    static int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
    static QRect toPixels(const QRect &twips);
};
