/*
 * Packs a template key into drag data as decimal text under a private MIME type and reads it back.
 * Data without that format, text that does not parse, and keys not above zero give no key.
 */
#include "TemplateDrag.h"

#include <QMimeData>

QString TemplateDrag::mimeType()
{
    return QStringLiteral("application/x-chronoleaf-template");
}

QMimeData *TemplateDrag::mimeData(qint64 templateKey)
{
    auto *data = new QMimeData;
    data->setData(mimeType(), QByteArray::number(templateKey));
    return data;
}

std::optional<qint64> TemplateDrag::templateKey(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType()))
        return std::nullopt;
    bool ok = false;
    const qint64 key = data->data(mimeType()).trimmed().toLongLong(&ok);
    if (!ok || key <= 0)
        return std::nullopt;
    return key;
}
