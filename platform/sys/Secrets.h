// Passwords and stored secrets.
//
// Operator passwords are kept only as salted argon2id hashes; a login verifies against the
// hash. Secrets that must be read back (the database password in SYS.INI, the SMS account
// password) are encrypted with a site key: a random key file that the installer creates
// beside SYS.INI, readable only by the user who runs the program.
#pragma once

#include <QString>

namespace secrets {

// A self-describing argon2id hash ("$argon2id$…"); empty on failure.
QString hashPassword(const QString& password);
// True when password matches the stored hash. Anything that is not a hash never matches.
bool verifyPassword(const QString& password, const QString& storedHash);

// The site key file of the workstation folder.
QString siteKeyPath();
// Creates the key file when it does not exist: readable and writable only by its owner from
// the first moment. True when a usable key is there afterwards; false when it cannot be
// written, or when the existing file holds no key (empty or damaged; it is left alone).
bool ensureSiteKey(const QString& path = QString());
// True when the file holds a well-formed key.
bool siteKeyUsable(const QString& path = QString());

// Encrypts text under the site key: upper-case hexadecimal of nonce and cipher text.
// An empty text gives an empty result.
QString scramble(const QString& text, const QString& keyPath = QString());
// Decrypts what scramble made; empty when the key is missing or the text was tampered with.
QString unscramble(const QString& hex, const QString& keyPath = QString());

} // namespace secrets
