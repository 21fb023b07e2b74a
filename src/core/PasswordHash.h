#pragma once

#include <QString>

// Passwords are kept only as Argon2id hashes (libsodium's string form, which
// carries its own salt and cost). Comparison is exact: letter case counts.
QString HashPassword(const QString &password);
bool VerifyPassword(const QString &storedHash, const QString &password);
