#pragma once
// The dialogs of Qt's own behind the common dialogs (open and save, font, colour, print, page set-up)
// speak Polish as the rest of the program does, whatever locale the process has: Qt's Polish
// translation (Debian's qt6-translations-l10n, installed by scripts/setup) is loaded with the first of
// them, and each takes Polish formats. Without the translation file the dialogs stay in English.
#include <QLocale>

class QDialog;
class QFileDialog;

// The program's locale for what Qt's dialogs format: Polish.
QLocale QtDialogLocale();

// Loads Qt's Polish translation once; true when it is installed.
bool LoadQtTranslation();

// Before a dialog is run: the translation, the Polish formats, and the keyboard focus on the dialog
// once it shows (our windows show without taking the focus, so a dialog of Qt's would not get it on a
// display without a window manager). Focus, when given, is the control that gets the keyboard then.
void PrepareQtDialog(QDialog& D, const char* FocusName = nullptr);

// A file dialog as the common dialog shows it: the filters' descriptions only (each already names its
// pattern), the dates and sizes of the list in Polish, the focus in the file-name field.
void PrepareFileDialog(QFileDialog& D);
