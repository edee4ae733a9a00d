// Layout storage: the user's arrangement of a manager's bars in a registry key or in INI sections.
//
// A stored layout is outside data: values may be missing, of another type or out of range, and names
// may no longer match. Loading therefore never raises. A bar whose values stop early keeps what was
// applied and is shown; an enumeration out of range is skipped like a missing value; counts are only
// walked as far as stored keys or sections exist, so a damaged count cannot spin the loop.
#include "BarDocks.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "Bars.h"

#include "platform/core/MemoryStream.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/IniFiles.h"
#include "platform/system/Registry.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Brings the path to one form: a leading backslash is added when absent and one trailing backslash
// is cut, so "Software\App\" becomes "\Software\App". Sub-keys are made by appending "\Bar0" and
// the like, which a trailing backslash would turn into a doubled separator. The size test keeps a
// lone "\" from being cut to nothing.
String RegistryKey(const String& Path) {
    String K = Path;
    if (!K.startsWith(QLatin1Char('\\'))) K.prepend(QLatin1Char('\\'));
    if (K.size() > 1 && K.endsWith(QLatin1Char('\\'))) K.chop(1);
    return K;
}

// The closing dot is part of the match that WriteIniLayout uses when it erases old sections:
// "MainForm.Bars1." does not match "MainForm.Bars10.Main", so two managers can share one file.
// Without an owner form the prefix starts with the dot.
String IniPrefix(TBarManager* M) {
    const String Form = M->OwnerForm() ? M->OwnerForm()->Name() : String();
    return Form + QLatin1Char('.') + M->Name() + QLatin1Char('.');
}

String Num(int I) { return QString::number(I); }

// Tests the raw integer before it is cast to the enumeration. The test relies on dsNone and
// dsBottom being the lowest and highest values, so a style added outside that span would be
// skipped on loading. The two checks further down work the same way.
bool ValidStyle(int V) { return V >= dsNone && V <= dsBottom; }

// Shows or hides a bar just read from a store with the bars marked as loading, so that it is placed
// as stored rather than arranged anew; the mark is put back even when showing fails.
void ShowLoadedBar(TBarManager* M, TBar* B, bool Visible) {
    TBars* Bars = M->Bars();
    // The old mark is kept rather than assumed to be false, because a layout can be loaded while
    // the bars are already marked as loading.
    const bool WasLoading = Bars->Loading();
    Bars->SetLoading(true);
    try {
        B->SetVisible(Visible);
    } catch (...) {
        // Restored before rethrowing, so the callers' fallback SetVisible(true) runs under the
        // mark that was in force before this call.
        Bars->SetLoading(WasLoading);
        throw;
    }
    Bars->SetLoading(WasLoading);
}
bool ValidPaintStyle(int V) { return V >= psStandard && V <= psCaptionGlyph; }
bool ValidAnimation(int V) { return V >= maNone && V <= maSlide; }

// The indices present among names of the form Prefix + decimal number (no leading zeros), below Count.
std::set<int> StoredIndices(const QStringList& Names, const String& Prefix, int Count) {
    // A set gives ascending numeric order whatever order the store lists its names in, so 10 comes
    // after 9 and not after 1. The loaders add bars and links in this order. It also merges names
    // that differ in case alone.
    std::set<int> Result;
    for (const String& N : Names) {
        if (!N.startsWith(Prefix, Qt::CaseInsensitive)) continue;
        const String Tail = N.mid(Prefix.size());
        bool Ok = false;
        const int I = Tail.toInt(&Ok);
        // Converting the number back to text rejects other spellings of it: "Bar07" parses as 7,
        // but "7" differs from "07". The section "Bar3.ItemLink0" fails already in toInt, so the
        // links of a bar are not taken for bars. With a stored count of a million and three
        // matching names, the result holds at most three indices.
        if (Ok && I >= 0 && I < Count && Num(I) == Tail) Result.insert(I);
    }
    return Result;
}

// Asked on saving and again on loading, each time with the current style. Use counts saved under
// another style are therefore left unread when the manager is now bmsStandard.
bool RecentItemsStored(TBarManager* M, TBarItemLinks* Links) {
    return M->Style() != bmsStandard && Links->UseRecentItems();
}

// Separates the links of a bar from those of a sub-item: the Visible value of a link is stored and
// read for bars alone.
bool IsBarLinks(TBarItemLinks* Links) { return dynamic_cast<TBar*>(Links->OwnerObject()) != nullptr; }

// An empty name gives nullptr, which is what a bar saved without a dock leads to, since the savers
// then write no dock name.
TBarDockControl* FindDock(TBarManager* M, const String& Name) {
    if (Name.isEmpty() || !M->OwnerForm()) return nullptr;
    auto* D = dynamic_cast<TBarDockControl*>(M->OwnerForm()->FindComponent(Name));
    // A component of that name counts only when it is a dock of this same manager; a dock
    // belonging to another manager on the form is refused.
    return D && D->BarManager() == M ? D : nullptr;
}

