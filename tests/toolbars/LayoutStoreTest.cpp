// Bar layout storage: a layout saved when the form goes and read back by the next form of the class, in
// the registry and in an INI file; damaged stores load what they can.
#include "BarTestForm.h"
#include "TestSupport.h"

#include "toolbars/BarLinks.h"
#include "toolbars/Bars.h"

#include "platform/core/FormResources.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/IniFiles.h"
#include "platform/system/Registry.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// The test form with its manager's storage switched on (an inherited resource made by the fixture).
class TF_BarStore : public TF_BarTest {
    // Adds no members. Its own class name is what matters: UseStore registers the resource under
    // "TF_BarStore", so the storage settings can change between forms while TF_BarTest's own
    // resource stays as it is.
    DECLARE_CLASS(TF_BarStore, TF_BarTest)
public:
    using TF_BarTest::TF_BarTest;
};
BEGIN_CLASS(TF_BarStore, TF_BarTest)
END_CLASS

namespace {
// KeyPath is the spelling written into the form resource, K the one the tests open and delete
// directly. Both must lead to the same key, so change them together. K starts with a backslash,
// which makes OpenKey start from the root even when another key is already open.
const String KeyPath = QStringLiteral("Software\\Veltor\\Test\\Bars\\");
const String K = QStringLiteral("\\Software\\Veltor\\Test\\Bars");

// The folder is made at the first call and then shared by the tests of this program run, so stores
// written by one test are still there for the next until SetUp removes them.
String& Folder() {
    static String F = TestTempFolder();
    return F;
}
String IniName() { return Folder() + QStringLiteral("/bars.ini"); }

// Everything the store keeps, as text, to compare two managers.
String LinksText(TBarItemLinks* Links) {
    // A link without an item is printed as "-" instead of being skipped, so a lost item name shows
    // up in the comparison. UserDefine is printed as its bits: a link with its own caption and
    // paint style gives d5.
    String S;
    for (int J = 0; J < Links->Count(); ++J) {
        TBarItemLink* L = Links->Items(J);
        // Each arg() fills the lowest marker still left in the string, so the calls must stay in
        // the order of the numbers.
        S += QStringLiteral("  %1 g%2 d%3 '%4' p%5 w%6 v%7 u%8 r%9\n")
                 .arg(L->Item() ? L->Item()->Name() : QStringLiteral("-"))
                 .arg(L->BeginGroup())
                 .arg(L->UserDefine().ToBits())
                 .arg(L->UserCaption())
                 .arg(int(L->UserPaintStyle()))
                 .arg(L->UserWidth())
                 .arg(L->Visible())
                 .arg(L->UseCount())
                 .arg(L->RecentIndex());
    }
    return S;
}

// Covers the manager's options, then each bar with its links, then the links of each sub-item.
// LinksText prints Visible for sub-menu links too, although the store keeps it only for a bar's
// links; the comparison still holds because Rearrange hides a link on a bar only.
String Snapshot(TBarManager* M) {
    String S = QStringLiteral("large %1 anim %2 hint %3 sc %4 recent %5 full %6\n")
                   .arg(M->LargeIcons())
                   .arg(int(M->MenuAnimations()))
                   .arg(M->ShowHint())
                   .arg(M->ShowShortCutInHint())
                   .arg(M->MenusShowRecentItemsFirst())
                   .arg(M->ShowFullMenusAfterDelay());
    for (int I = 0; I < M->Bars()->Count(); ++I) {
        TBar* B = M->Bars()->Items(I);
        S += QStringLiteral("bar '%1' dock %2/%3 docked %4/%5 at %6,%7 row %8 one %9")
                 .arg(B->Caption())
                 .arg(int(B->DockingStyle()))
                 .arg(B->DockControl() ? B->DockControl()->Name() : QString())
                 .arg(int(B->DockedDockingStyle()))
                 .arg(B->DockedDockControl() ? B->DockedDockControl()->Name() : QString())
                 .arg(B->DockedLeft())
                 .arg(B->DockedTop())
                 .arg(B->Row())
                 .arg(B->OneOnRow());
        // A second string, so the markers start again at %1; it continues the same line of output.
        S += QStringLiteral(" float %1,%2 %3x%4 visible %5\n")
                 .arg(B->FloatLeft())
                 .arg(B->FloatTop())
                 .arg(B->FloatClientWidth())
                 .arg(B->FloatClientHeight())
                 .arg(B->Visible());
        S += LinksText(B->ItemLinks());
    }
    // Items that hold no links fail the cast and are left out; the bars' links above already name
    // them.
    for (int I = 0; I < M->ItemCount(); ++I)
        if (auto* Sub = dynamic_cast<TCustomBarSubItem*>(M->GetItem(I)))
            S += QStringLiteral("sub %1\n").arg(Sub->Name()) + LinksText(Sub->ItemLinks());
    return S;
}

class LayoutStoreTest : public testing::Test {
public:
    // The registry folder is set first, so that DeleteKey works on the test's own registry and not
    // on another. Key and INI file are then removed, because the folder outlives a single test.
    // Registry storage alone is the default; tests that need the INI file call UseStore again.
    void SetUp() override {
        SetRegistryFolder(Folder() + QStringLiteral("/registry"));
        TRegistry().DeleteKey(K);
        QFile::remove(IniName());
        RegisterClass(TF_BarTest::StaticClass());
        RegisterClass(TF_BarStore::StaticClass());
        UseStore(true, false);
    }
    void TearDown() override { SetRegistryFolder(QString()); }

