// Lookups of every kind read from a form resource: their rows, finds, and the resource written back.
#include "components/GeneratedLookUps.h"

#include "platform/core/DataModule.h"
#include "platform/core/FormResources.h"

#include <gtest/gtest.h>

namespace {
// toStdString gives UTF-8, so the result compares directly with narrow literals that hold Polish
// letters.
std::string U(const QString& S) { return S.toStdString(); }

// The class name is also the name passed to FormResourceText below, so renaming the class means
// renaming the resource.
class TDM_LookUpTest : public TDataModule {
    DECLARE_CLASS(TDM_LookUpTest, TDataModule)
public:
    explicit TDM_LookUpTest(TComponent* Owner) : TDataModule(Owner) {}
    TLookUp* LU_Base = nullptr;
    TSubLookUp* SL_Sub = nullptr;
    TStringsLookUp* STL_Rooms = nullptr;
    TNumLookUp* NL_Share = nullptr;
    TColorLookUp* CL_Colour = nullptr;
    TFontStyleLookUp* FS_Style = nullptr;
    TActionsLookUp* AL_Zoom = nullptr;
    TAction* A_ZoomIn = nullptr;
};

// The test never sets these pointers itself. Creating the module from its resource fills them
// through this table, so a field left out here would stay null.
BEGIN_CLASS(TDM_LookUpTest, TDataModule)
    PUBLISHED_FIELD("LU_Base", &TDM_LookUpTest::LU_Base)
    PUBLISHED_FIELD("SL_Sub", &TDM_LookUpTest::SL_Sub)
    PUBLISHED_FIELD("STL_Rooms", &TDM_LookUpTest::STL_Rooms)
    PUBLISHED_FIELD("NL_Share", &TDM_LookUpTest::NL_Share)
    PUBLISHED_FIELD("CL_Colour", &TDM_LookUpTest::CL_Colour)
    PUBLISHED_FIELD("FS_Style", &TDM_LookUpTest::FS_Style)
    PUBLISHED_FIELD("AL_Zoom", &TDM_LookUpTest::AL_Zoom)
    PUBLISHED_FIELD("A_ZoomIn", &TDM_LookUpTest::A_ZoomIn)
END_CLASS
}  // namespace

TEST(LookUpResource, EveryKindListsFindsAndWritesItselfBack) {
    // Registration comes before Create, so that class names met in the resource can be resolved
    // while the module is built.
    RegisterClasses({TDM_LookUpTest::StaticClass(), TActionList::StaticClass(), TAction::StaticClass()});
    auto* DM = Create<TDM_LookUpTest>(nullptr);
    // The subset: Id 3 is an item of the source, Id 9 too, 200 is not and goes.
    ASSERT_EQ(DM->SL_Sub->GetCount(), 2);
    EXPECT_EQ(U(DM->SL_Sub->GetItem(1)->GetCaption()), "Kurek");
    EXPECT_FALSE(DM->SL_Sub->ItemsSubSet()->Contains(200));
    EXPECT_EQ(DM->SL_Sub->IndexOfCaption(QStringLiteral("k")), 1);
    // The result is a position within the subset, not in the source: Id 3 is the first row kept.
    EXPECT_EQ(DM->SL_Sub->IndexOfId(3), 0);

    EXPECT_EQ(DM->STL_Rooms->GetCount(), 3);
    EXPECT_EQ(DM->STL_Rooms->IndexOfIdStr(QStringLiteral("Salon")), 1);
    EXPECT_EQ(DM->STL_Rooms->IndexOfCaption(QStringLiteral("biuro")), 2);

    ASSERT_EQ(DM->NL_Share->GetCount(), 20);
    // The number is padded with spaces. Row 0 is 5 and row 19 is 100, which fits steps of 5: 5 +
    // 19 * 5 = 100.
    EXPECT_EQ(U(DM->NL_Share->GetItem(0)->GetCaption()), "    5 %");
    // The hint is built around the finished caption, which brings its own padding and percent
    // sign, hence the second one.
    EXPECT_EQ(U(DM->NL_Share->GetItem(0)->GetHint()), "Udział mocy grzejnika     5 % %");
    EXPECT_EQ(DM->NL_Share->GetItem(19)->GetId(), 19);
    // IdStr holds the bare number, without the padding and percent sign of the caption.
    EXPECT_EQ(DM->NL_Share->IndexOfIdStr(QStringLiteral("100")), 19);

    EXPECT_EQ(DM->CL_Colour->GetCount(), 18);
    EXPECT_EQ(DM->CL_Colour->IndexOfCaption(QStringLiteral("Czerwony")), 6);
    EXPECT_EQ(DM->FS_Style->GetCount(), 9);
    EXPECT_EQ(DM->FS_Style->IndexOfCaption(QStringLiteral("Pogrubiona")), 3);

    // Written back: the same text (always-stored settings included), less the member the subset lost.
    const String Text = WriteComponentResText(DM);
    String Resource = FormResourceText(QStringLiteral("TDM_LookUpTest"));
    // Member 200 is bit 0 of byte 25 (200 / 8 = 25, remainder 0), so losing it turns that 01 into
    // 00. The brace in the pattern ties the match to the end of the value.
    Resource.replace(QStringLiteral("0000000001000000000000}"), QStringLiteral("0000000000000000000000}"));
    EXPECT_EQ(U(Text), U(Resource));

    ASSERT_EQ(DM->AL_Zoom->GetCount(), 2);
    EXPECT_EQ(U(DM->AL_Zoom->GetItem(0)->GetHint()), "Powiększ rysunek");
    EXPECT_EQ(DM->AL_Zoom->IndexOfCaption(QStringLiteral("pomniejsz")), 1);
    // The module was created without an owner, so the test has to free it.
    FreeObject(DM);
}
