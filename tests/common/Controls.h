#pragma once

// Reaching a window's controls by their documented object names, and
// reading what a list shows.

#include <QListWidget>
#include <QObject>
#include <QString>
#include <QStringList>

// The named control; a missing one stops the test run with its name (rather
// than a crash on a null pointer a few lines later).
template<typename T>
T *control(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(window.objectName()));
    return found;
}

template<typename T>
T *control(const QObject *window, const QString &name)
{
    if (!window)
        qFatal("no window to find control %s in", qPrintable(name));
    return control<T>(*window, name);
}

// The lines' texts, top to bottom.
inline QStringList lineTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// One role's data of every line, as text, top to bottom.
inline QStringList lineData(const QListWidget *list, int role)
{
    QStringList values;
    for (int i = 0; i < list->count(); ++i)
        values.append(list->item(i)->data(role).toString());
    return values;
}
