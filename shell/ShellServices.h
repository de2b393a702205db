// The shell's own services that every run installs before the main window is shown: form
// styling and grid layouts, the print launchers, the administration and settings forms, the
// document routines, the reporter of failed log writes, the clock of the date boxes and the
// decimals of the money boxes.
#pragma once

void InstallShellServices();
