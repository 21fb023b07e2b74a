#pragma once

#include <QList>
#include <QSet>
#include <optional>

class TemplateTreeStore;

// What the user ticked in the find window's folder tree, read from the
// nodes loaded so far: ticked templates, ticked folders, and the loaded
// nodes left unticked.
struct TemplateChoice
{
    QList<qint64> templates;
    QList<qint64> folders;
    QSet<qint64> excluded;

    bool isEmpty() const { return templates.isEmpty() && folders.isEmpty(); }

    // The templates meant: the ticked ones and every template below a
    // ticked folder, except below (or at) an unticked node, through the
    // tree's own loads (so private folders count only while private
    // entries are shown). Each key once, in the order found. nullopt on a
    // read error.
    std::optional<QList<qint64>> templateKeys(TemplateTreeStore &store) const;
};
