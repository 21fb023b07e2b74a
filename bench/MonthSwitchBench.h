#pragma once

#include <functional>

class QDate;
class Session;

// What the user waits for in the month window itself: "month-switch" (the
// real month view with the day highlights, one month step through the
// month up-down, then the whole window rendered) and "login-to-month" (the
// login password check, the month view built, started and rendered).
// The switches start at firstMonth and step through the months after it,
// which should all hold the generated diary's events.
void benchMonthSwitch(Session &session, const QDate &firstMonth, int runs,
                      const std::function<double(int, const std::function<void(int)> &)> &median,
                      const std::function<void(const char *, double)> &report,
                      const std::function<bool(const char *)> &wanted);
