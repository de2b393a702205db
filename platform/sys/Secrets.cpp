#include "Secrets.h"

#include "SysInfo.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool siteKeyUsable(const QString& path) { return !readKey(path).isEmpty(); }

namespace {

// Writes all of data to fd; false on any failure.
bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Moves tmp to target unless target exists (then tmp stays and false is returned).
bool moveIntoPlace(const QByteArray& tmp, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // a file system without the no-replace rename: a hard link refuses an existing name too
    if (::link(tmp.constData(), target.constData()) != 0) return false;
    ::unlink(tmp.constData());
    return true;
}

} // namespace

bool ensureSiteKey(const QString& path)
{
    const QString p = path.isEmpty() ? siteKeyPath() : path;
    // An existing key is kept as it is: secrets written under it must stay readable. A key
    // file that holds no key (empty, cut short, overwritten) is refused, never replaced.
    if (QFileInfo::exists(p)) return siteKeyUsable(p);
    if (!initSodium()) return false;
    // The key is written to a temporary file that only the owner can read (mkstemp creates
    // it with mode 0600) and then moved into place, so the key file never exists readable
    // by others or half written. Two installers at once: the first key stays.
    const QByteArray target = QFile::encodeName(QFileInfo(p).absoluteFilePath());
    QByteArray tmp = target + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    QByteArray text = QByteArray(reinterpret_cast<const char*>(key), sizeof key).toHex() + '\n';
    sodium_memzero(key, sizeof key);
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    sodium_memzero(text.data(), size_t(text.size()));
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.constData());
        return false;
    }
    if (!moveIntoPlace(tmp, target)) {
        ::unlink(tmp.constData());
        return QFileInfo::exists(p) && siteKeyUsable(p);
    }
    return true;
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
