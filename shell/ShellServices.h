// The shell's own services that every run installs before the main window is shown: form
// styling and grid layouts, the print launchers, the document routines, the reporter of
// failed log writes, the clock of the date boxes, the decimals of the money boxes and the
// settings forms.
#pragma once

void InstallShellServices();
