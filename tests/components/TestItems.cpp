/*
 * Makes the members of the test item and the data module reachable by name, and gives the tests
 * their event handlers and a private settings registry. Fields bound to an item name its
 * properties as text, so those strings must match the ones registered here. The handlers keep
 * their values in the data module itself.
 */
#include "TestItems.h"

#include "objects/tools/Settings.h"

#include "TestSupport.h"

// Getter and setter are the same member, so a write through a property lands in the item directly,
// with no check or notification. A string changed here still compiles, but a binding by the old
// name, such as "CountFormula", no longer matches.
BEGIN_CLASS(TTestItem, TPersistent)
    PROPERTY("Symbol", &TTestItem::Symbol, &TTestItem::Symbol)
    PROPERTY("Visible", &TTestItem::Visible, &TTestItem::Visible)
    PROPERTY("Portrait", &TTestItem::Portrait, &TTestItem::Portrait)
    PROPERTY("Landscape", &TTestItem::Landscape, &TTestItem::Landscape)
    PROPERTY("Typ", &TTestItem::Typ, &TTestItem::Typ)
    PROPERTY("Style", &TTestItem::Style, &TTestItem::Style)
    PROPERTY("Nel", &TTestItem::Nel, &TTestItem::Nel)
    PROPERTY("L", &TTestItem::L, &TTestItem::L)
    PROPERTY("L2", &TTestItem::L2, &TTestItem::L2)
    PROPERTY("L2Formula", &TTestItem::L2Formula, &TTestItem::L2Formula)
    PROPERTY("Count", &TTestItem::Count, &TTestItem::Count)
    PROPERTY("CountFormula", &TTestItem::CountFormula, &TTestItem::CountFormula)
    PROPERTY("Level", &TTestItem::Level, &TTestItem::Level)
    PROPERTY("Grey", &TTestItem::Grey, &TTestItem::Grey)
END_CLASS

BEGIN_CLASS(TDM_FieldTest, TDataModule)
    PUBLISHED_FIELD("LU_Types", &TDM_FieldTest::LU_Types)
    PUBLISHED_FIELD("R_Item", &TDM_FieldTest::R_Item)
    PUBLISHED_FIELD("PF_Symbol", &TDM_FieldTest::PF_Symbol)
    PUBLISHED_FIELD("PF_Visible", &TDM_FieldTest::PF_Visible)
    PUBLISHED_FIELD("PF_Portrait", &TDM_FieldTest::PF_Portrait)
    PUBLISHED_FIELD("PF_Landscape", &TDM_FieldTest::PF_Landscape)
    PUBLISHED_FIELD("PF_Typ", &TDM_FieldTest::PF_Typ)
    PUBLISHED_FIELD("PF_Nel", &TDM_FieldTest::PF_Nel)
    PUBLISHED_FIELD("PF_Count", &TDM_FieldTest::PF_Count)
    PUBLISHED_FIELD("PF_L", &TDM_FieldTest::PF_L)
    PUBLISHED_FIELD("PF_L2", &TDM_FieldTest::PF_L2)
    PUBLISHED_FIELD("PF_Level", &TDM_FieldTest::PF_Level)
    PUBLISHED_FIELD("PF_Grey", &TDM_FieldTest::PF_Grey)
    PUBLISHED_FIELD("PF_Lall", &TDM_FieldTest::PF_Lall)
    PUBLISHED_FIELD("DF_Note", &TDM_FieldTest::DF_Note)
    PUBLISHED_FIELD("DF_Flag", &TDM_FieldTest::DF_Flag)
    PUBLISHED_FIELD("DF_Kind", &TDM_FieldTest::DF_Kind)
    PUBLISHED_FIELD("DF_Factor", &TDM_FieldTest::DF_Factor)
    PUBLISHED_FIELD("DF_Steps", &TDM_FieldTest::DF_Steps)
    PUBLISHED_FIELD("EF_Name", &TDM_FieldTest::EF_Name)
    PUBLISHED_FIELD("EF_Power", &TDM_FieldTest::EF_Power)
    PUBLISHED_METHOD("NameGet", &TDM_FieldTest::NameGet)
    PUBLISHED_METHOD("NameSet", &TDM_FieldTest::NameSet)
    PUBLISHED_METHOD("PowerGet", &TDM_FieldTest::PowerGet)
    PUBLISHED_METHOD("PowerSet", &TDM_FieldTest::PowerSet)
END_CLASS

void TDM_FieldTest::NameGet(TObject*, String& Text, bool, bool&) { Text = Name_; }
// The text goes into the member NameGet reads, and the flag stays as the caller set it.
void TDM_FieldTest::NameSet(TObject*, const String& Text, bool&) { Name_ = Text; }
// Gives EmptyFloat until PowerSet or a test stores a number.
void TDM_FieldTest::PowerGet(TObject*, double& Value) { Value = Power; }
void TDM_FieldTest::PowerSet(TObject*, double Value) { Power = Value; }

// The folder is set before the stores are created, so that they are made with the test folder in
// place. Folder and stores are reached through free functions, not held by this object: two
// objects alive at once would share them, and the first destroyed would free the stores under the
// other.
TTestSettings::TTestSettings() {
    SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
    CreateSettingsStores();
}

// Undoes the constructor in reverse: the stores go while their folder is still set.
TTestSettings::~TTestSettings() {
    FreeSettingsStores();
    SetRegistryFolder(QString());
}
