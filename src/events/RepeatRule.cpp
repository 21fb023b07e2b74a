/*
 * Converts a RepeatRule to its criteria text and to its statement fragments, and decides whether
 * it falls on a date. Every column form goes through joinColumns, which walks columnNames() and
 * values() by the same index, so those two lists must keep the same order. ofOrdinal is not one of
 * the six columns: it appears only as an optional seventh criteria field and through
 * ordinalValue(). fromCriteriaText reads back exactly what criteriaText writes.
 */
#include "RepeatRule.h"

#include "DateHelpers.h"

#include <QStringList>

const std::array<QString, RepeatRule::kColumnCount> &RepeatRule::columnNames()
{
    // This is built once, on first use. Its order must match values() and the member order that
    // fromCriteriaText's aggregate initialisation relies on.
    static const std::array<QString, kColumnCount> names{
        QStringLiteral("REPEAT_Day"), QStringLiteral("OF_Day"),   QStringLiteral("OF_NameDay"),
        QStringLiteral("OF_Week"),    QStringLiteral("OF_Month"), QStringLiteral("OF_Year"),
    };
    return names;
}

std::array<qint64, RepeatRule::kColumnCount> RepeatRule::values() const
{
    return {repeatDay, ofDay, ofNameDay, ofWeek, ofMonth, ofYear};
}

namespace {

template<typename Part>
QString joinColumns(const RepeatRule &rule, const QString &separator, Part part)
{
    const auto values = rule.values();
    QStringList parts;
    for (int i = 0; i < RepeatRule::kColumnCount; ++i)
        parts.append(part(RepeatRule::columnNames()[i], values[i]));
    return parts.join(separator);
}

} // namespace

QString RepeatRule::criteriaText() const
{
    QString text = joinColumns(*this, QStringLiteral(" "), [](const QString &name, qint64 value) {
        return name + QLatin1Char('[') + QString::number(value) + QLatin1Char(']');
    });
    // Leaving the field out when it is 0 keeps the text of every other kind at six fields.
    if (ofOrdinal != 0)
        text += QStringLiteral(" OF_Ordinal[%1]").arg(ofOrdinal);
    return text;
}

std::optional<RepeatRule> RepeatRule::fromCriteriaText(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(' '));
    // Six fields, or seven when the seventh is OF_Ordinal. Any other count, including an empty
    // text, gives nothing.
    if (fields.size() != kColumnCount && fields.size() != kColumnCount + 1)
        return std::nullopt;
    // The array starts at zero, so a six-field text leaves ofOrdinal at 0.
    std::array<qint64, kColumnCount + 1> numbers{};
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = i < kColumnCount ? columnNames()[i] : QStringLiteral("OF_Ordinal");
        const QString &field = fields[i];
        if (!field.startsWith(name + QLatin1Char('[')) || !field.endsWith(QLatin1Char(']')))
            return std::nullopt;
        bool ok = false;
        // This takes the text between the brackets: for "OF_Day[15]" (10 chars, name 6), mid(7, 2)
        // gives "15". toLongLong also accepts a sign, so "OF_Ordinal[-1]" reads as -1.
        numbers[i] = field.mid(name.size() + 1, field.size() - name.size() - 2).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    RepeatRule rule{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6]};
    return rule;
}

QString RepeatRule::ruleColumnNames()
{
    // The static forms use a default rule only for its names; the values are ignored.
    return joinColumns(RepeatRule(), QStringLiteral(","), [](const QString &name, qint64) { return name; });
}

QString RepeatRule::ruleColumnValues() const
{
    return joinColumns(*this, QStringLiteral(","), [](const QString &, qint64 value) { return QString::number(value); });
}

QString RepeatRule::ruleAssignments() const
{
    return joinColumns(*this, QStringLiteral(","), [](const QString &name, qint64 value) {
        return name + QLatin1Char('=') + QString::number(value);
    });
}

QString RepeatRule::ruleAssignmentPlaceholders()
{
    return joinColumns(RepeatRule(), QStringLiteral(","),
                       [](const QString &name, qint64) { return name + QStringLiteral("=?"); });
}

QVariant RepeatRule::ordinalValue() const
{
    // 0 maps to a Null QVariant, never to a stored 0.
    return ofOrdinal != 0 ? QVariant(ofOrdinal) : QVariant();
}

QVariantList RepeatRule::boundValues() const
{
    QVariantList list;
    // Same six values, same order as ruleAssignmentPlaceholders(). ofOrdinal is not included.
    for (qint64 value : values())
        list.append(value);
    return list;
}

bool RepeatRule::matches(const QDate &eventDate, const QDate &target) const
{
    if (!eventDate.isValid() || !target.isValid())
        return false;
    // An interval rule ignores every other field. daysTo is negative for earlier targets, and a
    // negative multiple still leaves remainder 0: with an event on 1 Jan and repeatDay 7, 25 Dec
    // before it gives -7 % 7 == 0.
    if (repeatDay > 0)
        return eventDate.daysTo(target) % repeatDay == 0;

    // When these have no value they count as 0, which agrees only with a field that is itself 0.
    const auto weekday = WeekdayOfDate(target.day(), target.month(), target.year());
    const auto week = WeekOfMonth(target.day(), target.month(), target.year());
    auto agrees = [](qint64 wanted, qint64 actual) { return wanted == 0 || wanted == actual; };
    if (ofOrdinal != 0) {
        // Ordinal rules compare the weekday exactly and ignore OF_Day and OF_Week.
        return IsOrdinalWeekday(ofOrdinal, target.day(), target.month(), target.year())
            && ofNameDay == weekday.value_or(0) && agrees(ofMonth, target.month()) && agrees(ofYear, target.year());
    }
    const bool any = ofDay == 0 && ofNameDay == 0 && ofWeek == 0 && ofMonth == 0 && ofYear == 0;
    // A rule with every field "any" would fall on every day; it only comes
    // from a hand-made row, and means the event's own date.
    if (any)
        return target == eventDate;
    // For example, ofDay 15 with ofMonth 3 falls on every 15 March of any year.
    return agrees(ofDay, target.day()) && agrees(ofNameDay, weekday.value_or(0)) && agrees(ofWeek, week.value_or(0))
        && agrees(ofMonth, target.month()) && agrees(ofYear, target.year());
}
