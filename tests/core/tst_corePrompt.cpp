/*
 * Tests of the prompt service and its alert window. Each test gets a fresh settings file, a
 * current user with key 3, a prompt service bound to both, and a presenter that shows the window;
 * the service and the presenter point at each other. Some tests install a responder that answers
 * in place of any window. The rest drive the real window through a queued callback that runs once
 * the modal window's event loop is up. Remembered answers live in settings under "[user
 * key]message number", such as [3]1053.
 */
#include "AlertPresenter.h"
#include "PromptService.h"
#include "SettingsStore.h"
#include "frmUserAlert.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs `action` on the alert window once it is open.
void whenAlertOpens(const std::function<void(frmUserAlert *)> &action)
{
    // A zero-delay timer fires after the blocking prompt has started its own event loop, which is
    // the first moment the window exists; run any earlier, the search below would find nothing.
    QTimer::singleShot(0, [action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Only a visible alert counts, so a window that is already hidden is never picked.
            if (auto *alert = qobject_cast<frmUserAlert *>(widget); alert && alert->isVisible()) {
                action(alert);
                // A failed check inside the action must not leave the
                // modal window open.
                if (alert->isVisible())
                    alert->reject();
                return;
            }
        }
        // This is reached only when no visible alert exists, meaning the prompt opened no window.
        QFAIL("no alert window open");
    });
}

} // namespace

class CorePromptTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    CurrentUser m_user;
    std::unique_ptr<PromptService> m_prompts;
    std::unique_ptr<AlertPresenter> m_presenter;

