/*
 * Presents prompts in frmUserAlert windows. Modal prompts run through exec() and return their
 * reply. Modeless ones stay open, report through the service, and are tracked in a QPointer that
 * clears itself when the window deletes itself on close.
 */
#include "AlertPresenter.h"

#include "frmUserAlert.h"

AlertPresenter::AlertPresenter(PromptService &service)
    : m_service(service)
{
}

AlertPresenter::~AlertPresenter()
{
    closeAll();
}

void AlertPresenter::closeAll()
{
    if (m_modeless)
        delete m_modeless.data();
}

PromptReply AlertPresenter::present(const PromptRequest &request)
{
    // One alert window at a time.
    closeAll();
    auto *window = new frmUserAlert(request, m_service.caption());
    if (request.modeless) {
        window->setAttribute(Qt::WA_DeleteOnClose, true);
        QObject::connect(window, &frmUserAlert::answered, window,
                         [this](int number, const PromptReply &reply) { m_service.recordReply(number, reply); });
        m_modeless = window;
        window->show();
        window->raise();
        window->activateWindow();
        // The real answer reaches the service later through recordReply, so an empty reply is
        // returned now.
        return PromptReply{};
    }
    window->exec();
    const PromptReply reply = window->reply();
    delete window;
    return reply;
}
