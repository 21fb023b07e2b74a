#pragma once

// Writes Folders and Templates rows for the template tree tests, every value
// bound. The starter tree of a new diary is "My Templates" (F1, shared),
// "Samples" (Q2, protected) and its templates T3..T6.

#include "Database.h"
#include "TextHelpers.h"

#include <QString>

struct TreeRow
{
    qint64 number;
    QString name;
    qint64 parent;
    QString prefix = QStringLiteral("F"); // "F", "T" or "Q"
    qint64 user = -1;
    QString fmeo = QStringLiteral("N");

    TreeRow &forUser(qint64 key) { user = key; return *this; }
    TreeRow &forMyEyesOnly() { fmeo = QStringLiteral("Y"); return *this; }
};

inline TreeRow treeFolder(qint64 number, const QString &name, qint64 parent)
{
    return TreeRow{number, name, parent};
}

inline TreeRow treeTemplate(qint64 number, const QString &name, qint64 parent)
{
    return TreeRow{number, name, parent, QStringLiteral("T")};
}

// A template node also gets its template row, described by its name.
inline bool insertTreeRow(Database &db, const TreeRow &row)
{
    const bool isTemplate = row.prefix == QLatin1String("T");
    const QString open = isTemplate ? QStringLiteral("Leaf") : QStringLiteral("FolderO");
    const QString close = isTemplate ? QStringLiteral("Leaf") : QStringLiteral("FolderC");
    if (!db.execute(QStringLiteral("INSERT INTO Folders (FolderPK,FolderName,FolderParent,KeyPrefix,UserPK,FMEO,"
                                   "OpenPic,ClosePic) VALUES (?,?,?,?,?,?,?,?)"),
                    {row.number, EscapeText(row.name), row.parent, row.prefix, row.user, row.fmeo, open, close}))
        return false;
    return !isTemplate
        || db.execute(QStringLiteral("INSERT INTO Templates (TempPK,UserPK,FolderPK,Description,EventIcon,FMEO) "
                                     "VALUES (?,?,?,?,22,'N')"),
                      {row.number, row.user, row.parent, EscapeText(row.name + QStringLiteral(" details"))});
}

inline QString storedFolderName(Database &db, qint64 number)
{
    return UnescapeText(
        db.selectValue(QStringLiteral("SELECT FolderName FROM Folders WHERE FolderPK = ?"), {number}).toString());
}

inline int folderRowCount(Database &db, qint64 number)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM Folders WHERE FolderPK = ?"), {number}).toInt();
}
