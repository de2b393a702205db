/*
 * Settles which folder the program keeps its files in and what the computer is called. The folder
 * is worked out and created on the first request, then kept in g_folder as an absolute path, so a
 * later change of BRIXEL_HOME has no effect on it.
 */
#include "SysInfo.h"

#include "core/Characters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace sys {

namespace {
QString g_folder;
}

// An empty folder clears the stored one, and the next workstationFolder() works it out afresh. Any
// other path is kept as given, neither created nor made absolute.
void setWorkstationFolder(const QString& folder) { g_folder = folder; }

QString workstationFolder()
{
    if (!g_folder.isEmpty()) return g_folder;
    const QString env = qEnvironmentVariable("BRIXEL_HOME");
    QString folder;
    if (!env.isEmpty()) {
        folder = env;
    } else {
        const QString app = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        const QFileInfo fi(app);
        if (!app.isEmpty() && fi.isDir() && fi.isWritable())
            folder = app;
        else
            folder = QDir::homePath() + QStringLiteral("/.local/share/brixel");
    }
    QDir().mkpath(folder);
    g_folder = QDir(folder).absolutePath();
    return g_folder;
}

QString workstationFile(const QString& name) { return workstationFolder() + QLatin1Char('/') + name; }

QString computerName()
{
    QString n = QSysInfo::machineHostName().trimmed();
    if (n.isEmpty()) return QStringLiteral("Windows");
    return firstCharacters(n, 255);
}

QString asciiComputerName()
{
    QString out;
    // isLetterOrNumber() also holds for letters beyond ASCII, so the test against 128 is what
    // keeps them out: "Büro-1" becomes "Bro-1". A name without a permitted character gives an
    // empty text.
    for (const QChar c : computerName())
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
            out += c;
    return out;
}

} // namespace sys