// The name becomes part of the key or section "SubItem_<name>", so a sub-item without a name has
// nowhere to be stored and is left out of both saving and loading.
std::vector<TCustomBarSubItem*> NamedSubItems(TBarManager* M) {
    std::vector<TCustomBarSubItem*> Result;
    for (int I = 0; I < M->ItemCount(); ++I)
        if (auto* S = dynamic_cast<TCustomBarSubItem*>(M->GetItem(I)); S && !S->Name().isEmpty()) Result.push_back(S);
    return Result;
}

// Takes the bar's LockUpdate for the duration and hands it back.
class TBarLock {
public:
    // FSaved is read in the initializer list, before the body sets the lock, so a bar that was
    // already locked stays locked after this object is gone.
    explicit TBarLock(TBar* Bar) : FBar(Bar), FSaved(Bar->LockUpdate()) { Bar->SetLockUpdate(true); }
    ~TBarLock() { FBar->SetLockUpdate(FSaved); }

private:
    TBar* FBar;
    bool FSaved;
};

// The link found, with the item of the stored name; nullptr (and nothing left behind) when the name
// matches no item or the item cannot go into this collection.
TBarItemLink* AddLink(TBarManager* M, TBarItemLinks* Links, const String& ItemName) {
    // The item is looked up before a link is created, so an unknown name leaves the collection
    // untouched.
    TBarItem* Item = M->FindItemByName(ItemName);
    if (!Item) return nullptr;
    TBarItemLink* L = Links->Add();
    try {
        L->SetItem(Item);
    } catch (const Exception&) {
        // A refused item leaves an empty link in the collection, which would show up as an entry
        // without an item; it is deleted here. A link that did take its item is kept.
        if (L->Item() == nullptr) delete L;
        return nullptr;
    }
    return L->Item() ? L : nullptr;
}

// ---- Registry ----

class TLayoutRegistryWriter {
public:
    TLayoutRegistryWriter(TBarManager* M, const String& Key) : FM(M), FKey(Key) {}

