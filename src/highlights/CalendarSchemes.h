#pragma once

#include "StoredColor.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Session;

// A scheme as the scheme list shows it.
struct SchemeItem
{
    qint64 key = 0;
    QString name; // decoded
    qint64 priority = 0;
    bool applied = false;
    bool fmeo = false;
};

// A rule as the rule list shows it.
struct RuleItem
{
    qint64 key = 0;
    QString description; // decoded
    qint64 bkColorSpec = StoredColor::kStripBack;
};

// A rule as the editor loads it.
struct StoredRule
{
    qint64 key = 0;
    QString description; // decoded
    qint64 bkColorSpec = StoredColor::kStripBack;
    int incExec = 0;
    int comboList = -1;
    QDate anchor; // invalid when the stored text is no date
};

// What the editor saves for a rule; the stored day fields follow from the
// repeater choice and the anchor date.
struct RuleInput
{
    QString description;
    QDate anchor;
    int repeaterIndex = -1;
    int incExec = 0; // 0 Include, 1 Exclude
    qint64 bkColorSpec = StoredColor::kStripBack;
};

// The statements of the scheme editor: the scheme list of the session's
// user (with the shared schemes), a scheme's rules, and every write, each
// one transaction. Nothing here shows anything; a failed statement leaves
// its reason in lastError().
class CalendarSchemes
{
public:
    enum class Outcome { Saved, Refused, Failed };

    explicit CalendarSchemes(Session &session);

    // In priority order; "For My Eyes Only" schemes only while shown.
    bool loadSchemes(QList<SchemeItem> *schemes);
    // In rule order.
    bool loadRules(qint64 schemeKey, QList<RuleItem> *rules);
    bool isFmeoScheme(qint64 schemeKey);
    std::optional<StoredRule> loadRule(qint64 entryKey);

    // Key 0 creates a scheme named `name` at priority `position`, not
    // applied, private exactly when private entries are shown now, and sets
    // *schemeKey to its key. Otherwise the non-empty ones of name, applied
    // ("Y"/"N") and fmeo ("Y"/"N") are written. An empty name for a new
    // scheme, or nothing to write, is refused.
    Outcome saveScheme(qint64 *schemeKey, int position, const QString &name, const QString &applied,
                       const QString &fmeo);

    // Entry key 0 adds a rule to the scheme and sets *entryKey to its key;
    // otherwise every field of that rule is rewritten (not its key or
    // scheme). Refused without a scheme (key 0) or a repeater choice.
    Outcome saveRule(qint64 schemeKey, qint64 *entryKey, const RuleInput &rule);

    // The scheme's rules stay in the diary; without their scheme they no
    // longer show.
    bool deleteScheme(qint64 schemeKey);
    bool deleteRule(qint64 entryKey);

    // Exchanges the priorities of two schemes.
    bool swapPriorities(qint64 firstKey, qint64 secondKey);

    QString lastError() const { return m_lastError; }

private:
    bool fail();

    Session &m_session;
    QString m_lastError;
};