    // Registers the inherited resource of TF_BarStore with the stores switched on.
    static void UseStore(bool Registry, bool Ini) {
        // The text is an inherited resource, so it names only the storage properties and leaves
        // bars and items to the base form's resource. Each call rewrites the same file and
        // registers it again, so it has to come before the creation of the form that is meant to
        // use it.
        String Text = QStringLiteral("inherited F_BarStore: TF_BarStore\n  inherited BarManager1: TBarManager\n");
        if (Registry) Text += QStringLiteral("    StoreInRegistry = True\n    RegistryPath = '%1'\n").arg(KeyPath);
        if (Ini) Text += QStringLiteral("    StoreInIniFile = True\n    IniFileName = '%1'\n").arg(IniName());
        Text += QStringLiteral("  end\nend\n");
        const String Path = Folder() + QStringLiteral("/F_BarStore.dfm");
        QFile F(Path);
        F.open(QIODevice::WriteOnly | QIODevice::Truncate);
        F.write(Text.toUtf8());
        // Closing flushes the buffered text, so the file is complete before its path is
        // registered.
        F.close();
        RegisterFormResource(QStringLiteral("TF_BarStore"), Path);
    }

    static TF_BarStore* NewForm() {
        // The form has no owner, so the caller must free it; the tests do so through a unique_ptr
        // with TFreeObject. HandleNeeded creates the window without showing the form.
        auto* F = Create<TF_BarStore>(nullptr);
        F->HandleNeeded();
        return F;
    }