    // Rewrites the layout from scratch: old sub-keys go first, then come the manager's settings,
    // one key for each bar and one for each named sub-item. The main key must be closed before the
    // others are opened, because everything goes through the single FReg.
    void Save() {
        if (!FReg.OpenKey(FKey, true)) return;
        QStringList Names;
        // The names are copied out while the key is open; the deletion below then works on the
        // copy with the key closed.
        FReg.GetKeyNames(Names);
        FReg.CloseKey();
        // Leftovers would be read back as current data. A link skipped by SaveLinks still counts
        // in ItemLinkCount, so its old ItemLink key would pass the loader's range check, and an
        // old DockControl value would survive on a bar that now floats. The main key's own values
        // are not deleted, just overwritten.
        for (const String& N : Names) FReg.DeleteKey(FKey + QLatin1Char('\\') + N);
        if (!FReg.OpenKey(FKey, true)) return;
        if (FM->Style() != bmsStandard) {
            FReg.WriteBool(QStringLiteral("MenusShowRecentItemsFirst"), FM->MenusShowRecentItemsFirst());
            FReg.WriteBool(QStringLiteral("ShowFullMenusAfterDelay"), FM->ShowFullMenusAfterDelay());
        }
        FReg.WriteBool(QStringLiteral("LargeIcons"), FM->LargeIcons());
        FReg.WriteInteger(QStringLiteral("MenuAnimations"), int(FM->MenuAnimations()));
        FReg.WriteBool(QStringLiteral("ShowHint"), FM->ShowHint());
        FReg.WriteBool(QStringLiteral("ShowShortCutInHint"), FM->ShowShortCutInHint());
        TBars* Bars = FM->Bars();
        // The reader takes the presence of this value as the sign that bars were stored at all;
        // without it, it leaves the existing bars alone.
        FReg.WriteInteger(QStringLiteral("BarCount"), Bars->Count());
        FReg.CloseKey();
        for (int I = 0; I < Bars->Count(); ++I) {
            TBar* B = Bars->Items(I);
            // The position in the collection is the bar's identity in the store: on loading, Bar2
            // is applied to the bar at index 2, whatever its caption.
            const String BarKey = FKey + QStringLiteral("\\Bar") + Num(I);
            // A skipped bar leaves a gap in the numbering, which the reader accepts because it
            // walks the keys found and not 0 to BarCount.
            if (!FReg.OpenKey(BarKey, true)) continue;
            FReg.WriteString(QStringLiteral("Caption"), B->Caption());
            if (B->DockedDockControl()) FReg.WriteString(QStringLiteral("DockedDockControl"), B->DockedDockControl()->Name());
            FReg.WriteInteger(QStringLiteral("DockedDockingStyle"), int(B->DockedDockingStyle()));
            FReg.WriteInteger(QStringLiteral("DockedLeft"), B->DockedLeft());
            FReg.WriteInteger(QStringLiteral("DockedTop"), B->DockedTop());
            FReg.WriteBool(QStringLiteral("OneOnRow"), B->OneOnRow());
            FReg.WriteInteger(QStringLiteral("Row"), B->Row());
            FReg.WriteInteger(QStringLiteral("FloatLeft"), B->FloatLeft());
            FReg.WriteInteger(QStringLiteral("FloatTop"), B->FloatTop());
            FReg.WriteInteger(QStringLiteral("FloatClientWidth"), B->FloatClientWidth());
            FReg.WriteInteger(QStringLiteral("FloatClientHeight"), B->FloatClientHeight());
            if (B->DockControl()) FReg.WriteString(QStringLiteral("DockControl"), B->DockControl()->Name());
            FReg.WriteInteger(QStringLiteral("DockingStyle"), int(B->DockingStyle()));
            FReg.WriteBool(QStringLiteral("Visible"), B->Visible());
            // Must stay the last step for the bar: SaveLinks closes BarKey after writing the
            // count, so a value written after this call would have no open key.
            SaveLinks(BarKey, B->ItemLinks());
        }
        for (TCustomBarSubItem* S : NamedSubItems(FM)) {
            const String SubKey = FKey + QStringLiteral("\\SubItem_") + S->Name();
            if (FReg.OpenKey(SubKey, true)) SaveLinks(SubKey, S->ItemLinks());
        }
    }

private:
    // Called with Key open.
    void SaveLinks(const String& Key, TBarItemLinks* Links) {
        FReg.WriteInteger(QStringLiteral("ItemLinkCount"), Links->Count());
        FReg.CloseKey();
        const bool Recent = RecentItemsStored(FM, Links);
        const bool OfBar = IsBarLinks(Links);
        // J also counts the links that are skipped. With three links of which the middle one has
        // no item name, the count is 3 and the keys are ItemLink0 and ItemLink2; the loader walks
        // these two and keeps their order.
        for (int J = 0; J < Links->Count(); ++J) {
            TBarItemLink* L = Links->Items(J);
            // A link is found again through the name of its item alone, so one without a name
            // could not be restored.
            if (!L->Item() || L->Item()->Name().isEmpty()) continue;
            if (!FReg.OpenKey(Key + QStringLiteral("\\ItemLink") + Num(J), true)) continue;
            FReg.WriteString(QStringLiteral("ItemName"), L->Item()->Name());
            FReg.WriteBool(QStringLiteral("BeginGroup"), L->BeginGroup());
            // The whole set of overrides is stored as one byte; the reader accepts exactly one
            // byte and takes any other size as no overrides.
            const char Defines = char(L->UserDefine().ToBits());
            FReg.WriteBinaryData(QStringLiteral("UserDefine"), &Defines, 1);
            // This value and the other overrides below are written under their bit in UserDefine,
            // and LoadLink reads them under the same bit. A new override needs the matching test
            // on both sides.
            if (L->UserDefine().Contains(udCaption)) FReg.WriteString(QStringLiteral("UserCaption"), L->UserCaption());
            if (L->UserDefine().Contains(udGlyph)) {
                TMemoryStream Stream;
                L->UserGlyph()->SaveToStream(&Stream);
                FReg.WriteBinaryData(QStringLiteral("UserGlyph"), Stream.Memory(), int32_t(Stream.Size()));
            }
            if (L->UserDefine().Contains(udPaintStyle))
                FReg.WriteInteger(QStringLiteral("UserPaintStyle"), int(L->UserPaintStyle()));
            if (L->UserDefine().Contains(udWidth)) FReg.WriteInteger(QStringLiteral("UserWidth"), L->UserWidth());
            if (OfBar) FReg.WriteBool(QStringLiteral("Visible"), L->Visible());
            if (Recent) {
                FReg.WriteInteger(QStringLiteral("UseCount"), L->UseCount());
                FReg.WriteInteger(QStringLiteral("RecentIndex"), L->RecentIndex());
            }
            FReg.CloseKey();
        }
    }

    TBarManager* FM;
    String FKey;
    // One registry object with one key open at a time: each method opens a key, finishes with it
    // and closes it before moving on to a sub-key.
    TRegistry FReg;
};

class TLayoutRegistryReader {
public:
    TLayoutRegistryReader(TBarManager* M, const String& Key) : FM(M), FKey(Key) {}

