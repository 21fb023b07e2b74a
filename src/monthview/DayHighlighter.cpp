#include "DayHighlighter.h"

QList<DayHighlight> NoDayHighlights()
{
    return QList<DayHighlight>(31);
}
