// Operating-system services: the workstation folder and the computer name. Opening a file
// with the desktop and starting a program are in sys/Desktop.h (they need the desktop).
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

} // namespace sys