    void Load() {
        // Opened without creating it, so a missing layout ends the load here with everything as it
        // was.
        if (!FReg.OpenKey(FKey, false)) return;
        // Held until Load returns, so the UpdateDocks call in LoadLayoutFromRegistry comes after
        // its release.
        TBarUpdateLock Lock(FM);
        if (FM->Style() != bmsStandard) {
            ReadBool(QStringLiteral("MenusShowRecentItemsFirst"), [this](bool V) { FM->SetMenusShowRecentItemsFirst(V); });
            ReadBool(QStringLiteral("ShowFullMenusAfterDelay"), [this](bool V) { FM->SetShowFullMenusAfterDelay(V); });
        }
        ReadBool(QStringLiteral("LargeIcons"), [this](bool V) { FM->SetLargeIcons(V); });
        ReadInt(QStringLiteral("MenuAnimations"), [this](int V) {
            if (ValidAnimation(V)) FM->SetMenuAnimations(TBarMenuAnimations(V));
        });
        ReadBool(QStringLiteral("ShowHint"), [this](bool V) { FM->SetShowHint(V); });
        ReadBool(QStringLiteral("ShowShortCutInHint"), [this](bool V) { FM->SetShowShortCutInHint(V); });
        // -1 means that no count was stored, and the bars are then left as they are. A stored 0 is
        // different: it hides every bar and loads none. A negative stored count is treated as 0.
        int BarCount = -1;
        ReadInt(QStringLiteral("BarCount"), [&](int V) { BarCount = std::max(V, 0); });
        QStringList Names;
        FReg.GetKeyNames(Names);
        FReg.CloseKey();
        if (BarCount >= 0) {
            TBars* Bars = FM->Bars();
            // Hidden first, so a bar without a stored key ends up hidden; LoadBar shows the others
            // according to their stored state.
            for (int I = 0; I < Bars->Count(); ++I) Bars->Items(I)->SetVisible(false);
            for (int I : StoredIndices(Names, QStringLiteral("Bar"), BarCount)) {
                const String BarKey = FKey + QStringLiteral("\\Bar") + Num(I);
                if (!FReg.OpenKey(BarKey, false)) continue;
                // An index beyond the existing bars creates one new bar, without filling gaps.
                // With two bars and the keys Bar0, Bar1 and Bar4, the first two are reused and
                // Bar4 becomes a single added bar.
                LoadBar(I < Bars->Count() ? Bars->Items(I) : Bars->Add(), BarKey);
                FReg.CloseKey();
            }
        }
        for (TCustomBarSubItem* S : NamedSubItems(FM)) {
            const String SubKey = FKey + QStringLiteral("\\SubItem_") + S->Name();
            // A sub-item without a stored key keeps its present links, because LoadLinks, which
            // clears them first, is not called for it.
            if (FReg.OpenKey(SubKey, false)) LoadLinks(SubKey, S->ItemLinks());
        }
    }

private:
    // Apply runs when the value exists and can be read; otherwise the current setting stands. A
    // registry exception ends just this one value, while other exceptions travel up to
    // LoadLayoutFromRegistry.
    template <class F> void ReadBool(const String& Name, F Apply) {
        try {
            if (FReg.ValueExists(Name)) Apply(FReg.ReadBool(Name));
        } catch (const ERegistryException&) {
        }
    }
    template <class F> void ReadInt(const String& Name, F Apply) {
        try {
            if (FReg.ValueExists(Name)) Apply(FReg.ReadInteger(Name));
        } catch (const ERegistryException&) {
        }
    }

    void LoadBar(TBar* B, const String& BarKey) {
        // Declared first, so it is released after the links and the placement are done, and also
        // when the fallback below has run.
        TBarLock Lock(B);
        // Comes before the bar's own values because LoadLinks expects BarKey open and closes it;
        // the key is then opened again for the rest.
        LoadLinks(BarKey, B->ItemLinks());
        try {
            // Raised to reach the handler below, so a bar whose key cannot be reopened is shown
            // like one with damaged values.
            if (!FReg.OpenKey(BarKey, false)) throw ERegistryException(QStringLiteral("bar key gone"));
            B->SetCaption(FReg.ReadString(QStringLiteral("Caption")));
            B->SetDockedDockControl(FindDock(FM, FReg.ReadString(QStringLiteral("DockedDockControl"))));
            if (const int S = FReg.ReadInteger(QStringLiteral("DockedDockingStyle")); ValidStyle(S))
                B->SetDockedDockingStyle(TBarDockingStyle(S));
            B->SetDockedLeft(FReg.ReadInteger(QStringLiteral("DockedLeft")));
            B->SetDockedTop(FReg.ReadInteger(QStringLiteral("DockedTop")));
            B->SetOneOnRow(FReg.ReadBool(QStringLiteral("OneOnRow")));
            B->SetRow(FReg.ReadInteger(QStringLiteral("Row")));
            B->SetFloatLeft(FReg.ReadInteger(QStringLiteral("FloatLeft")));
            B->SetFloatTop(FReg.ReadInteger(QStringLiteral("FloatTop")));
            B->SetFloatClientWidth(FReg.ReadInteger(QStringLiteral("FloatClientWidth")));
            B->SetFloatClientHeight(FReg.ReadInteger(QStringLiteral("FloatClientHeight")));
            // Set before the docking style, whose test asks whether the bar now has a dock.
            B->SetDockControl(FindDock(FM, FReg.ReadString(QStringLiteral("DockControl"))));
            // With a free dock the stored style is the dock's own: setting it again would leave the dock.
            if (const int S = FReg.ReadInteger(QStringLiteral("DockingStyle")); ValidStyle(S) && !B->DockControl())
                B->SetDockingStyle(TBarDockingStyle(S));
            // Visibility comes last, when dock, row and floating position are already set, so the
            // bar appears in its stored place.
            ShowLoadedBar(FM, B, FReg.ReadBool(QStringLiteral("Visible")));
        } catch (const Exception&) {
            // Load hid all bars beforehand, so without this a bar with a damaged entry would stay
            // hidden.
            B->SetVisible(true);
        }
    }