    // A user's rearrangement: moved bars, changed links, a new bar, usage data, options.
    static void Rearrange(TF_BarStore* F) {
        // Works by index on the bars of the test form: 0 is the menu, 1 and 2 are toolbars, and
        // the bar added below becomes 3. The values are chosen to differ from one another, so that
        // a mixed-up or lost one shows in the snapshot.
        TBarManager* M = F->BarManager1;
        M->SetLargeIcons(true);
        M->SetMenuAnimations(maSlide);
        M->SetShowHint(false);
        M->SetShowShortCutInHint(true);
        M->SetShowFullMenusAfterDelay(false);
        TBar* Std = M->Bars()->Items(1);
        Std->SetDockedLeft(40);
        Std->SetRow(2);
        Std->SetOneOnRow(false);
        TBarItemLinks* L = Std->ItemLinks();
        // Deleting the link shortens the list from six to five, so the indexes below count without
        // it: 1 is now B_Left, 2 is B_Right and 4 is the former link 5.
        delete L->Items(1);  // B_Save
        // The caption has a letter outside ASCII, so the text encoding of both stores is exercised
        // too.
        L->Items(0)->SetUserCaption(QStringLiteral("Otwórz plik"));
        L->Items(0)->SetUserPaintStyle(psCaptionGlyph);
        L->Items(1)->SetBeginGroup(false);
        L->Items(2)->SetVisible(false);
        // 250 lies inside the range of 20 to 600 that loading clamps to, so it must come back
        // unchanged.
        L->Items(4)->SetUserWidth(250);
        TBar* Tools = M->Bars()->Items(2);
        Tools->SetFloatLeft(310);
        // A negative position checks that the sign survives; the INI test looks for the text
        // "-20".
        Tools->SetFloatTop(-20);
        Tools->SetFloatClientWidth(140);
        Tools->SetFloatClientHeight(52);
        Tools->SetDockingStyle(dsLeft);
        Tools->SetDockedDockingStyle(dsLeft);
        TBar* Own = M->Bars()->Add();
        Own->SetCaption(QStringLiteral("Moje"));
        Own->ItemLinks()->Add()->SetItem(F->B_Copy);
        // A link to a sub-item is stored by name like a link to a button; the registry test checks
        // that it finds the new form's S_File again.
        Own->ItemLinks()->Add()->SetItem(F->S_File);
        Own->SetDockingStyle(dsBottom);
        Own->SetVisible(true);
        TBarItemLinks* Sub = F->S_File->ItemLinks();
        // The two links are marked unevenly, link 1 twice and link 0 once, so usage data stored
        // under the wrong link would not match.
        Sub->Items(1)->MarkUsed(true);
        Sub->Items(1)->MarkUsed(true);
        Sub->Items(0)->MarkUsed(true);
    }
};
}  // namespace

// One form is rearranged and freed, which writes the store; the raw values are then checked, and a
// second form must give the same snapshot. Checking the raw values matters because a matching
// error in writing and reading would cancel out in the snapshots.
TEST_F(LayoutStoreTest, RegistryLayoutComesBackInTheNextForm) {
    std::unique_ptr<TF_BarStore, TFreeObject> A(NewForm());
    // Usage data is stored with this style but not with bmsStandard, so the UseCount and
    // RecentIndex checks below depend on it.
    ASSERT_EQ(A->BarManager1->Style(), bmsEnhanced);
    Rearrange(A.get());
    // Snapshot and usage numbers are taken before the reset, since the manager and its links go
    // with the form.
    const String Before = Snapshot(A->BarManager1);
    const int UseCount = A->S_File->ItemLinks()->Items(1)->UseCount();
    const int RecentIndex = A->S_File->ItemLinks()->Items(1)->RecentIndex();
    A.reset();

    // The stored forms, as the registry holds them.
    TRegistry R;
    // With false, OpenKey does not create a missing key, so the assertion fails if nothing was
    // saved.
    ASSERT_TRUE(R.OpenKey(K, false));
    // Three bars of the form plus the one Rearrange added.
    EXPECT_EQ(R.ReadInteger(QStringLiteral("BarCount")), 4);
    EXPECT_EQ(R.ReadInteger(QStringLiteral("MenuAnimations")), int(maSlide));
    // Boolean options are held as integers in the registry.
    EXPECT_EQ(R.GetDataType(QStringLiteral("LargeIcons")), rdInteger);
    ASSERT_TRUE(R.OpenKey(K + QStringLiteral("\\Bar0"), false));
    EXPECT_EQ(R.ReadString(QStringLiteral("DockControl")), QStringLiteral("BarDockControl1"));
    EXPECT_EQ(R.ReadString(QStringLiteral("DockedDockControl")), QStringLiteral("BarDockControl1"));
    ASSERT_TRUE(R.OpenKey(K + QStringLiteral("\\Bar1\\ItemLink0"), false));
    EXPECT_EQ(R.ReadString(QStringLiteral("ItemName")), QStringLiteral("B_Open"));
    EXPECT_EQ(R.GetDataType(QStringLiteral("UserDefine")), rdBinary);
    // The set is stored as one byte of flags: 1 for the caption, 2 for the glyph, 4 for the paint
    // style and 8 for the width. Here 1 + 4 = 5. Flag 8 is not set, which is why no UserWidth
    // value may exist for this link.
    EXPECT_EQ(R.ReadBinaryData(QStringLiteral("UserDefine")), QByteArray("\x05", 1));  // caption + paint style
    EXPECT_EQ(R.ReadString(QStringLiteral("UserCaption")), QStringLiteral("Otwórz plik"));
    EXPECT_FALSE(R.ValueExists(QStringLiteral("UserWidth")));
    ASSERT_TRUE(R.OpenKey(K + QStringLiteral("\\SubItem_S_File\\ItemLink1"), false));
    EXPECT_EQ(R.ReadInteger(QStringLiteral("UseCount")), UseCount);
    EXPECT_EQ(R.ReadInteger(QStringLiteral("RecentIndex")), RecentIndex);
    EXPECT_FALSE(R.ValueExists(QStringLiteral("Visible")));  // only a bar's links keep it
    R.CloseKey();

    std::unique_ptr<TF_BarStore, TFreeObject> B(NewForm());
    EXPECT_EQ(Snapshot(B->BarManager1).toStdString(), Before.toStdString());
    // The snapshot compares names only; this checks that the stored name was resolved to the item
    // object of the new form.
    EXPECT_EQ(B->BarManager1->Bars()->Items(3)->ItemLinks()->Items(1)->Item(), B->S_File);
}

