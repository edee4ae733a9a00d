#pragma once
// Process paths of the server and the host mode, set at start-up and changed only by LoadCatDoc.
#include "platform/core/Types.h"

#include <QByteArray>

// The executable's folder, without a trailing separator.
extern String ExeDir;
// The catalogue folder, ending in a separator: ExeDir + "/Rozavez/" (or the --catalogs folder, or the
// machine setting "CatDir") until the first LoadCatDoc gives the host's.
extern String CatDir;
// CatDir + "Documentation/"; empty until the first LoadCatDoc.
extern String DocDir;
// The shared documentation folder below the common-files folder; empty until the first LoadCatDoc.
extern String FamilyDocDir;
// Set by every LoadCatDoc: the document viewer keeps its window on top while it is set.
extern bool HostMode;

// The folder of the executable named by Exe (its full path), without a trailing separator; a root keeps it.
String ExeFolder(const String& Exe);
// A folder as the host names it (Windows separators, perhaps without a final one) as a local folder
// ending in "/".
String HostFolderToLocal(const String& Folder);
// A file name as the host names it, with Windows separators made local.
String HostFileToLocal(const String& FileName);
// The common-files folder: the machine value "CommonFilesDir" of
// "SOFTWARE\Microsoft\Windows\CurrentVersion" (empty when missing).
String CommonFilesDir();