    // Called with Key open; closes it.
    void LoadLinks(const String& Key, TBarItemLinks* Links) {
        // The stored links replace the present ones entirely. A missing, zero or negative count
        // therefore leaves the collection empty.
        Links->Clear();
        int Count = 0;
        ReadInt(QStringLiteral("ItemLinkCount"), [&](int V) { Count = V; });
        QStringList Names;
        FReg.GetKeyNames(Names);
        FReg.CloseKey();
        // The destructor finishes the load after the last link, and also when an exception leaves
        // the loop. The state handed over through SetPendingVisible and SetLoadedRecentState has
        // by then been set for the links that were read.
        struct TApply {
            TBarItemLinks* L;
            ~TApply() { L->ApplyLoadedState(true); }
        } Apply{Links};
        const bool Recent = RecentItemsStored(FM, Links);
        const bool OfBar = IsBarLinks(Links);
        for (int J : StoredIndices(Names, QStringLiteral("ItemLink"), Count)) {
            if (!FReg.OpenKey(Key + QStringLiteral("\\ItemLink") + Num(J), false)) continue;
            // Each link has its own handler, so one damaged entry does not stop the following
            // ones. The key is closed after the handler, which covers both outcomes.
            try {
                TBarItemLink* L = AddLink(FM, Links, FReg.ReadString(QStringLiteral("ItemName")));
                if (L) LoadLink(L, OfBar, Recent);
            } catch (const Exception&) {
                // The link keeps what was read so far.
            }
            FReg.CloseKey();
        }
    }

    // Reads in the order in which SaveLinks writes. An exception at one value skips the values
    // after it, and the link keeps the earlier ones.
    void LoadLink(TBarItemLink* L, bool OfBar, bool Recent) {
        L->SetBeginGroup(FReg.ReadBool(QStringLiteral("BeginGroup")));
        unsigned char Bits = 0;
        // The size is checked first because the target is a single byte. With any other size Bits
        // stays 0, and no override is read for the link.
        if (FReg.GetDataSize(QStringLiteral("UserDefine")) == 1) FReg.ReadBinaryData(QStringLiteral("UserDefine"), &Bits, 1);
        const TBarUserDefines Defines = TBarUserDefines::FromBits(Bits);
        L->SetUserDefine(Defines);
        if (Defines.Contains(udCaption)) L->SetUserCaption(FReg.ReadString(QStringLiteral("UserCaption")));
        if (Defines.Contains(udGlyph)) {
            const QByteArray Data = FReg.ReadBinaryData(QStringLiteral("UserGlyph"));
            if (!Data.isEmpty()) {
                TMemoryStream Stream;
                Stream.Write(Data.constData(), int32_t(Data.size()));
                // Writing leaves the position at the end; without going back to 0, the bitmap
                // would be read from after its own data.
                Stream.SetPosition(0);
                TBitmap Glyph;
                Glyph.LoadFromStream(&Stream);
                L->SetUserGlyph(&Glyph);
            }
        }
        // The number is checked before the cast; a value out of range leaves the link's paint
        // style untouched.
        if (Defines.Contains(udPaintStyle))
            if (const int S = FReg.ReadInteger(QStringLiteral("UserPaintStyle")); ValidPaintStyle(S))
                L->SetUserPaintStyle(TBarPaintStyle(S));
        if (Defines.Contains(udWidth)) L->SetUserWidth(FReg.ReadInteger(QStringLiteral("UserWidth")));
        // Without a stored value the link's visibility is left alone, whereas LoadIniLinks assumes
        // true.
        if (OfBar && FReg.ValueExists(QStringLiteral("Visible"))) L->SetPendingVisible(FReg.ReadBool(QStringLiteral("Visible")));
        if (Recent) {
            // These starting values stand for an entry without recent-use data. They are passed on
            // even when both values are missing.
            int Index = -1, Uses = 0;
            if (FReg.ValueExists(QStringLiteral("UseCount"))) Uses = FReg.ReadInteger(QStringLiteral("UseCount"));
            if (FReg.ValueExists(QStringLiteral("RecentIndex"))) Index = FReg.ReadInteger(QStringLiteral("RecentIndex"));
            L->SetLoadedRecentState(Index, Uses);
        }
    }

    TBarManager* FM;
    String FKey;
    TRegistry FReg;
};

// ---- INI file ----

