#include "Secrets.h"

#include "SysInfo.h"

#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace secrets {

namespace {

bool initSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray readKey(const QString& path)
{
    QFile f(path.isEmpty() ? siteKeyPath() : path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray key = QByteArray::fromHex(f.readAll().trimmed());
    if (key.size() != crypto_secretbox_KEYBYTES) return {};
    return key;
}

} // namespace

QString hashPassword(const QString& password)
{
    if (!initSodium()) return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    if (!initSodium()) return false;
    const QByteArray h = storedHash.trimmed().toLatin1();
    if (!h.startsWith("$argon2")) return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

QString siteKeyPath() { return sys::workstationFile(QStringLiteral("site.key")); }

bool ensureSiteKey(const QString& path)
{
    const QString p = path.isEmpty() ? siteKeyPath() : path;
    if (QFileInfo::exists(p)) return true;
    if (!initSodium()) return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(QByteArray(reinterpret_cast<const char*>(key), sizeof key).toHex());
    f.write("\n");
    sodium_memzero(key, sizeof key);
    return f.error() == QFile::NoError;
}

QString scramble(const QString& text, const QString& keyPath)
{
    if (text.isEmpty() || !initSodium()) return {};
    if (!ensureSiteKey(keyPath)) return {};
    const QByteArray key = readKey(keyPath);
    if (key.isEmpty()) return {};
    const QByteArray plain = text.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), 0);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1(out.toHex().toUpper());
}

QString unscramble(const QString& hex, const QString& keyPath)
{
    if (hex.trimmed().isEmpty() || !initSodium()) return {};
    const QByteArray key = readKey(keyPath);
    if (key.isEmpty()) return {};
    const QByteArray data = QByteArray::fromHex(hex.trimmed().toLatin1());
    if (data.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(data.constData());
    const int clen = int(data.size() - crypto_secretbox_NONCEBYTES);
    QByteArray plain(clen - int(crypto_secretbox_MACBYTES), 0);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(clen), nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return {};
    return QString::fromUtf8(plain);
}

} // namespace secrets
