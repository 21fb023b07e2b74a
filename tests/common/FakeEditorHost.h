#pragma once

// Stands in for the month view, which hosts the event editor: records the
// locks and refreshes the editor asks for.

#include "EditorHost.h"
#include "Session.h"

#include <QList>
#include <QObject>

class FakeHost : public QObject, public EditorHost
{
public:
    explicit FakeHost(Session &session)
        : session(session)
    {
    }

    void setEditorOpen(bool open) override
    {
        session.editorOpen = open;
        lockCalls.append(open);
    }
    bool refreshCurrDay() override
    {
        ++refreshes;
        return refreshSucceeds;
    }
    void fillDayEntries() override { ++fills; }
    bool verifyFmeo() override
    {
        ++verifications;
        if (passwordAccepted)
            session.fmeoShown = true;
        return passwordAccepted;
    }

    Session &session;
    QList<bool> lockCalls;
    int refreshes = 0;
    bool refreshSucceeds = true;
    int fills = 0;
    int verifications = 0;
    bool passwordAccepted = false;
};