void SaveIniLinks(TBarManager* M, TMemIniFile& Ini, const String& Section, TBarItemLinks* Links) {
    Ini.WriteInteger(Section, QStringLiteral("ItemLinkCount"), Links->Count());
    const bool Recent = RecentItemsStored(M, Links);
    const bool OfBar = IsBarLinks(Links);
    for (int J = 0; J < Links->Count(); ++J) {
        TBarItemLink* L = Links->Items(J);
        if (!L->Item() || L->Item()->Name().isEmpty()) continue;
        // INI sections cannot nest, so the path is spelled out in the name, as in
        // "MainForm.Bars1.Bar0.ItemLink2".
        const String S = Section + QStringLiteral(".ItemLink") + Num(J);
        Ini.WriteString(S, QStringLiteral("ItemName"), L->Item()->Name());
        Ini.WriteBool(S, QStringLiteral("BeginGroup"), L->BeginGroup());
        Ini.WriteInteger(S, QStringLiteral("UserDefine"), int(L->UserDefine().ToBits()));
        if (L->UserDefine().Contains(udCaption)) Ini.WriteString(S, QStringLiteral("UserCaption"), L->UserCaption());
        if (L->UserDefine().Contains(udPaintStyle))
            Ini.WriteInteger(S, QStringLiteral("UserPaintStyle"), int(L->UserPaintStyle()));
        if (L->UserDefine().Contains(udWidth)) Ini.WriteInteger(S, QStringLiteral("UserWidth"), L->UserWidth());
        if (OfBar) Ini.WriteBool(S, QStringLiteral("Visible"), L->Visible());
        if (Recent) {
            Ini.WriteInteger(S, QStringLiteral("UseCount"), L->UseCount());
            Ini.WriteInteger(S, QStringLiteral("RecentIndex"), L->RecentIndex());
        }
    }
}

void LoadIniLinks(TBarManager* M, TMemIniFile& Ini, const String& Section, TBarItemLinks* Links,
                  const QStringList& Sections) {
    Links->Clear();
    // Set up right after clearing, so the closing step runs on every way out of this function from
    // here on.
    struct TApply {
        TBarItemLinks* L;
        ~TApply() { L->ApplyLoadedState(true); }
    } Apply{Links};
    const int Count = Ini.ReadInteger(Section, QStringLiteral("ItemLinkCount"), 0);
    const bool Recent = RecentItemsStored(M, Links);
    const bool OfBar = IsBarLinks(Links);
    // The section names are read once by the caller and passed in. The ".ItemLink" in the prefix
    // keeps bars apart: the prefix for Bar1 does not match "Bar10.ItemLink0".
    for (int J : StoredIndices(Sections, Section + QStringLiteral(".ItemLink"), Count)) {
        const String S = Section + QStringLiteral(".ItemLink") + Num(J);
        const String Name = Ini.ReadString(S, QStringLiteral("ItemName"), String());
        // Covers a section without an item name; there is nothing to look up, so no link is made.
        if (Name.isEmpty()) continue;
        try {
            TBarItemLink* L = AddLink(M, Links, Name);
            if (!L) continue;
            L->SetBeginGroup(Ini.ReadBool(S, QStringLiteral("BeginGroup"), false));
            // The cast keeps the low byte, giving the same eight bits as the registry form: 260 is
            // read as 4.
            const TBarUserDefines Defines =
                TBarUserDefines::FromBits(uint64_t(uint8_t(Ini.ReadInteger(S, QStringLiteral("UserDefine"), 0))));
            L->SetUserDefine(Defines);
            if (Defines.Contains(udCaption)) L->SetUserCaption(Ini.ReadString(S, QStringLiteral("UserCaption"), String()));
            if (Defines.Contains(udPaintStyle))
                if (const int P = Ini.ReadInteger(S, QStringLiteral("UserPaintStyle"), 0); ValidPaintStyle(P))
                    L->SetUserPaintStyle(TBarPaintStyle(P));
            if (Defines.Contains(udWidth)) L->SetUserWidth(Ini.ReadInteger(S, QStringLiteral("UserWidth"), 100));
            if (OfBar) L->SetPendingVisible(Ini.ReadBool(S, QStringLiteral("Visible"), true));
            if (Recent)
                L->SetLoadedRecentState(Ini.ReadInteger(S, QStringLiteral("RecentIndex"), -1),
                                        Ini.ReadInteger(S, QStringLiteral("UseCount"), 0));
        } catch (const Exception&) {
        }
    }
}

