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

#include <functional>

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

// What a save did: the file saved, or not with the text telling the user why. A save that did not save
// leaves the target, its backup and its folder as they were, without a temporary file.
struct [[nodiscard]] TSaveResult {
    bool Saved = false;
    String Message;
    explicit operator bool() const { return Saved; }
    static TSaveResult Done() { return {true, {}}; }
    static TSaveResult Failed(const String& Why) { return {false, Why}; }
};

// Fills the temporary file Temp with the whole new content: true, or false with Why (what the user is
// told; empty gives message 10345). May raise; that is a failure with the exception's text.
using TSaveWriter = std::function<bool(const String& Temp, String& Why)>;

// The one way the product writes a file of the user's:
//   1. checks that the target can be replaced before touching anything: an existing read-only target,
//      a folder that is missing or read-only (the permission bits decide, also for root) fail with 10345;
//   2. has Write fill a temporary file beside the target (MakeTempFileName, Suffix added: writers that
//      choose the format by extension get it), and makes it durable;
//   3. with KeepBackup, the target's content takes its backup name (an older backup replaced) only once
//      the new file is in place, and the target exists at every moment;
//   4. puts the temporary file in place with one rename.
// The temporary file is removed on every failure.
TSaveResult SaveFileSafely(const String& FileName, const TSaveWriter& Write, bool KeepBackup = false,
                           const String& Suffix = String());
// Whether the target of a save can be replaced (step 1 above); Why receives message 10345 when not.
bool CanReplaceFile(const String& FileName, String* Why = nullptr);
// Shows a failed save's message as an error; answers whether it saved.
bool TellSaveResult(const TSaveResult& Result);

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
