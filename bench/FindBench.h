#pragma once

#include <functional>

class Session;

// The find window's figures on the benchmark diary: "find-words" (two
// words, any of them, over ten years of the session's user, rows read into
// the list model) and "find-floor" (the same statement stepped through with
// no list), so that the cost of the list itself shows.
void benchFind(Session &session, int runs, const std::function<double(int, const std::function<void(int)> &)> &median,
               const std::function<void(const char *, double)> &report);
