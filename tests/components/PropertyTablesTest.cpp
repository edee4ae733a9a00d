// The property tables of the classes form resources name: a fresh component writes only what the
// resources always carry, and each class publishes the settings its kind uses.
#include "components/GeneratedLookUps.h"
#include "components/NumericFields.h"

#include "platform/core/FormResources.h"

#include <gtest/gtest.h>

namespace {
// Lets the checks compare with plain literals and print readable text on failure.
std::string U(const QString& S) { return S.toStdString(); }

// The properties written for a fresh component, one "Name = value" per line.
String FreshText(TClass Class) {
    // Owns the component made below, so it is freed when the function returns, after its text has
    // been taken.
    TComponent Owner(nullptr);
    // Creating through the class reference lets one function serve every class in the table.
    TComponent* C = Class->NewComponent(&Owner);
    C->SetName(QStringLiteral("X"));
    String Text = WriteComponentToText(C);
    // Skipping empty parts matters for removeLast below: a trailing newline would otherwise leave
    // an empty last entry, and "end" would stay in the result.
    QStringList Lines = Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both frame lines go, so a component that stores no property yields an empty string. The name
    // X goes with the first line.
    Lines.removeFirst();  // object X: TClass
    Lines.removeLast();   // end
    // Strips the indentation that nested lines carry.
    for (QString& L : Lines) L = L.trimmed();
    // Joined with semicolons, not line breaks, so that several properties fit in one literal, such
    // as "Columns = 0;AddEditItem = False".
    return Lines.join(QLatin1Char(';'));
}
}  // namespace

TEST(PropertyTables, AFreshComponentWritesOnlyWhatIsAlwaysStored) {
    struct TCase {
        TClass Class;
        // Compared as a whole, so the order in which properties are written counts as well as
        // their values.
        const char* Text;
    } Cases[] = {
        {TPropertyStringField::StaticClass(), ""},
        {TDataStringField::StaticClass(), ""},
        {TEventStringField::StaticClass(), ""},
        {TPropertyBooleanField::StaticClass(), ""},
        {TDataBooleanField::StaticClass(), ""},
        {TPropertyLookUpField::StaticClass(), ""},
        {TDataLookUpField::StaticClass(), ""},
        {TPropertyFloatField::StaticClass(), ""},
        {TDataFloatField::StaticClass(), ""},
        {TEventFloatField::StaticClass(), ""},
        {TPropertyIntegerField::StaticClass(), ""},
        {TDataIntegerField::StaticClass(), ""},
        {TPropertyWordField::StaticClass(), ""},
        {TPropertyByteField::StaticClass(), ""},
        // Made with StoreEnabled False, which the resources carry.
        {TCalculatedField::StaticClass(), "StoreEnabled = False"},
        // Columns, AddEditItem and AddByLayer are always stored.
        {TLookUp::StaticClass(), "Columns = 0;AddEditItem = False"},
        {TSubLookUp::StaticClass(), "Columns = 0;AddEditItem = False"},
        {TNumLookUp::StaticClass(), "Columns = 0;AddEditItem = False"},
        {TColorLookUp::StaticClass(), "Columns = 0;AddByLayer = False"},
        // Pen lookups draw their own rows from their creation on.
        {TPenWidthLookUp::StaticClass(), "DrawStyle = ldsLookUpDraw;Columns = 0;AddByLayer = False"},
        {TFontSizeLookUp::StaticClass(), "Columns = 0;AddByLayer = False"},
        {TPrinterLookUp::StaticClass(), "Columns = 0"},
    };
    for (const TCase& C : Cases) EXPECT_EQ(U(FreshText(C.Class)), C.Text) << U(C.Class->ClassName());
}

