/*
 * Hashes passwords with libsodium's crypto_pwhash_str at interactive cost and verifies them
 * against the stored string. Both functions give up, with an empty hash or false, when libsodium
 * fails to initialise.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace {
bool sodiumReady()
{
    // The static local runs sodium_init once, on first use.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}

QString HashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    // The output buffer is crypto_pwhash_STRBYTES long, which is the size libsodium writes the
    // hash string into.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &storedHash, const QString &password)
{
    if (!sodiumReady() || storedHash.isEmpty())
        return false;
    const QByteArray hash = storedHash.toLatin1();
    // A stored hash must leave room for the terminating NUL within crypto_pwhash_STRBYTES;
    // anything longer is rejected before libsodium reads it.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}
