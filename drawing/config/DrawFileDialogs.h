#pragma once
// The drawing editor's file dialogs: each runs the common dialog (through ExecuteFileDialog, so a test
// answers it with a TFileDialogTestSink and the windows layer with a real one) with its title, help
// context, filter and default extension. FileName goes in as the starting name and comes out as the
// chosen one; the answer says whether the user confirmed.
#include "platform/core/Types.h"

// A DXF or DWG drawing to open.
bool OpenDrawingFileDialog(String& FileName);
// A DXF or DWG file to save a drawing in.
bool SaveDXFDWGFileDialog(String& FileName);
// An EMF or WMF file to save a drawing in.
bool SaveEMFWMFFileDialog(String& FileName);
// A file of one drawing format, Ext its extension without the point ("dwg").
bool SaveDrawingFileDialog(String& FileName, const String& Ext);

// Their texts; the editor's start-up runs it.
void RegisterDrawFileDialogStrings();
