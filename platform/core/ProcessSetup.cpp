/*
 * Adjusts two parts of the C library: the time zone through the TZ variable, and the allocator
 * through glibc's mallopt.
 */
#include "ProcessSetup.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <ctime>
#ifdef __GLIBC__
#include <malloc.h>
#endif

void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ")) return;
    const QString zoneinfo = QStringLiteral("/usr/share/zoneinfo/");
    QString zone;
    const QFileInfo local(QStringLiteral("/etc/localtime"));
    if (local.isSymLink()) {
        const QString target = local.symLinkTarget();
        const qsizetype at = target.indexOf(QLatin1String("zoneinfo/"));
        // Skips the 9 characters of "zoneinfo/": /usr/share/zoneinfo/Asia/Shanghai gives
        // Asia/Shanghai.
        if (at >= 0) zone = target.mid(at + 9);
    }
    if (zone.isEmpty()) {
        QFile f(QStringLiteral("/etc/timezone"));
        if (f.open(QIODevice::ReadOnly)) zone = QString::fromUtf8(f.readLine()).trimmed();
    }
    QByteArray tz;
    // A name is used only if its zone file exists; otherwise the leading colon has the C library
    // read /etc/localtime itself.
    if (!zone.isEmpty() && !zone.contains(QLatin1String("..")) && QFileInfo::exists(zoneinfo + zone)) tz = zone.toUtf8();
    else if (local.exists()) tz = ":/etc/localtime";
    else return;   // no zone information: the C library's UTC stands
    qputenv("TZ", tz);
    tzset();
}

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // Setting either threshold also stops glibc from adjusting both by itself.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);   // the largest the allocator accepts
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
