/*
 * Keeps three registry-backed stores in one array and finds them by index for the typed read and
 * write functions. A read gives the caller's default when the lookup finds no store; the writes
 * end in one template that turns an Exception into a False answer and a log message.
 * CreateSettingsStores has to run before a store can be found, and FreeSettingsStores empties the
 * array again. The file dialog function at the end uses none of this state.
 */
#include "Settings.h"

#include "platform/core/SysUtils.h"

#include <cstdio>
#include <memory>

String EditionKey = QStringLiteral("DO16_32_1_0_Ardol");
String ProductKey = QStringLiteral("DO16_32_1_0");

namespace {
std::unique_ptr<TRegIniFile> Stores[3];

// As a function-local static the log is constructed on first use, so it can be reached during the
// static initialisation of other units.
TSettingsLog& Log() {
    static TSettingsLog L;
    return L;
}

void Report(const String& Message) {
    // An empty std::function tests as false; calling it would throw std::bad_function_call.
    if (Log())
        Log()(Message);
    else
        std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
}

String VeltorKey(const String& Key) { return QStringLiteral("Software\\Veltor\\") + Key; }

// The bound is tested before the array is touched, so index 3 gives nil; an index of 0 to 2 does
// so while its slot is empty.
TRegIniFile* Store(Byte Index) { return Index < 3 ? Stores[Index].get() : nullptr; }

// Runs a write on the store; a failure goes to the log.
template <class F> bool Write(const String& Section, const String& Ident, Byte Index, F Fn) {
    TRegIniFile* S = Store(Index);
    // Without a store nothing is attempted, and the answer is False with no log entry.
    if (!S) return false;
    try {
        Fn(*S);
        return true;
    } catch (const Exception& E) {
        // The error text goes in last, so percent signs inside it are not taken for placeholders.
        Report(QStringLiteral("Setting %1\\%2 of store %3 not saved: %4").arg(Section, Ident).arg(Index).arg(E.Message()));
        return false;
    }
}
}  // namespace

void CreateSettingsStores() {
    // The key names are read only during this call: changing EditionKey or ProductKey later has no
    // effect on the stores until they are created again.
    FreeSettingsStores();
    Stores[2] = std::make_unique<TRegIniFile>(VeltorKey(EditionKey));
    Stores[1] = std::make_unique<TRegIniFile>(VeltorKey(ProductKey));
    Stores[0] = std::make_unique<TRegIniFile>(VeltorKey(EditionKey));
    // The root changes only after construction, so the key has to be opened explicitly under the
    // new root.
    Stores[0]->SetRootKey(HKEY_LOCAL_MACHINE);
    if (!Stores[0]->OpenKey(VeltorKey(EditionKey), true)) {
        // Without the right to write the machine's settings they can still be read.
        if (!Stores[0]->OpenKeyReadOnly(VeltorKey(EditionKey)))
            Report(QStringLiteral("Machine settings %1 cannot be opened").arg(VeltorKey(EditionKey)));
    }
    // A store without an open key is reported but stays in its slot, so GetSettingsStore still
    // returns it.
    for (int I = 1; I <= 2; ++I)
        if (!Stores[I]->CurrentKey()) Report(QStringLiteral("Settings %1 cannot be opened").arg(Stores[I]->FileName()));
}

void FreeSettingsStores() {
    // The test allows a call while no stores exist, as on the first CreateSettingsStores.
    if (Stores[0]) Stores[0]->CloseKey();
    for (auto& S : Stores) S.reset();
}

// The array keeps ownership: the pointer is stale after the next CreateSettingsStores or
// FreeSettingsStores, and callers must not delete it.
TRegIniFile* GetSettingsStore(Byte Index) { return Store(Index); }

void SetSettingsLog(TSettingsLog L) { Log() = std::move(L); }

String ReadSettingString(const String& Section, const String& Ident, Byte Index, const String& Default) {
    TRegIniFile* S = Store(Index);
    return S ? S->ReadString(Section, Ident, Default) : Default;
}

double ReadSettingFloat(const String& Section, const String& Ident, Byte Index, double Default) {
    TRegIniFile* S = Store(Index);
    return S ? S->ReadFloat(Section, Ident, Default) : Default;
}

Integer ReadSettingInt(const String& Section, const String& Ident, Byte Index, Integer Default) {
    TRegIniFile* S = Store(Index);
    return S ? S->ReadInteger(Section, Ident, Default) : Default;
}

