// The shell's own services that every run installs before the main window is shown: form
// styling and grid layouts, the print launchers, the document routines.
#pragma once

void InstallShellServices();