// The counterpart of LoadBar. Most reads pass the bar's current value as the default, so a missing
// entry changes nothing and does not end the reading; a missing dock name clears the dock, and a
// missing Visible hides the bar.
void LoadIniBar(TBarManager* M, TMemIniFile& Ini, const String& S, TBar* B, const QStringList& Sections) {
    TBarLock Lock(B);
    // Reads from other sections of the same in-memory file, so unlike in the registry reader
    // nothing has to be reopened afterwards.
    LoadIniLinks(M, Ini, S, B->ItemLinks(), Sections);
    try {
        B->SetCaption(Ini.ReadString(S, QStringLiteral("Caption"), B->Caption()));
        B->SetDockedDockControl(FindDock(M, Ini.ReadString(S, QStringLiteral("DockedDockControl"), String())));
        if (const int V = Ini.ReadInteger(S, QStringLiteral("DockedDockingStyle"), int(B->DockedDockingStyle())); ValidStyle(V))
            B->SetDockedDockingStyle(TBarDockingStyle(V));
        B->SetDockedLeft(Ini.ReadInteger(S, QStringLiteral("DockedLeft"), B->DockedLeft()));
        B->SetDockedTop(Ini.ReadInteger(S, QStringLiteral("DockedTop"), B->DockedTop()));
        B->SetOneOnRow(Ini.ReadBool(S, QStringLiteral("OneOnRow"), B->OneOnRow()));
        B->SetRow(Ini.ReadInteger(S, QStringLiteral("Row"), B->Row()));
        B->SetFloatLeft(Ini.ReadInteger(S, QStringLiteral("FloatLeft"), B->FloatLeft()));
        B->SetFloatTop(Ini.ReadInteger(S, QStringLiteral("FloatTop"), B->FloatTop()));
        B->SetFloatClientWidth(Ini.ReadInteger(S, QStringLiteral("FloatClientWidth"), B->FloatClientWidth()));
        B->SetFloatClientHeight(Ini.ReadInteger(S, QStringLiteral("FloatClientHeight"), B->FloatClientHeight()));
        B->SetDockControl(FindDock(M, Ini.ReadString(S, QStringLiteral("DockControl"), String())));
        // The default is taken after SetDockControl, so a missing entry yields the style the bar
        // has at this point.
        if (const int V = Ini.ReadInteger(S, QStringLiteral("DockingStyle"), int(B->DockingStyle()));
            ValidStyle(V) && !B->DockControl())
            B->SetDockingStyle(TBarDockingStyle(V));
        ShowLoadedBar(M, B, Ini.ReadBool(S, QStringLiteral("Visible"), false));
    } catch (const Exception&) {
        B->SetVisible(true);
    }
}

}  // namespace

void TBarManager::SaveLayoutToRegistry(const String& Path) {
    if (Path.isEmpty()) return;
    // One write of the store's file for the whole layout.
    TRegistryBatch Batch;
    // The writer is a temporary and is destroyed at the end of this statement, so its registry
    // object is gone before the batch is committed.
    TLayoutRegistryWriter(this, RegistryKey(Path)).Save();
    // A failed save is reported to the caller, in contrast to loading, which swallows its
    // exceptions.
    if (!Batch.Commit()) throw ERegistryException(QStringLiteral("Failed to write the bar layout to %1").arg(Path));
}

void TBarManager::LoadLayoutFromRegistry(const String& Path) {
    if (Path.isEmpty()) return;
    try {
        TLayoutRegistryReader(this, RegistryKey(Path)).Load();
    } catch (const Exception&) {
        // What was read stays; the form starts all the same.
    }
    // Stands outside the try block, so the docks are also updated after a load that broke off
    // halfway. It is skipped while the bars are marked as loading.
    if (!FBars->Loading()) UpdateDocks();
}

void TBarManager::SaveLayoutToIniFile(const String& FileName) {
    if (FileName.isEmpty()) return;
    TMemIniFile Ini(FileName);
    const String Prefix = IniPrefix(this);
    // WriteIniLayout changes the file's contents in memory; UpdateFile puts them on disk. If the
    // layout breaks off, the part already written is still saved, and a second failure there is
    // swallowed so that the caller receives the first exception.
    try {
        WriteIniLayout(Ini, Prefix);
    } catch (...) {
        try {
            Ini.UpdateFile();
        } catch (...) {
        }
        throw;
    }
    Ini.UpdateFile();
}

