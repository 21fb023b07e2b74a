/*
 * Collects the template keys for a search: the ticked templates first, then every template reached
 * by walking each ticked folder through the store. Unticked nodes are skipped, and each key is
 * kept once.
 */
#include "TemplateChoice.h"

#include "TemplateTreeStore.h"

std::optional<QList<qint64>> TemplateChoice::templateKeys(TemplateTreeStore &store) const
{
    QList<qint64> keys;
    QSet<qint64> taken;
    auto take = [&](qint64 key) {
        if (!taken.contains(key)) {
            taken.insert(key);
            keys.append(key);
        }
    };
    for (qint64 key : templates)
        take(key);

    // A ticked folder inside another ticked folder is walked only once.
    QSet<qint64> walked;
    // The visitor answers true only for a folder that is neither excluded nor already walked.
    // Templates are taken here and answered false.
    const auto visit = [&](const TemplateTreeNode &node) {
        if (excluded.contains(node.number))
            return false;
        if (node.kind() == TemplateNodeKind::Template) {
            take(node.number);
            return false;
        }
        if (walked.contains(node.number))
            return false;
        walked.insert(node.number);
        return true;
    };
    for (qint64 folder : folders) {
        if (walked.contains(folder))
            continue;
        walked.insert(folder);
        // A failed walk drops the keys gathered so far and gives nullopt.
        if (!store.walk(folder, visit))
            return std::nullopt;
    }
    return keys;
}
