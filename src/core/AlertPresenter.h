#pragma once

#include "PromptService.h"
#include "frmUserAlert.h"

#include <QPointer>

class QWidget;

// Shows prompts in frmUserAlert: modal ones with exec(), modeless ones left
// open, one at a time, reporting their answer to the service when pressed.
class AlertPresenter : public PromptPresenter
{
public:
    explicit AlertPresenter(PromptService &service);
    ~AlertPresenter() override;

    PromptReply present(const PromptRequest &request) override;

    frmUserAlert *currentModeless() const { return m_modeless; }
    void closeAll();

private:
    PromptService &m_service;
    QPointer<frmUserAlert> m_modeless;
};