void TBarManager::WriteIniLayout(TMemIniFile& Ini, const String& Prefix) {
    // The names are copied before erasing, so the loop does not walk a list that it is changing.
    // Sections without this prefix, such as those of other forms, stay in the file.
    QStringList Sections;
    Ini.ReadSections(Sections);
    for (const String& S : Sections)
        if (S.startsWith(Prefix, Qt::CaseSensitive)) Ini.EraseSection(S);
    const String Main = Prefix + QStringLiteral("Main");
    if (Style() != bmsStandard) {
        Ini.WriteBool(Main, QStringLiteral("MenusShowRecentItemsFirst"), MenusShowRecentItemsFirst());
        Ini.WriteBool(Main, QStringLiteral("ShowFullMenusAfterDelay"), ShowFullMenusAfterDelay());
    }
    Ini.WriteBool(Main, QStringLiteral("LargeIcons"), LargeIcons());
    Ini.WriteInteger(Main, QStringLiteral("MenuAnimations"), int(MenuAnimations()));
    Ini.WriteBool(Main, QStringLiteral("ShowHint"), ShowHint());
    Ini.WriteBool(Main, QStringLiteral("ShowShortCutInHint"), ShowShortCutInHint());
    Ini.WriteInteger(Main, QStringLiteral("BarCount"), FBars->Count());
    for (int I = 0; I < FBars->Count(); ++I) {
        TBar* B = FBars->Items(I);
        const String S = Prefix + QStringLiteral("Bar") + Num(I);
        Ini.WriteString(S, QStringLiteral("Caption"), B->Caption());
        if (B->DockedDockControl()) Ini.WriteString(S, QStringLiteral("DockedDockControl"), B->DockedDockControl()->Name());
        Ini.WriteInteger(S, QStringLiteral("DockedDockingStyle"), int(B->DockedDockingStyle()));
        Ini.WriteInteger(S, QStringLiteral("DockedLeft"), B->DockedLeft());
        Ini.WriteInteger(S, QStringLiteral("DockedTop"), B->DockedTop());
        Ini.WriteBool(S, QStringLiteral("OneOnRow"), B->OneOnRow());
        Ini.WriteInteger(S, QStringLiteral("Row"), B->Row());
        Ini.WriteInteger(S, QStringLiteral("FloatLeft"), B->FloatLeft());
        Ini.WriteInteger(S, QStringLiteral("FloatTop"), B->FloatTop());
        Ini.WriteInteger(S, QStringLiteral("FloatClientWidth"), B->FloatClientWidth());
        Ini.WriteInteger(S, QStringLiteral("FloatClientHeight"), B->FloatClientHeight());
        if (B->DockControl()) Ini.WriteString(S, QStringLiteral("DockControl"), B->DockControl()->Name());
        Ini.WriteInteger(S, QStringLiteral("DockingStyle"), int(B->DockingStyle()));
        Ini.WriteBool(S, QStringLiteral("Visible"), B->Visible());
        SaveIniLinks(this, Ini, S, B->ItemLinks());
    }
    for (TCustomBarSubItem* Sub : NamedSubItems(this))
        SaveIniLinks(this, Ini, Prefix + QStringLiteral("SubItem_") + Sub->Name(), Sub->ItemLinks());
}

void TBarManager::LoadLayoutFromIniFile(const String& FileName) {
    if (FileName.isEmpty()) return;
    try {
        TMemIniFile Ini(FileName);
        // Declared inside the try block, so it is released before UpdateDocks runs at the end,
        // even after an exception.
        TBarUpdateLock Lock(this);
        const String Prefix = IniPrefix(this);
        const String Main = Prefix + QStringLiteral("Main");
        if (Style() != bmsStandard) {
            // The current setting serves as the default here and below, so an absent entry leaves
            // it as it was.
            SetMenusShowRecentItemsFirst(Ini.ReadBool(Main, QStringLiteral("MenusShowRecentItemsFirst"), MenusShowRecentItemsFirst()));
            SetShowFullMenusAfterDelay(Ini.ReadBool(Main, QStringLiteral("ShowFullMenusAfterDelay"), ShowFullMenusAfterDelay()));
        }
        SetLargeIcons(Ini.ReadBool(Main, QStringLiteral("LargeIcons"), LargeIcons()));
        if (const int A = Ini.ReadInteger(Main, QStringLiteral("MenuAnimations"), int(MenuAnimations())); ValidAnimation(A))
            SetMenuAnimations(TBarMenuAnimations(A));
        SetShowHint(Ini.ReadBool(Main, QStringLiteral("ShowHint"), ShowHint()));
        SetShowShortCutInHint(Ini.ReadBool(Main, QStringLiteral("ShowShortCutInHint"), ShowShortCutInHint()));
        QStringList Sections;
        Ini.ReadSections(Sections);
        // Here a negative count is treated like a missing one and leaves the bars alone, whereas
        // the registry reader turns it into 0 and hides them.
        const int BarCount = Ini.ReadInteger(Main, QStringLiteral("BarCount"), -1);
        if (BarCount >= 0) {
            for (int I = 0; I < FBars->Count(); ++I) FBars->Items(I)->SetVisible(false);
            for (int I : StoredIndices(Sections, Prefix + QStringLiteral("Bar"), BarCount)) {
                const String S = Prefix + QStringLiteral("Bar") + Num(I);
                // Tests whether the bar was stored: a section without Row yields -1000 and is
                // skipped, while a stored -999 would still pass. The skipped bar stays hidden, or
                // is not created when its index lies beyond the existing bars.
                if (Ini.ReadInteger(S, QStringLiteral("Row"), -1000) < -999) continue;
                LoadIniBar(this, Ini, S, I < FBars->Count() ? FBars->Items(I) : FBars->Add(), Sections);
            }
        }
        for (TCustomBarSubItem* Sub : NamedSubItems(this)) {
            const String S = Prefix + QStringLiteral("SubItem_") + Sub->Name();
            // The default of -1 tells an absent section from an empty one: without an entry the
            // sub-item keeps its links, while a stored 0 clears them.
            if (Ini.ReadInteger(S, QStringLiteral("ItemLinkCount"), -1) >= 0) LoadIniLinks(this, Ini, S, Sub->ItemLinks(), Sections);
        }
    } catch (const Exception&) {
        // An unreadable file or a refused value: what was read stays.
    }
    if (!FBars->Loading()) UpdateDocks();
}
