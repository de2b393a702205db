// The business areas of the program: each registers its forms and launchers with the shell
// before the main window is built. The program and the tests that look at the whole command
// table go through this one list.
#pragma once

void AddProgramAreas();