private slots:
    void init()
    {
        // The file name joins the test function and the data row, so an answer remembered in one
        // row cannot answer for the next.
        m_settings = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings-%1.ini").arg(QString::fromLatin1(QTest::currentTestFunction()) + QString::fromLatin1(QTest::currentDataTag()))));
        m_user = CurrentUser{3, QStringLiteral("Ann O'Neil"), QStringLiteral("ann")};
        // The per-user test changes m_user.key after this point and expects the service to see the
        // change.
        m_prompts = std::make_unique<PromptService>(*m_settings, m_user);
        m_presenter = std::make_unique<AlertPresenter>(*m_prompts);
        // The presenter is built from the service and then handed back to it. Tests without a
        // responder rely on this link to open real windows.
        m_prompts->setPresenter(m_presenter.get());
    }

    void textComesFromCatalogueOrCaller_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("callerText");
        QTest::addColumn<QString>("shown");
        // 1053 has no catalogue text, so the caller's text is shown. 7 has catalogue text, which
        // replaces whatever the caller passed. 0 behaves like 1053.
        QTest::newRow("own call site") << 1053 << "There are NO USERS" << "There are NO USERS";
        QTest::newRow("catalogue wins") << 7 << "ignored" << "Exit ChronoLeaf Login?";
        QTest::newRow("number 0") << 0 << "caller" << "caller";
    }
    void textComesFromCatalogueOrCaller()
    {
        QFETCH(int, number);
        QFETCH(QString, callerText);
        QFETCH(QString, shown);
        QString seen;
        // The responder stands in for the window: it receives the full request, and its reply is
        // what ShowPrompt returns.
        m_prompts->setResponder([&seen](const PromptRequest &r) {
            seen = r.text;
            return PromptReply{QStringLiteral("OK")};
        });
        QCOMPARE(m_prompts->ShowPrompt(number, QStringLiteral("OK"), 0, 0, {}, false, false, callerText), QStringLiteral("OK"));
        QCOMPARE(seen, shown);
    }

    void stoppedAlertsAreRememberedPerUser_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("later");
        QTest::newRow("OK") << "OK" << "OK";
        QTest::newRow("NO") << "NO" << "NO";
        QTest::newRow("Cancel becomes NO") << "Cancel" << "NO";
    }
    void stoppedAlertsAreRememberedPerUser()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, later);
        int shown = 0;
        m_prompts->setResponder([&](const PromptRequest &) {
            ++shown;
            // Save asks the service to remember the pressed answer. Cancel is returned to this
            // caller but stored as NO.
            return PromptReply{pressed, StopBoxChange::Save};
        });
        QCOMPARE(m_prompts->ShowPrompt(1053, QStringLiteral("OKNOCancel")), pressed);
        QCOMPARE(m_settings->value(QStringLiteral("[3]1053")), later);
        // The second call finds the stored answer and returns it without calling the responder, so
        // the count stays at 1.
        QCOMPARE(m_prompts->ShowPrompt(1053, QStringLiteral("OKNOCancel")), later);
        QCOMPARE(shown, 1);
        // Another user still sees the window.
        m_user.key = 4;
        m_prompts->ShowPrompt(1053, QStringLiteral("OKNOCancel"));
        QCOMPARE(shown, 2);
    }

    void untickedStopBoxForgets()
    {
        m_settings->setValue(QStringLiteral("[3]21"), QStringLiteral("OK"));
        // Delete removes a stored answer; Untouched then leaves the missing entry missing instead
        // of writing the answer.
        m_prompts->recordReply(21, PromptReply{QStringLiteral("OK"), StopBoxChange::Delete});
        QVERIFY(!m_settings->contains(QStringLiteral("[3]21")));
        m_prompts->recordReply(21, PromptReply{QStringLiteral("OK"), StopBoxChange::Untouched});
        QVERIFY(!m_settings->contains(QStringLiteral("[3]21")));
    }

    void buttonsAndDefaultFocus_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("defaultAnswer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("no");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("focused");
        // The buttons string is read without regard to case. Any button it does not name is
        // disabled. Focus goes to the button of the default answer, or to OK when no default is
        // given.
        QTest::newRow("OK") << "OK" << "" << true << false << false << "cmdOK";
        QTest::newRow("OKCancel") << "OKCancel" << "Cancel" << true << false << true << "cmdCancel";
        QTest::newRow("OKNO") << "OKNO" << "NO" << true << true << false << "cmdNo";
        QTest::newRow("OKNOCancel") << "OKNOCancel" << "OK" << true << true << true << "cmdOK";
        QTest::newRow("lower case") << "okcancel" << "" << true << false << true << "cmdOK";
    }
    void buttonsAndDefaultFocus()
    {
        QFETCH(QString, buttons);
        QFETCH(QString, defaultAnswer);
        QFETCH(bool, ok);
        QFETCH(bool, no);
        QFETCH(bool, cancel);
        QFETCH(QString, focused);
        whenAlertOpens([&](frmUserAlert *alert) {
            QCOMPARE(alert->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled(), ok);
            QCOMPARE(alert->findChild<QPushButton *>(QStringLiteral("cmdNo"))->isEnabled(), no);
            QCOMPARE(alert->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isEnabled(), cancel);
            QCOMPARE(alert->focusWidget() ? alert->focusWidget()->objectName() : QString(), focused);
            // The title is a leading blank, the words Alert to, and the current user's full name.
            QCOMPARE(alert->windowTitle(), QStringLiteral(" Alert to Ann O'Neil"));
            QVERIFY(alert->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(alert->animationRunning());
            // Clicking OK ends the modal prompt, so the ShowPrompt call below returns OK.
            QTest::mouseClick(alert->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QCOMPARE(m_prompts->ShowPrompt(5, buttons, 0, 0, defaultAnswer), QStringLiteral("OK"));
    }

    void windowStopBoxAndEsc()
    {
        // Ticked, then OK: remembered.
        whenAlertOpens([](frmUserAlert *alert) {
            QVERIFY(alert->findChild<QCheckBox *>(QStringLiteral("chkStopThis"))->isVisible());
            alert->findChild<QCheckBox *>(QStringLiteral("chkStopThis"))->click();
            alert->findChild<QPushButton *>(QStringLiteral("cmdNo"))->click();
        });
        // With the box ticked, pressing No both answers NO and stores NO for user 3, message 3.
        QCOMPARE(m_prompts->ShowPrompt(3, QStringLiteral("OKNO")), QStringLiteral("NO"));
        QCOMPARE(m_settings->value(QStringLiteral("[3]3")), QStringLiteral("NO"));

        // Ticked twice (so unticked), then OK: nothing remembered.
        whenAlertOpens([](frmUserAlert *alert) {
            auto *box = alert->findChild<QCheckBox *>(QStringLiteral("chkStopThis"));
            box->click();
            box->click();
            alert->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        // Two clicks leave the box unticked, so the answer is returned but nothing is stored.
        QCOMPARE(m_prompts->ShowPrompt(24, QStringLiteral("OKNO")), QStringLiteral("OK"));
        QVERIFY(!m_settings->contains(QStringLiteral("[3]24")));

        // Esc answers nothing, even with the box ticked.
        whenAlertOpens([](frmUserAlert *alert) {
            alert->findChild<QCheckBox *>(QStringLiteral("chkStopThis"))->click();
            QTest::keyClick(alert, Qt::Key_Escape);
        });
        // Escape returns an empty answer and stores nothing, even though the box was ticked.
        QCOMPARE(m_prompts->ShowPrompt(22, QStringLiteral("OKNOCancel")), QString());
        QVERIFY(!m_settings->contains(QStringLiteral("[3]22")));

        // A hidden stop box is not offered.
        whenAlertOpens([](frmUserAlert *alert) {
            QVERIFY(!alert->findChild<QCheckBox *>(QStringLiteral("chkStopThis"))->isVisible());
            alert->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        // The seventh argument hides the stop box.
        m_prompts->ShowPrompt(17, QStringLiteral("OK"), 0, 0, {}, false, true);
    }

    void modelessReturnsAtOnceAndRecordsLater()
    {
        // The sixth argument asks for a modeless window: ShowPrompt returns an empty string at
        // once, and the presenter keeps the open window.
        QCOMPARE(m_prompts->ShowPrompt(15, QStringLiteral("OK"), 0, 0, {}, true), QString());
        frmUserAlert *alert = m_presenter->currentModeless();
        QVERIFY(alert && alert->isVisible());
        alert->findChild<QCheckBox *>(QStringLiteral("chkStopThis"))->click();
        alert->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        // The answer is stored when OK is clicked, since the ShowPrompt call that opened the
        // window has already returned.
        QCOMPARE(m_settings->value(QStringLiteral("[3]15")), QStringLiteral("OK"));
        // The presenter lets go of the window only after later events run, so the check polls the
        // event loop.
        QTRY_VERIFY(!m_presenter->currentModeless());
        // Stopped: the next call shows nothing and answers at once.
        QCOMPARE(m_prompts->ShowPrompt(15, QStringLiteral("OK"), 0, 0, {}, true), QStringLiteral("OK"));
        QVERIFY(!m_presenter->currentModeless());
    }

    void animationGrowsAndStops()
    {
        PromptRequest request;
        request.buttons = QStringLiteral("OK");
        request.text = QString(150, QLatin1Char('m'));
        frmUserAlert alert(request, QStringLiteral("caption"));
        alert.show();
        auto *text = alert.findChild<QPlainTextEdit *>(QStringLiteral("txtMessage"));
        // The animation selects a growing part of the 150-character text: one character right
        // after showing, 60 within two seconds. It ends on its own within five seconds.
        QCOMPARE(text->textCursor().selectedText().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(text->textCursor().selectedText().size(), 60, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!alert.animationRunning(), 5000);
        // Any key stops a running animation and puts the focus on OK.
        frmUserAlert second(request, QStringLiteral("caption"));
        second.show();
        QVERIFY(second.animationRunning());
        QTest::keyClick(&second, Qt::Key_A);
        QVERIFY(!second.animationRunning());
    }

    void placement_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        // Screen 1000x800, window 200x100.
        QTest::newRow("centred: one height above the centre") << 0 << 0 << QPoint(400, 250);
        // Any other position uses left as x and top as the lower edge, so y = 500 - 100 = 400.
        QTest::newRow("lower edge at a point") << 300 << 500 << QPoint(300, 400);
        // x is pulled back to 1000 - 200 = 800, and y, which would be 50 - 100 = -50, is raised to
        // 0.
        QTest::newRow("kept on screen") << 950 << 50 << QPoint(800, 0);
    }
    void placement()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        PromptRequest request;
        request.left = left;
        request.top = top;
        QCOMPARE(frmUserAlert::placement(request, QSize(200, 100), QRect(0, 0, 1000, 800)), expected);
    }
};

QTEST_MAIN(CorePromptTest)
#include "tst_corePrompt.moc"
