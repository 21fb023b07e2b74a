#include "MonthSwitchBench.h"

#include "Authenticator.h"
#include "DayHighlightsInstaller.h"
#include "Session.h"
#include "frmMonthView.h"

#include <QApplication>
#include <QImage>
#include <QSpinBox>

namespace {

void renderWindow(QWidget &window, QImage &image)
{
    if (image.size() != window.size())
        image = QImage(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&image);
}

// One month switch as the user makes it, then the whole window painted; a
// function of its own so that a profiler can count just this.
[[gnu::noinline]] void stepMonthAndRender(QSpinBox &month, QWidget &window, QImage &image)
{
    month.stepUp();
    renderWindow(window, image);
}

} // namespace

void benchMonthSwitch(Session &session, const QDate &firstMonth, int runs,
                      const std::function<double(int, const std::function<void(int)> &)> &median,
                      const std::function<void(const char *, double)> &report,
                      const std::function<bool(const char *)> &wanted)
{
    QImage image;
    if (wanted("month-switch")) {
        frmMonthView view(session);
        view.setDayHighlighter(CachedMonthHighlighter());
        view.resize(1280, 800);
        view.show();
        view.goToDate(firstMonth);
        QCoreApplication::processEvents();
        auto *month = view.findChild<QSpinBox *>(QStringLiteral("updMonth"));
        if (!month)
            qFatal("the month view has no month up-down");
        // For comparing the look of two builds: every image is saved there
        // (which makes the figure itself meaningless).
        const QString shots = qEnvironmentVariable("CHRONOLEAF_BENCH_SHOTS");
        // Each step shows a month not shown before.
        report("month-switch", median(runs, [&](int run) {
                   stepMonthAndRender(*month, view, image);
                   if (!shots.isEmpty())
                       image.save(QStringLiteral("%1/month-switch-%2.png").arg(shots).arg(run, 3, 10, QLatin1Char('0')));
               }));
    }

    // The password check is most of it, and deliberately slow: it is what
    // keeps a stolen diary's passwords safe.
    if (!wanted("login-to-month"))
        return;
    const QString userName = session.user.userName;
    report("login-to-month", median(qMin(runs, 9), [&](int) {
               if (Authenticate(session, userName, QStringLiteral("ChronoLeaf"), QStringLiteral("APP"))
                   != AuthResult::Authenticated)
                   qFatal("the benchmark user cannot log in");
               frmMonthView view(session);
               view.setDayHighlighter(CachedMonthHighlighter());
               view.resize(1280, 800);
               view.showAndStart();
               renderWindow(view, image);
           }));
}
