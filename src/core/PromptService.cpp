/*
 * Shows numbered prompts for the current user and remembers "stop" answers per user and message
 * number in the settings store. ShowPrompt first returns any remembered answer without asking
 * anyone. Otherwise it builds a PromptRequest, picks its text, and passes it to a responder
 * function or a presenter. recordReply saves the answer and changes the remembered answer
 * according to the stop-box choice. The typed overload turns button and focus enums into their
 * strings and the answer string back into PromptAnswer.
 */
#include "PromptService.h"

#include "Messages.h"
#include "SettingsStore.h"

#include <QCoreApplication>

PromptService::PromptService(SettingsStore &settings, const CurrentUser &user)
    : m_settings(settings)
    , m_user(user)
{
}

QString PromptService::ShowPrompt(int number, const QString &buttons, int left, int top,
                                  const QString &defaultAnswer, bool modeless, bool hideStopBox,
                                  const QString &text)
{
    // The remembered answer is keyed by user and number; a non-empty stored value answers the
    // prompt without showing anything.
    const QString key = SettingsStore::rememberedAnswerKey(m_user.key, number);
    m_lastAnswer = m_settings.value(key).trimmed();
    if (!m_lastAnswer.isEmpty())
        return m_lastAnswer;

    PromptRequest request;
    request.number = number;
    request.buttons = buttons;
    request.left = left;
    request.top = top;
    request.defaultAnswer = defaultAnswer;
    request.modeless = modeless;
    request.hideStopBox = hideStopBox;
    // A catalogue text is shown as it stands; a call site's own text (with
    // its details filled in) wins over the plain one in the list.
    const QString listed = MessageText(number);
    // Catalogue numbers use their listed text whenever the list has one; other numbers prefer the
    // caller's text. For example, number 5 shows its listed text even if the caller passes one,
    // while 1080 shows the caller's filled-in text, and an empty caller text falls back to the
    // plain listed one. For 0 the list is empty, so only the caller's text counts.
    if (IsCatalogueMessage(number) && !listed.trimmed().isEmpty())
        request.text = listed;
    else
        request.text = text.isEmpty() ? listed : text;

    // A responder, when set, takes precedence over the presenter and always answers on the spot.
    if (m_responder) {
        recordReply(number, m_responder(request));
    } else if (m_presenter) {
        // A modeless window reports its answer later, through recordReply.
        const PromptReply reply = m_presenter->present(request);
        if (!modeless)
            recordReply(number, reply);
    }
    // A modeless prompt returns an empty answer even if something was remembered earlier in this
    // call path, because its reply arrives later.
    if (modeless)
        m_lastAnswer.clear();
    return m_lastAnswer;
}

PromptAnswer PromptService::ShowPrompt(const Prompt &prompt)
{
    return answerOf(ShowPrompt(prompt.number, buttonsText(prompt.buttons), prompt.left, prompt.top,
                               focusText(prompt.focus), prompt.modeless, prompt.hideStopBox, prompt.text));
}

QString PromptService::buttonsText(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QStringLiteral("OK");
    case PromptButtons::OkCancel:
        return QStringLiteral("OKCancel");
    case PromptButtons::OkNo:
        return QStringLiteral("OKNO");
    case PromptButtons::OkNoCancel:
        return QStringLiteral("OKNOCancel");
    }
    // This covers a value outside the enumerators, which shows a plain OK button.
    return QStringLiteral("OK");
}

QString PromptService::focusText(PromptFocus focus)
{
    switch (focus) {
    case PromptFocus::Unset:
        return {};
    case PromptFocus::Ok:
        return QStringLiteral("OK");
    case PromptFocus::No:
        return QStringLiteral("NO");
    case PromptFocus::Cancel:
        return QStringLiteral("Cancel");
    case PromptFocus::Delete:
        return QStringLiteral("DELETE");
    }
    return {};
}

PromptAnswer PromptService::answerOf(const QString &answer)
{
    if (answer.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
        return PromptAnswer::Ok;
    if (answer.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0)
        return PromptAnswer::No;
    if (answer.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)
        return PromptAnswer::Cancel;
    // Anything else maps to None, including the empty string a modeless prompt returns. The
    // comparisons ignore letter case.
    return PromptAnswer::None;
}

void PromptService::recordReply(int number, const PromptReply &reply)
{
    m_lastAnswer = reply.answer;
    const QString key = SettingsStore::rememberedAnswerKey(m_user.key, number);
    switch (reply.stop) {
    case StopBoxChange::Save:
        // A stopped alert answered with Cancel is later answered "NO".
        m_settings.setValue(key, reply.answer == QLatin1String("OK") ? QStringLiteral("OK") : QStringLiteral("NO"));
        break;
    case StopBoxChange::Delete:
        m_settings.remove(key);
        break;
    case StopBoxChange::Untouched:
        break;
    }
}

QString PromptService::caption() const
{
    // With no full name, a translated default name is used, which gives a caption such as " Alert
    // to ChronoLeaf User".
    const QString name = m_user.fullName.isEmpty() ? QCoreApplication::translate("PromptService", "ChronoLeaf User")
                                                    : m_user.fullName;
    return QCoreApplication::translate("PromptService", " Alert to ") + name;
}