// The same round trip through the INI file, where each key becomes a section named by form,
// manager, bar and link. It also checks the clean-up: saving removes leftover sections of this
// form's manager and keeps those of others.
TEST_F(LayoutStoreTest, IniLayoutComesBackInTheNextForm) {
    UseStore(false, true);
    // Sections of another form and of a stale fourth bar of this one.
    {
        TMemIniFile Ini(IniName());
        Ini.WriteString(QStringLiteral("F_Other.BarManager1.Main"), QStringLiteral("BarCount"), QStringLiteral("1"));
        // After Rearrange there are four bars, Bar0 to Bar3, so a Bar7 section can only be a
        // leftover that saving must remove.
        Ini.WriteString(QStringLiteral("F_BarStore.BarManager1.Bar7"), QStringLiteral("Row"), QStringLiteral("0"));
        Ini.WriteString(QStringLiteral("f_barstore.BarManager1.Bar8"), QStringLiteral("Row"), QStringLiteral("0"));
        // TMemIniFile changes its copy in memory; UpdateFile puts the sections on disk, where the
        // form will find them.
        Ini.UpdateFile();
    }
    std::unique_ptr<TF_BarStore, TFreeObject> A(NewForm());
    Rearrange(A.get());
    const String Before = Snapshot(A->BarManager1);
    A.reset();

    // Made only after the form is gone, because TMemIniFile reads the file when it is constructed
    // and would miss a later save.
    TMemIniFile Ini(IniName());
    QStringList Sections;
    Ini.ReadSections(Sections);
    EXPECT_TRUE(Sections.contains(QStringLiteral("F_Other.BarManager1.Main")));
    EXPECT_TRUE(Sections.contains(QStringLiteral("f_barstore.BarManager1.Bar8")));  // prefix compared exactly
    EXPECT_FALSE(Sections.contains(QStringLiteral("F_BarStore.BarManager1.Bar7")));
    EXPECT_TRUE(Sections.contains(QStringLiteral("F_BarStore.BarManager1.Bar1.ItemLink0")));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("F_BarStore.BarManager1.Main"), QStringLiteral("LargeIcons"), {}), QStringLiteral("1"));
    // The same flags as in the registry, but written as a decimal number: 1 + 4 = 5.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("F_BarStore.BarManager1.Bar1.ItemLink0"), QStringLiteral("UserDefine"), {}),
              QStringLiteral("5"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("F_BarStore.BarManager1.Bar2"), QStringLiteral("FloatTop"), {}),
              QStringLiteral("-20"));

    std::unique_ptr<TF_BarStore, TFreeObject> B(NewForm());
    EXPECT_EQ(Snapshot(B->BarManager1).toStdString(), Before.toStdString());
}

