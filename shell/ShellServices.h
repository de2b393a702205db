// The shell's own services that every run installs before the main window is shown: form
// styling and grid layouts, the print launchers, the document routines, the reporter of
// failed log writes.
#pragma once

void InstallShellServices();
