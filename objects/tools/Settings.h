#pragma once
// Settings stores: registry keys addressed by a small number, each used like an ini file (a Section is a
// key path below the store's key, an Ident a value name in it).
//
//   0  HKEY_LOCAL_MACHINE "Software\Veltor\" + EditionKey  machine-wide settings
//   1  HKEY_CURRENT_USER  "Software\Veltor\" + ProductKey  nearly all user settings, form placement
//   2  HKEY_CURRENT_USER  "Software\Veltor\" + EditionKey  the search dialogs and a few flags
//   3  no store
//
// A read from store 3, from a store that does not exist or before CreateSettingsStores gives the
// Default. Writes never raise: a write that fails (a store without write rights, a file that cannot be
// written) answers False and is reported to the settings log.
#include "platform/system/FileDialogs.h"
#include "platform/system/Registry.h"

#include <functional>

extern String EditionKey;  // "DO16_32_1_0_Ardol"
extern String ProductKey;  // "DO16_32_1_0"

// Creates stores 2, 1 and 0 (in that order; store 0 also creates its key below HKEY_CURRENT_USER) from
// the current keys, replacing any made before. A key that cannot be created or opened raises nothing: a
// machine store without write rights is opened for reading, and its writes fail.
void CreateSettingsStores();
void FreeSettingsStores();
// The store of index 0 to 2; nil for 3, for any other index and before CreateSettingsStores.
TRegIniFile* GetSettingsStore(Byte Index);

// Where failed writes are reported; the default log writes a warning to stderr. An empty log restores it.
using TSettingsLog = std::function<void(const String& Message)>;
void SetSettingsLog(TSettingsLog Log);

String ReadSettingString(const String& Section, const String& Ident, Byte Store, const String& Default);
double ReadSettingFloat(const String& Section, const String& Ident, Byte Store, double Default);
Integer ReadSettingInt(const String& Section, const String& Ident, Byte Store, Integer Default);
// The value read as text: hexadecimal after "0x"/"0X" (when longer than two characters) or "$", else
// decimal; Default when missing or not a number.
Int64 ReadSettingInt64(const String& Section, const String& Ident, Byte Store, Int64 Default);
// The integer value when it lies in 0..65535 (0..255), else Default.
Word ReadSettingWord(const String& Section, const String& Ident, Byte Store, Word Default);
Byte ReadSettingByte(const String& Section, const String& Ident, Byte Store, Byte Default);
bool ReadSettingBool(const String& Section, const String& Ident, Byte Store, bool Default);

bool WriteSettingString(const String& Value, const String& Section, const String& Ident, Byte Store);
// The value comes last here, as the callers of the object library write it.
bool WriteSettingFloat(const String& Section, const String& Ident, Byte Store, double Value);
bool WriteSettingInt(Integer Value, const String& Section, const String& Ident, Byte Store);
bool WriteSettingWord(Word Value, const String& Section, const String& Ident, Byte Store);
bool WriteSettingByte(Byte Value, const String& Section, const String& Ident, Byte Store);
bool WriteSettingBool(bool Value, const String& Section, const String& Ident, Byte Store);
// Int64 values (64-column masks) as decimal text, read back by ReadSettingInt64.
bool WriteSettingInt64(Int64 Value, const String& Section, const String& Ident, Byte Store);

// Runs an open or save dialog on FileName: the dialog starts in FileName's folder (with the pattern "*.*"
// when FileName ends with a path delimiter), with the history of the dialog in the file-name box, an
// overwrite prompt, no read-only box, a help button and sizing. When the user confirms, FileName becomes
// the chosen file, which moves to the front of the dialog's history, and the answer is True; otherwise
// FileName stays.
bool ExecuteFileDialog(String& FileName, TOpenDialog* Dialog, Word HelpContext, const String& Filter,
                       const String& DefaultExt, const String& Title);
