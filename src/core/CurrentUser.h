#pragma once

#include <QString>

// The logged-in user. Passwords are never kept here: they are checked
// against the stored hashes and forgotten.
struct CurrentUser
{
    qint64 key = 0;
    QString fullName;
    QString userName;
};
