// Reads one entry of a zip file (stored or deflated), enough to look into a written .xlsx.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <zlib.h>

namespace ziptest {

// Puts the lowest byte first whatever the host's byte order: "PK\x01\x02" reads as 0x02014b50. The
// caller keeps all four bytes inside b.
inline quint32 u32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline quint16 u16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// The entry's bytes; empty when the file or the entry cannot be read.
inline QByteArray readEntry(const QString& zipPath, const QString& entryName)
{
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray z = f.readAll();
    // The end record follows the entries and the directory, so the search runs from the back; its
    // fixed part takes 22 bytes.
    const qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > z.size()) return {};
    const int count = u16(z, eocd + 10);
    qsizetype at = u32(z, eocd + 16);
    for (int i = 0; i < count && at + 46 <= z.size(); ++i) {
        if (u32(z, at) != 0x02014b50) return {};
        const int method = u16(z, at + 10);
        const quint32 packed = u32(z, at + 20), size = u32(z, at + 24);
        const int nameLen = u16(z, at + 28), extraLen = u16(z, at + 30), commentLen = u16(z, at + 32);
        const qsizetype local = u32(z, at + 42);
        const QString name = QString::fromUtf8(z.mid(at + 46, nameLen));
        // Steps to the next directory header before the name test, so that continue lands on it.
        at += 46 + nameLen + extraLen + commentLen;
        if (name != entryName) continue;
        // The local header has its own name and extra lengths, which may differ from the
        // directory's: a name of 8 and no extra put the data at local + 38.
        const qsizetype data = local + 30 + u16(z, local + 26) + u16(z, local + 28);
        const QByteArray raw = z.mid(data, packed);
        if (method == 0) return raw;
        QByteArray out(qsizetype(size), '\0');
        z_stream s{};
        // Negative window bits select raw deflate, as zip data carries no zlib header.
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return {};
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        s.avail_in = uInt(raw.size());
        s.next_out = reinterpret_cast<Bytef*>(out.data());
        s.avail_out = uInt(out.size());
        // One call suffices because out has the full size given by the directory; any result but
        // the stream's end yields empty.
        const int rc = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        return rc == Z_STREAM_END ? out : QByteArray();
    }
    return {};
}

} // namespace ziptest