TEST(PropertyTables, EachKindPublishesTheSettingsItUses) {
    struct TCase {
        TClass Class;
        // Neither list is complete: a property named in neither is not checked.
        std::initializer_list<const char*> Has;
        // Guards against a setting published for the wrong kind. For example, TDataFloatField has
        // Value but not ValueProperty, and TPropertyStringField has ValueProperty but not Value.
        std::initializer_list<const char*> HasNot;
    } Cases[] = {
        {TPropertyStringField::StaticClass(),
         {"Caption", "TabCaption", "Hint", "Required", "Calculated", "ErrorColor", "InherOptions", "ReadOnly", "Cat",
          "LenCompare", "LookUp", "MultyLine", "FormulaEnabled", "ValueProperty", "OnGetGlyph"},
         {"Value", "MinValue", "FormulaProperty"}},
        {TPropertyBooleanField::StaticClass(), {"GroupIndex", "DisplayValues", "Value", "ValueProperty"}, {"MultyLine"}},
        {TDataLookUpField::StaticClass(), {"ValueMode", "AcceptNotLookUpValues", "Value", "SetTextMode"}, {"NumFp"}},
        {TPropertyFloatField::StaticClass(),
         {"NumFp", "DisplayScale", "MinValue", "MaxValue", "Increment", "InherNumOptions", "FormulaProperty"},
         {"FormulaEnabled", "Value"}},
        {TDataFloatField::StaticClass(), {"FormulaEnabled", "Value", "Formula"}, {"ValueProperty"}},
        {TEventFloatField::StaticClass(), {"OnGetFormula", "OnSetFormula", "OnGetValue", "OnSetValue"}, {"Value"}},
        {TCalculatedField::StaticClass(), {"DisplayScale", "NumFp", "MinValue", "MaxValue", "OnCalculate", "Value"},
         {"FormulaEnabled", "ValueProperty"}},
        {TPropertyWordField::StaticClass(), {"MinValue", "MaxValue", "ValueMode", "Increment", "FormulaProperty"}, {"NumFp"}},
        {TLookUp::StaticClass(), {"Caption", "DrawStyle", "Columns", "SlimRows", "Items", "Images", "OnEditItems"}, {"LookUp"}},
        {TSubLookUp::StaticClass(), {"LookUp", "SubSetType", "ItemsSubSet", "OnEditItems"}, {"Items"}},
        {TColorLookUp::StaticClass(), {"AddByLayer", "GlyphShape", "RGBColors", "OnEditItems"}, {"Items"}},
        {TFontLookUp::StaticClass(), {"AddByLayer", "FontDevice", "FontOptions", "DisplayStyle"}, {"Items"}},
    };
    for (const TCase& C : Cases) {
        // GetPropInfo returns null for a name the class does not publish, so the same call serves
        // both lists.
        for (const char* N : C.Has)
            EXPECT_NE(GetPropInfo(C.Class, QString::fromLatin1(N)), nullptr) << U(C.Class->ClassName()) << " " << N;
        for (const char* N : C.HasNot)
            EXPECT_EQ(GetPropInfo(C.Class, QString::fromLatin1(N)), nullptr) << U(C.Class->ClassName()) << " " << N;
    }
    // Defaults that depend on the kind.
    TComponent Owner(nullptr);
    // The first table expects a fresh field of this class to write nothing. The value set at
    // creation and the default its property table declares must therefore agree; changing one
    // alone would put MinValue or MaxValue into the text.
    auto* W = new TPropertyWordField(&Owner);
    EXPECT_EQ(W->MinValue(), 0);
    // One below 65535, the largest 16-bit value; the byte field likewise stops at 254, one below
    // 255.
    EXPECT_EQ(W->MaxValue(), 65534);
    auto* B = new TPropertyByteField(&Owner);
    EXPECT_EQ(B->MaxValue(), 254);
    auto* I = new TPropertyIntegerField(&Owner);
    // Two above the smallest 32-bit integer, -2147483648, whereas the maximum is the full
    // 2147483647. The range is not symmetric.
    EXPECT_EQ(I->MinValue(), -2147483646);
    EXPECT_EQ(I->MaxValue(), 2147483647);
    auto* F = new TPropertyFloatField(&Owner);
    EXPECT_EQ(F->MinValue(), 0);
    // The default maximum lies below the minimum of 0, so the pair cannot be used as an ordinary
    // range. Code that clamps to it has to allow for this case.
    EXPECT_EQ(F->MaxValue(), -1);
    EXPECT_EQ(F->DisplayScale(), 1);
    EXPECT_EQ(F->Alignment(), taxRightJustify);
    // Entry mode and alignment depend on the kind: a float field inserts and aligns right, while
    // the string field below replaces and aligns left.
    EXPECT_EQ(F->SetTextMode(), stmInsert);
    EXPECT_EQ(F->ErrorColor(), clRed);
    EXPECT_EQ(F->BackGroundColor(), clFieldNone);
    auto* S = new TPropertyStringField(&Owner);
    EXPECT_EQ(S->SetTextMode(), stmReplace);
    EXPECT_EQ(S->Alignment(), taxLeftJustify);
    // Required starts out true although a fresh string field writes nothing, so true counts as the
    // default and is left out of the text.
    EXPECT_TRUE(S->Required());
}
