// Operating-system services the forms need: the workstation folder, the computer name,
// opening a file or link with the desktop, starting a program.
#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The folder of SYS.INI, FieldData.ini, the error logs and Report/: BRIXEL_HOME when set,
// else the program's folder when it is writable, else ~/.local/share/brixel (created).
QString workstationFolder();
// Overrides the folder for this process (tests).
void setWorkstationFolder(const QString& folder);
QString workstationFile(const QString& name);

// The workstation's computer name (up to 255 characters), "Windows" when it cannot be read.
QString computerName();
// The computer name reduced to ASCII letters, digits, '-', '_' and '.'.
QString asciiComputerName();

// Opens a file or URL with the desktop's opener; false when nothing could open it.
bool openWithDesktop(const QString& fileOrUrl);
// Starts the first of the given programs found on PATH; false when none is there.
bool startFirstProgram(const QStringList& candidates);

} // namespace sys
