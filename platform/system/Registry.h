#pragma once
// The registry stand-in: a typed key/value store with the roots of the Windows registry, and the class
// library's TRegistry and TRegIniFile over it.
//
// Each root lives in one file, <RegistryFolder()>/<root name>.reg (by default below $XDG_CONFIG_HOME), in
// a text layout modelled on a registry export:
//
//     Windows Registry Editor Version 5.00
//
//     [HKEY_CURRENT_USER\Software\Veltor\DO16_32_1_0\ControlSize\F_Cat]
//     "Left"="120"
//     "Flags"=dword:0000002a
//     "Glyph"=hex:42,4d,00
//     "Path"=expand:"%HOME%\\x"
//     @="the key's unnamed value"
//
// Every key is listed (also keys without values), parents before children. In quoted names and strings
// \\ \" \n \r \t and \uXXXX are escapes. The file is UTF-8. A change is written at once, to a temporary
// file that then replaces the old one, so a crash never leaves a half-written file. Another process's
// change to a file is picked up at the next access. Names of keys and values compare without regard to
// case and keep the case they were created with; sub-keys enumerate sorted, values in creation order.
#include "platform/core/Object.h"

#include <QByteArray>
#include <QStringList>

using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Raw value types, at the registry's numbers.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// Access masks; only the write right is honoured.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

DECLARE_EXCEPTION(ERegistryException, Exception)

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int32_t DataSize = 0;
};

struct TRegKeyInfo {
    int32_t NumSubKeys = 0;
    int32_t MaxSubKeyLen = 0;
    int32_t NumValues = 0;
    int32_t MaxValueLen = 0;
    int32_t MaxDataLen = 0;
};

// The store behind all TRegistry objects of the process.
// The folder of the root files; by default <generic config location>/ArdDO16_32Server/registry.
String RegistryFolder();
// Points the store at another folder (empty: the default again) and forgets what it had read.
void SetRegistryFolder(const String& Folder);
String RegistryFileName(HKEY Root);
// Forgets the in-memory copies: the next access reads the files again (a restart of the store).
void RegistryReload();
// A root without write rights (as HKEY_LOCAL_MACHINE is for an ordinary user): every change fails.
void SetRegistryRootReadOnly(HKEY Root, bool ReadOnly);
// Name of a predefined root ("HKEY_CURRENT_USER"); empty for any other value.
String RegistryRootName(HKEY Root);

// Changes made while a batch lives are kept in memory and written to the root files once, when the
// outermost batch ends (or at Commit), instead of once per change. A failed write at the end leaves the
// file as it was and the store reading it again.
class TRegistryBatch {
public:
    TRegistryBatch();
    ~TRegistryBatch();
    TRegistryBatch(const TRegistryBatch&) = delete;
    TRegistryBatch& operator=(const TRegistryBatch&) = delete;
    // Writes what changed so far; false when a file could not be written.
    bool Commit();
};

class TRegistry : public TObject {
    DECLARE_CLASS(TRegistry, TObject)
public:
    TRegistry();
    explicit TRegistry(uint32_t AAccess);
    ~TRegistry() override;

