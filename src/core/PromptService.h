#pragma once

#include "CurrentUser.h"

#include <QString>
#include <functional>

class SettingsStore;

// The buttons a prompt offers.
enum class PromptButtons { Ok, OkCancel, OkNo, OkNoCancel };

// What the user answered: a button, or None for Esc (and for a modeless
// prompt, whose answer arrives later).
enum class PromptAnswer { None, Ok, No, Cancel };

// Which button holds the focus when the prompt opens. Delete is the
// documented marker of a deletion question; like Ok it focuses OK.
enum class PromptFocus { Unset, Ok, No, Cancel, Delete };

// What a caller asks: the typed form of a prompt.
struct Prompt
{
    int number = 0;
    PromptButtons buttons = PromptButtons::Ok;
    QString text; // used when `number` has no catalogue text
    PromptFocus focus = PromptFocus::Unset;
    bool modeless = false;
    bool hideStopBox = false;
    int left = 0; // 0: centred
    int top = 0;  // 0: centred; otherwise the window's lower edge
};

// What the alert window is asked to show, in the stored (remembered
// answers) and documented text form.
struct PromptRequest
{
    int number = 0;
    QString buttons;       // "OK", "OKCancel", "OKNO", "OKNOCancel"
    int left = 0;          // 0: centred
    int top = 0;           // 0: centred; otherwise the window's lower edge
    QString defaultAnswer; // "NO" or "Cancel" move the focus; anything else: OK
    bool modeless = false;
    bool hideStopBox = false;
    QString text;          // the text shown (catalogue text or the caller's)

    bool okEnabled() const { return buttons.contains(QLatin1String("OK"), Qt::CaseInsensitive); }
    bool noEnabled() const { return buttons.contains(QLatin1String("NO"), Qt::CaseInsensitive); }
    bool cancelEnabled() const { return buttons.contains(QLatin1String("Cancel"), Qt::CaseInsensitive); }
};

// What the user did with the "Stop this Alert" box.
enum class StopBoxChange { Untouched, Save, Delete };

struct PromptReply
{
    QString answer; // "OK", "NO", "Cancel" or empty (Esc)
    StopBoxChange stop = StopBoxChange::Untouched;
};

// Shows prompts. The window side implements it; tests use a responder.
class PromptPresenter
{
public:
    virtual ~PromptPresenter() = default;
    // Modal: returns the reply. Modeless: shows the window, returns an empty
    // reply at once and reports the real one later through
    // PromptService::recordReply.
    virtual PromptReply present(const PromptRequest &request) = 0;
};

// The one way the program asks or tells the user anything. Remembers
// answers per user and message number when the user stops an alert.
class PromptService
{
public:
    using Responder = std::function<PromptReply(const PromptRequest &)>;

    PromptService(SettingsStore &settings, const CurrentUser &user);

    // Shows the prompt (or returns the answer the user stopped it with).
    PromptAnswer ShowPrompt(const Prompt &prompt);
    QString ShowPrompt(int number, const QString &buttons, int left = 0, int top = 0,
                       const QString &defaultAnswer = {}, bool modeless = false, bool hideStopBox = false,
                       const QString &text = {});

    static QString buttonsText(PromptButtons buttons);
    static QString focusText(PromptFocus focus);
    static PromptAnswer answerOf(const QString &answer);

    // The window reports the button pressed and the stop box's state.
    void recordReply(int number, const PromptReply &reply);

    void setPresenter(PromptPresenter *presenter) { m_presenter = presenter; }
    // Test seam: answers every prompt without a window (takes precedence
    // over the presenter). An empty responder removes it.
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    const CurrentUser &user() const { return m_user; }
    // Caption of the alert window.
    QString caption() const;

private:
    SettingsStore &m_settings;
    const CurrentUser &m_user;
    PromptPresenter *m_presenter = nullptr;
    Responder m_responder;
    QString m_lastAnswer;
};
