// Qt's own dialogs and widgets (the print dialog and its preview, the file dialog, the
// context menus of edit boxes) speak the program's language: Qt's Simplified Chinese
// translations (Debian package qt6-translations-l10n) are loaded at start-up.
#pragma once

// Installs the translations into the application; true when they were found. Call once,
// after the application object exists.
bool LoadQtTranslations();
