#pragma once

#include <QString>
#include <optional>

class QMimeData;

// What a template dragged from the tree carries to a day list: its key.
namespace TemplateDrag {

QString mimeType();
// The caller owns the result (a drag takes it over).
QMimeData *mimeData(qint64 templateKey);
// The template key of a drag, if it carries one.
std::optional<qint64> templateKey(const QMimeData *data);

} // namespace TemplateDrag