Int64 ReadSettingInt64(const String& Section, const String& Ident, Byte Index, Int64 Default) {
    TRegIniFile* S = Store(Index);
    if (!S || !S->ValueExists(Section, Ident)) return Default;
    String Text = S->ReadString(Section, Ident, String()).trimmed();
    bool Ok = false;
    if (Text.size() > 2 && Text[0] == QLatin1Char('0') && (Text[1] == QLatin1Char('x') || Text[1] == QLatin1Char('X'))) {
        // Parsed as unsigned so that a mask with the top bit set is accepted: "0xFFFFFFFFFFFFFFFF"
        // gives -1, where a signed parse would fail.
        const quint64 V = Text.mid(2).toULongLong(&Ok, 16);
        return Ok ? Int64(V) : Default;
    }
    if (Text.startsWith(QLatin1Char('$'))) {
        const quint64 V = Text.mid(1).toULongLong(&Ok, 16);
        return Ok ? Int64(V) : Default;
    }
    const qlonglong V = Text.toLongLong(&Ok, 10);
    return Ok ? Int64(V) : Default;
}

Word ReadSettingWord(const String& Section, const String& Ident, Byte Index, Word Default) {
    const Integer V = ReadSettingInt(Section, Ident, Index, Default);
    // 70000 gives Default, not the 4464 that a bare cast would leave.
    return V >= 0 && V <= 65535 ? Word(V) : Default;
}

Byte ReadSettingByte(const String& Section, const String& Ident, Byte Index, Byte Default) {
    const Integer V = ReadSettingInt(Section, Ident, Index, Default);
    // 300 gives Default, not 44.
    return V >= 0 && V <= 255 ? Byte(V) : Default;
}

bool ReadSettingBool(const String& Section, const String& Ident, Byte Index, bool Default) {
    TRegIniFile* S = Store(Index);
    return S ? S->ReadBool(Section, Ident, Default) : Default;
}

bool WriteSettingString(const String& Value, const String& Section, const String& Ident, Byte Index) {
    return Write(Section, Ident, Index, [&](TRegIniFile& S) { S.WriteString(Section, Ident, Value); });
}

bool WriteSettingFloat(const String& Section, const String& Ident, Byte Index, double Value) {
    return Write(Section, Ident, Index, [&](TRegIniFile& S) { S.WriteFloat(Section, Ident, Value); });
}

bool WriteSettingInt(Integer Value, const String& Section, const String& Ident, Byte Index) {
    return Write(Section, Ident, Index, [&](TRegIniFile& S) { S.WriteInteger(Section, Ident, Value); });
}

bool WriteSettingWord(Word Value, const String& Section, const String& Ident, Byte Index) {
    return WriteSettingInt(Value, Section, Ident, Index);
}

bool WriteSettingByte(Byte Value, const String& Section, const String& Ident, Byte Index) {
    return WriteSettingInt(Value, Section, Ident, Index);
}

bool WriteSettingBool(bool Value, const String& Section, const String& Ident, Byte Index) {
    return Write(Section, Ident, Index, [&](TRegIniFile& S) { S.WriteBool(Section, Ident, Value); });
}

bool WriteSettingInt64(Int64 Value, const String& Section, const String& Ident, Byte Index) {
    return WriteSettingString(QString::number(Value), Section, Ident, Index);
}

// Dialog must not be null, and the properties set here stay on it after the call.
bool ExecuteFileDialog(String& FileName, TOpenDialog* Dialog, Word HelpContext, const String& Filter,
                       const String& DefaultExt, const String& Title) {
    const bool IsFolder = FileName.endsWith(QLatin1Char('\\')) || FileName.endsWith(QLatin1Char('/'));
    Dialog->SetFileName(IsFolder ? FileName + QStringLiteral("*.*") : FileName);
    Dialog->SetHelpContext(HelpContext);
    Dialog->SetTitle(Title);
    Dialog->SetDefaultExt(DefaultExt);
    Dialog->SetFilter(Filter);
    Dialog->SetFileEditStyle(fsComboBox);
    Dialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofShowHelp, ofEnableSizing});
    Dialog->SetInitialDir(ExtractFilePath(FileName));
    // Cancelling returns before FileName and the history are touched.
    if (!Dialog->Execute()) return false;
    FileName = Dialog->FileName();
    TStrings* History = Dialog->HistoryList();
    // Counts down because Delete moves the later entries up; counting upwards would skip the entry
    // after each deleted one. Case is ignored, so the new spelling of a path replaces the old one.
    for (Integer I = History->Count() - 1; I >= 0; --I)
        if (History->Strings(I).compare(FileName, Qt::CaseInsensitive) == 0) History->Delete(I);
    History->Insert(0, FileName);
    return true;
}