// Three forms follow one another: A saves a glyph to both stores, B reads the registry alone and
// gets it back, and C reads both and loses it to the INI file.
TEST_F(LayoutStoreTest, GlyphsKeptInTheRegistryOnlyTheFlagInAnIniFile) {
    UseStore(true, true);
    std::unique_ptr<TF_BarStore, TFreeObject> A(NewForm());
    TBitmap Glyph;
    Glyph.SetSize(16, 15);
    // One coloured pixel away from the edges shows that the picture itself came back, not just a
    // bitmap of the right size.
    Glyph.Canvas()->SetPixels(3, 4, clRed);
    A->BarManager1->Bars()->Items(1)->ItemLinks()->Items(0)->SetUserGlyph(&Glyph);
    A.reset();
    // With the INI file switched off, B depends on the registry alone. When B goes at the end of
    // its block it saves there again, so C still finds the glyph in the registry, and the INI file
    // is still the one A wrote.
    UseStore(true, false);
    {
        std::unique_ptr<TF_BarStore, TFreeObject> B(NewForm());
        TBarItemLink* L = B->BarManager1->Bars()->Items(1)->ItemLinks()->Items(0);
        ASSERT_EQ(L->UserGlyph()->Width(), 16);
        EXPECT_EQ(L->UserGlyph()->Height(), 15);
        EXPECT_EQ(L->UserGlyph()->Canvas()->Pixels(3, 4), clRed);
    }
    // The INI file is read after the registry: the flag stays, the glyph is gone.
    UseStore(true, true);
    std::unique_ptr<TF_BarStore, TFreeObject> C(NewForm());
    TBarItemLink* L = C->BarManager1->Bars()->Items(1)->ItemLinks()->Items(0);
    EXPECT_TRUE(L->UserDefine().Contains(udGlyph));
    EXPECT_TRUE(L->UserGlyph()->Empty());
}

TEST_F(LayoutStoreTest, StandardStyleKeepsNoUsageData) {
    std::unique_ptr<TF_BarStore, TFreeObject> A(NewForm());
    // The style is changed just before the form goes, so it is the style at saving time that
    // decides what is written.
    A->BarManager1->SetStyle(bmsStandard);
    A.reset();
    TRegistry R;
    // The key must exist for the checks below to mean anything: in a missing key no value would
    // exist either. The same goes for the link's key further down.
    ASSERT_TRUE(R.OpenKey(K, false));
    EXPECT_FALSE(R.ValueExists(QStringLiteral("MenusShowRecentItemsFirst")));
    EXPECT_FALSE(R.ValueExists(QStringLiteral("ShowFullMenusAfterDelay")));
    ASSERT_TRUE(R.OpenKey(K + QStringLiteral("\\SubItem_S_File\\ItemLink0"), false));
    EXPECT_FALSE(R.ValueExists(QStringLiteral("UseCount")));
    EXPECT_FALSE(R.ValueExists(QStringLiteral("RecentIndex")));
}

