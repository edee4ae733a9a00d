#pragma once
// File and system helpers. Files of the system are never overwritten in place:
//
//   if (CheckReadOnlyFile(Target)) return;      // the user has seen message 10345
//   MakeTempFileName(Target, Temp);             // a free sibling name with the extension ".TMP"
//   ... write the whole new content to Temp and close it ...
//   ReplaceFileWithTemp(Temp, Target);
//
// ReplaceFileWithTemp puts the new file in place with one atomic rename: at every moment the target holds
// either its old or its new content. All failures end in message 10345 or a False answer; none raises.
#include "platform/core/Types.h"

class TObjectStream;

// Attributes of a file, at the values of the class library.
constexpr Integer faReadOnly = 0x01;
constexpr Integer faHidden = 0x02;
constexpr Integer faSysFile = 0x04;
constexpr Integer faDirectory = 0x10;
constexpr Integer faArchive = 0x20;

// FileName with its extension replaced by Ext (added when it has none). While a file of that name exists,
// a counter 1, 2, 3, ... replaces the last characters of the name, whose length stays: for ".TMP" the
// names end in TM1 to TM9, then T10 to T99, then 100 and so on.
void MakeUniqueFileName(const String& FileName, const String& Ext, String& Result);
void MakeTempFileName(const String& FileName, String& Result);
// The backup name: the extension becomes "~" and its first three characters (".~" without extension).
String BackupFileName(const String& FileName);

// Attributes of the file (the first match when FileName holds wildcards); False and 0 when none. A file
// counts as read-only when its owner may not write it.
bool GetFileAttr(const String& FileName, Integer& Attr);
bool IsReadOnlyFile(const String& FileName);
// For a read-only file shows message 10345 and answers True (the caller stops saving).
bool CheckReadOnlyFile(const String& FileName);
// Puts TempName in the place of FileName. A read-only FileName: message 10345 and both files stay as they
// are. When the rename fails the target stays intact, message 10345 is shown and TempName is removed.
// True when the target holds the new content.
bool ReplaceFileWithTemp(const String& TempName, const String& FileName);
// Moves FileName to its backup name, replacing an older backup; True when moved.
bool RenameToBackup(const String& FileName);

// The shared program files folder: "CommonFilesDir" of HKEY_LOCAL_MACHINE
// "SOFTWARE\Microsoft\Windows\CurrentVersion" in the registry stand-in; empty when missing.
void GetCommonFilesDir(String& Dir);
// The platform family id (0 Win32s, 1 the 95 family, 2 the NT family): always 2 here.
Integer GetWindowsPlatform();

// The 16-bit record-list header of older object streams: Int16 Count, Int16 Limit, UInt16 Delta (lists of
// fixed-size records hold Count again as Limit and the record size as Delta).
Integer ReadCollHeader16(TObjectStream& Stream);
void WriteCollHeader16(TObjectStream& Stream, SmallInt Count, SmallInt ItemSize);
// Reads the header and moves past Count records of Delta bytes; answers Count.
Integer SkipCollection16(TObjectStream& Stream);