    HKEY RootKey() const { return FRootKey; }
    // Closes the current key first.
    void SetRootKey(HKEY Value);
    // Non-zero while a key is open.
    HKEY CurrentKey() const { return FCurrentKey; }
    // Path of the open key below the root, without a leading "\".
    String CurrentPath() const { return FCurrentPath; }
    uint32_t Access() const { return FAccess; }
    void SetAccess(uint32_t Value) { FAccess = Value; }
    bool LazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool Value) { FLazyWrite = Value; }

    // A Key starting with "\" is a path from the root, any other is relative to the open key (or the
    // root when none is open). Empty parts of a path ("a\\b", a trailing "\") are ignored.
    // Keys go at most 512 levels below the root: deeper ones are not created (nor moved there), and a
    // deeper section of a store file is skipped with a warning.
    bool OpenKey(const String& Key, bool CanCreate);
    bool OpenKeyReadOnly(const String& Key);
    void CloseKey();
    // Creates a key without opening it; true when it exists afterwards, ERegistryException otherwise.
    bool CreateKey(const String& Key);
    // Deletes the key with all its sub-keys; false when there was none or it cannot be deleted.
    bool DeleteKey(const String& Key);
    bool KeyExists(const String& Key);
    void MoveKey(const String& OldName, const String& NewName, bool Delete);

    // Values of the open key.
    bool DeleteValue(const String& Name);
    bool ValueExists(const String& Name);
    bool GetDataInfo(const String& Name, TRegDataInfo& Value);
    // Size in bytes (a string counts its characters and the terminating NUL); -1 when missing.
    int32_t GetDataSize(const String& Name);
    TRegDataType GetDataType(const String& Name);
    bool GetKeyInfo(TRegKeyInfo& Value);
    void GetKeyNames(QStringList& Strings);
    void GetValueNames(QStringList& Strings);
    bool HasSubKeys();
    void RenameValue(const String& OldName, const String& NewName);

    // A missing value reads as "" and as 0 bytes; ReadInteger, ReadBool, ReadFloat and ReadDateTime raise
    // ERegistryException for a missing value; any read raises for a value of another type.
    String ReadString(const String& Name);
    int32_t ReadInteger(const String& Name);
    bool ReadBool(const String& Name);
    double ReadFloat(const String& Name);
    TDateTime ReadDateTime(const String& Name);
    int32_t ReadBinaryData(const String& Name, void* Buffer, int32_t BufSize);
    QByteArray ReadBinaryData(const String& Name);

    // A write that cannot be done (no key open, no write right, the file cannot be written) raises
    // ERegistryException and leaves the store as it was.
    void WriteString(const String& Name, const String& Value);
    void WriteExpandString(const String& Name, const String& Value);
    void WriteInteger(const String& Name, int32_t Value);
    void WriteBool(const String& Name, bool Value);
    void WriteFloat(const String& Name, double Value);
    void WriteDateTime(const String& Name, TDateTime Value);
    void WriteBinaryData(const String& Name, const void* Buffer, int32_t BufSize);
    void WriteBinaryData(const String& Name, const QByteArray& Data);

protected:
    // Runs Fn with the current key switched to the key Key (relative as for OpenKey) and switches back.
    // Answers false, without running Fn, when that key does not exist (and cannot be created).
    template <class F> bool WithKey(const String& Key, bool CanCreate, F Fn);

private:
    // Key (relative to the open key unless it starts with "\\") as the path of names from the root,
    // joined with "\\" (no empty parts), as FCurrentPath keeps it; false without a root.
    bool ResolvePath(const String& Key, String& Path) const;
    // The same path as its names.
    bool ResolvePath(const String& Key, QStringList& Path) const;
    void PutData(const String& Name, uint32_t Type, const String& Text, int32_t Int, const QByteArray& Bytes);

    HKEY FRootKey = HKEY_CURRENT_USER;
    HKEY FCurrentKey = 0;
    String FCurrentPath;
    bool FWritable = false;
    uint32_t FAccess = KEY_ALL_ACCESS;
    bool FLazyWrite = true;
};

// The registry as an ini file: Section is a key path below the key opened at creation, Ident a value
// name in it. Integers and Booleans are written as text; an integer reads back from text or a number,
// and so does a text (a number as its decimal text). A value that cannot be read so gives Default.
class TRegIniFile : public TRegistry {
    DECLARE_CLASS(TRegIniFile, TRegistry)
public:
    // Opens (creating it when missing) the key FileName below HKEY_CURRENT_USER.
    explicit TRegIniFile(const String& FileName);
    TRegIniFile(const String& FileName, uint32_t AAccess);

    const String& FileName() const { return FFileName; }

    String ReadString(const String& Section, const String& Ident, const String& Default);
    int32_t ReadInteger(const String& Section, const String& Ident, int32_t Default);
    bool ReadBool(const String& Section, const String& Ident, bool Default);
    // Text with "." or ",", a number or an 8-byte binary value; Default when missing or unreadable.
    double ReadFloat(const String& Section, const String& Ident, double Default);
    void WriteString(const String& Section, const String& Ident, const String& Value);
    void WriteInteger(const String& Section, const String& Ident, int32_t Value);
    void WriteBool(const String& Section, const String& Ident, bool Value);
    // Written as the shortest text that reads back the same number, with ".".
    void WriteFloat(const String& Section, const String& Ident, double Value);

    void ReadSection(const String& Section, QStringList& Strings);
    void ReadSections(QStringList& Strings);
    void ReadSectionValues(const String& Section, QStringList& Strings);
    bool SectionExists(const String& Section);
    bool ValueExists(const String& Section, const String& Ident);
    void EraseSection(const String& Section);
    void DeleteKey(const String& Section, const String& Ident);

    using TRegistry::DeleteKey;
    using TRegistry::ReadBool;
    using TRegistry::ReadFloat;
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::ValueExists;
    using TRegistry::WriteBool;
    using TRegistry::WriteFloat;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;

private:
    String FFileName;
};