// Each case damages a good registry store; the next form must start and keep the rest.
TEST_F(LayoutStoreTest, DamagedRegistryStoreLoadsWhatItCan) {
    // Damage edits a store that was just written in good order; Check then looks at the form that
    // loaded it. Name is shown with a failure.
    struct TCase {
        const char* Name;
        std::function<void(TRegistry&)> Damage;
        std::function<void(TF_BarStore*)> Check;
    };
    // Sub is appended to K, so an empty one opens the manager's own key. ASSERT_TRUE leaves only
    // this lambda: a key that does not open is reported, and the caller goes on.
    auto Open = [](TRegistry& R, const char* Sub) { ASSERT_TRUE(R.OpenKey(K + QString::fromUtf8(Sub), false)); };
    const std::vector<TCase> Cases = {
        {"fewer bars than the form has",
         [&](TRegistry& R) {
             Open(R, "");
             // The form's third bar is not removed when the store counts only two; it stays in the
             // list and is hidden.
             R.WriteInteger(QStringLiteral("BarCount"), 2);
         },
         [](TF_BarStore* F) {
             TBars* B = F->BarManager1->Bars();
             ASSERT_EQ(B->Count(), 3);
             EXPECT_TRUE(B->Items(1)->Visible());
             EXPECT_FALSE(B->Items(2)->Visible());
         }},
        {"a count no store can hold",
         [&](TRegistry& R) {
             Open(R, "");
             // The largest int. Loading must neither create bars or links up to such a count nor
             // drop the ones that are stored: three bars and six links remain.
             R.WriteInteger(QStringLiteral("BarCount"), 2147483647);
             Open(R, "\\Bar1");
             R.WriteInteger(QStringLiteral("ItemLinkCount"), 2147483647);
         },
         [](TF_BarStore* F) {
             EXPECT_EQ(F->BarManager1->Bars()->Count(), 3);
             EXPECT_EQ(F->BarManager1->Bars()->Items(1)->ItemLinks()->Count(), 6);
         }},
        {"a missing value ends the bar, which is shown",
         [&](TRegistry& R) {
             Open(R, "\\Bar2");
             // Values are read in a fixed order, and the gap at FloatTop stops the reading.
             // FloatLeft before it is taken as 333, FloatClientWidth after it keeps 120 instead of
             // 999, and the stored Visible of false is not reached.
             R.WriteInteger(QStringLiteral("FloatLeft"), 333);
             R.DeleteValue(QStringLiteral("FloatTop"));
             R.WriteInteger(QStringLiteral("FloatClientWidth"), 999);
             R.WriteBool(QStringLiteral("Visible"), false);
         },
         [](TF_BarStore* F) {
             TBar* B = F->BarManager1->Bars()->Items(2);
             EXPECT_EQ(B->FloatLeft(), 333);
             EXPECT_EQ(B->FloatClientWidth(), 120);
             EXPECT_TRUE(B->Visible());
         }},
        {"a value of another type",
         [&](TRegistry& R) {
             Open(R, "\\Bar1");
             R.WriteString(QStringLiteral("Row"), QStringLiteral("zwei"));
         },
         [](TF_BarStore* F) { EXPECT_TRUE(F->BarManager1->Bars()->Items(1)->Visible()); }},
        {"styles and animation out of range",
         [&](TRegistry& R) {
             Open(R, "");
             // Each number lies outside its enumeration and must not be cast into it. The
             // fallbacks differ: maNone for the animation, dsNone for DockingStyle, dsTop for
             // DockedDockingStyle and psStandard for the paint style.
             R.WriteInteger(QStringLiteral("MenuAnimations"), 9);
             Open(R, "\\Bar2");
             R.WriteInteger(QStringLiteral("DockingStyle"), 5);
             R.WriteInteger(QStringLiteral("DockedDockingStyle"), -1);
             Open(R, "\\Bar1\\ItemLink0");
             // Flag 4 marks the paint style as set by the user, so that the bad value written
             // below belongs to a flag that is on.
             const char Defines = 4;
             R.WriteBinaryData(QStringLiteral("UserDefine"), &Defines, 1);
             R.WriteInteger(QStringLiteral("UserPaintStyle"), 4);
         },
         [](TF_BarStore* F) {
             EXPECT_EQ(F->BarManager1->MenuAnimations(), maNone);
             TBar* B = F->BarManager1->Bars()->Items(2);
             EXPECT_EQ(B->DockingStyle(), dsNone);
             EXPECT_EQ(B->DockedDockingStyle(), dsTop);
             EXPECT_TRUE(B->Visible());
             EXPECT_EQ(F->BarManager1->Bars()->Items(1)->ItemLinks()->Items(0)->PaintStyle(), psStandard);
         }},
        {"names that no longer exist",
         [&](TRegistry& R) {
             Open(R, "\\Bar1\\ItemLink1");
             // A link whose item is not found is dropped, not kept empty: six links become five,
             // and B_Left moves from index 2 to 1.
             R.WriteString(QStringLiteral("ItemName"), QStringLiteral("B_Gone"));
             Open(R, "\\Bar0");
             R.WriteString(QStringLiteral("DockControl"), QStringLiteral("NoSuchDock"));
             // B_Open exists in the form but is a button, so finding a component of that name is
             // not enough; the result is null, as for the unknown NoSuchDock. The docking style is
             // still taken.
             R.WriteString(QStringLiteral("DockedDockControl"), QStringLiteral("B_Open"));
             R.WriteInteger(QStringLiteral("DockingStyle"), int(dsTop));
         },
         [](TF_BarStore* F) {
             TBarItemLinks* L = F->BarManager1->Bars()->Items(1)->ItemLinks();
             ASSERT_EQ(L->Count(), 5);
             EXPECT_EQ(L->Items(0)->Item(), F->B_Open);
             EXPECT_EQ(L->Items(1)->Item(), F->B_Left);
             TBar* Menu = F->BarManager1->Bars()->Items(0);
             EXPECT_EQ(Menu->DockControl(), nullptr);
             EXPECT_EQ(Menu->DockedDockControl(), nullptr);
             EXPECT_EQ(Menu->DockingStyle(), dsTop);
         }},
        {"link count missing",
         [&](TRegistry& R) {
             Open(R, "\\Bar2");
             // The link keys are still there, but without the count none of them is read and the
             // bar ends up empty.
             R.DeleteValue(QStringLiteral("ItemLinkCount"));
         },
         [](TF_BarStore* F) { EXPECT_EQ(F->BarManager1->Bars()->Items(2)->ItemLinks()->Count(), 0); }},
        {"widths clamped, a sub-menu holding itself dropped, a broken glyph",
         [&](TRegistry& R) {
             Open(R, "\\Bar1\\ItemLink5");
             R.WriteInteger(QStringLiteral("UserWidth"), 5);
             Open(R, "\\Bar1\\ItemLink4");
             // Flag 8 says the link has its own width. Loading limits widths to 20 to 600, so 1000
             // becomes 600 here and the 5 of link 5 becomes 20.
             const char Width = 8;
             R.WriteBinaryData(QStringLiteral("UserDefine"), &Width, 1);
             R.WriteInteger(QStringLiteral("UserWidth"), 1000);
             // A glyph that is no bitmap ends its link's reading before the width.
             Open(R, "\\Bar1\\ItemLink3");
             // Glyph and width together, 8 + 2 = 10. The link itself stays with its item B_Right,
             // only its width remains 0.
             const char GlyphWidth = 8 | 2;
             R.WriteBinaryData(QStringLiteral("UserDefine"), &GlyphWidth, 1);
             R.WriteBinaryData(QStringLiteral("UserGlyph"), QByteArray("BMxx"));
             R.WriteInteger(QStringLiteral("UserWidth"), 300);
             Open(R, "\\SubItem_S_File\\ItemLink0");
             // The link would make S_File an entry of its own menu. It is dropped on loading, so
             // B_Save moves up to index 0 and three links remain.
             R.WriteString(QStringLiteral("ItemName"), QStringLiteral("S_File"));
         },
         [](TF_BarStore* F) {
             TBarItemLinks* L = F->BarManager1->Bars()->Items(1)->ItemLinks();
             ASSERT_EQ(L->Count(), 6);
             EXPECT_EQ(L->Items(5)->UserWidth(), 20);
             EXPECT_EQ(L->Items(4)->UserWidth(), 600);
             EXPECT_EQ(L->Items(3)->Item(), F->B_Right);
             EXPECT_EQ(L->Items(3)->UserWidth(), 0);
             EXPECT_EQ(F->S_File->ItemLinks()->Count(), 3);
             EXPECT_EQ(F->S_File->ItemLinks()->Items(0)->Item(), F->B_Save);
         }},
        {"a missing bar key and a manager key of wrong values",
         [&](TRegistry& R) {
             // A bar whose key is missing is hidden, unlike a bar whose key is there with a value
             // missing, which is shown. The bar after it still loads.
             R.DeleteKey(K + QStringLiteral("\\Bar1"));
             Open(R, "");
             R.WriteString(QStringLiteral("LargeIcons"), QStringLiteral("tak"));
         },
         [](TF_BarStore* F) {
             EXPECT_FALSE(F->BarManager1->LargeIcons());
             EXPECT_FALSE(F->BarManager1->Bars()->Items(1)->Visible());
             EXPECT_TRUE(F->BarManager1->Bars()->Items(2)->Visible());
         }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Starts each case afresh, because the form checked in the case before saved its layout
        // again when it was freed.
        TRegistry().DeleteKey(K);
        // Creating a form and freeing it at once writes the good store that Damage then spoils.
        std::unique_ptr<TF_BarStore, TFreeObject>(NewForm()).reset();
        {
            TRegistry R;
            C.Damage(R);
        }
        // Declared outside the macro so that the form is still there for Check; it is freed at the
        // end of each round.
        std::unique_ptr<TF_BarStore, TFreeObject> F;
        ASSERT_NO_THROW(F.reset(NewForm()));
        C.Check(F.get());
    }
}

// Here the whole file is replaced by hand-written text, so a form meets stores that saving would
// not produce: lines that are no INI syntax, numbers out of range and sections with values left
// out.
TEST_F(LayoutStoreTest, DamagedIniStoreLoadsWhatItCan) {
    UseStore(false, true);
    // In the second text links 0 to 2 have no section, and link 3 must still be found.
    // UserDefine=255 turns on every flag, although neither a caption nor a glyph is given.
    const std::vector<std::pair<const char*, const char*>> Texts = {
        {"garbage", "\x01\x02[[[\n=\n[F_BarStore.BarManager1.Main\nBarCount=x\n"},
        {"counts out of range",
         "[F_BarStore.BarManager1.Main]\nBarCount=2147483647\n"
         "[F_BarStore.BarManager1.Bar1]\nRow=1\nItemLinkCount=2147483647\nDockingStyle=17\nVisible=1\n"
         "[F_BarStore.BarManager1.Bar1.ItemLink3]\nItemName=B_Left\nUserDefine=255\nUserWidth=-5\nUserPaintStyle=-3\n"},
        {"a bar section without Row", "[F_BarStore.BarManager1.Main]\nBarCount=3\n[F_BarStore.BarManager1.Bar0]\nVisible=1\n"},
    };
    for (const auto& [Name, Text] : Texts) {
        SCOPED_TRACE(Name);
        QFile F(IniName());
        // Truncate is needed from the second round on, since the form of the round before has
        // saved its own layout to this file.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Text);
        F.close();
        std::unique_ptr<TF_BarStore, TFreeObject> Form;
        ASSERT_NO_THROW(Form.reset(NewForm()));
        TBars* B = Form->BarManager1->Bars();
        EXPECT_EQ(B->Count(), 3);
        if (String(Name) == QStringLiteral("counts out of range")) {
            EXPECT_EQ(B->Items(1)->DockingStyle(), dsTop);
            EXPECT_TRUE(B->Items(1)->Visible());
            // The three missing links are passed over without leaving empty places, so link 3 of
            // the file becomes link 0 of the bar.
            ASSERT_EQ(B->Items(1)->ItemLinks()->Count(), 1);
            TBarItemLink* L = B->Items(1)->ItemLinks()->Items(0);
            EXPECT_EQ(L->Item(), Form->B_Left);
            // The width of -5 is raised to the lower limit of 20, and the paint style of -3 falls
            // back to the standard one.
            EXPECT_EQ(L->UserWidth(), 20);
            EXPECT_EQ(L->UserPaintStyle(), psStandard);
            // BarCount covers this bar too, but it has no section, so it is hidden.
            EXPECT_FALSE(B->Items(0)->Visible());
        }
        if (String(Name) == QStringLiteral("a bar section without Row")) {
            EXPECT_FALSE(B->Items(0)->Visible());  // not present: hidden like every bar
            EXPECT_FALSE(B->Items(1)->Visible());
        }
    }
}
