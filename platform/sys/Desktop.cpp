/*
 * Hands files, links and programs over to the desktop without waiting for them to finish.
 */
#include "Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace sys {

bool openWithDesktop(const QString& fileOrUrl)
{
    // A bare "report.pdf" becomes a path under the current folder, not a web host, so a missing
    // one fails below.
    QUrl url = QUrl::fromUserInput(fileOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    return QDesktopServices::openUrl(url);
}

bool startFirstProgram(const QStringList& candidates)
{
    for (const QString& c : candidates) {
        const QString path = QStandardPaths::findExecutable(c);
        // A program found but failing to start passes the turn to the next candidate.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
    }
    return false;
}

} // namespace sys
