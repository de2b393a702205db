// The desktop's services the forms need: opening a file or link, starting a program.
#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// Opens a file or URL with the desktop's opener; false when nothing could open it.
bool openWithDesktop(const QString& fileOrUrl);
// Starts the first of the given programs found on PATH; false when none is there.
bool startFirstProgram(const QStringList& candidates);

} // namespace sys
