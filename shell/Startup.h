// The program body: the start-up sequence from the application object to the main window.
#pragma once

class QApplication;

// Titles the application, creates the data module, runs the login and, on success, shows
// the main window and runs the message loop. Returns the process exit code.
int RunProgram(QApplication& app);

// Areas register their forms and launchers here before the main window is shown.
using AreaRegistration = void (*)();
void AddAreaRegistration(AreaRegistration fn);
void RegisterAllAreas();
