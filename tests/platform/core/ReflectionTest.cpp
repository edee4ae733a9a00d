/*
 * Tests access to published members by name, from the tables that BEGIN_CLASS blocks declare down
 * to the values read and written through them. Local classes supply special cases such as
 * redeclared properties, stored tests and names differing only in case, while the Reflection
 * fixture gives a fresh owned TGadget to the tests of reading, writing and linking. Further tests
 * cover the making of the tables on first look-up, the name index beneath them, set text and the
 * TValue conversions. The lazy and warm classes must stay untouched outside their own tests,
 * because those begin by expecting that no table exists.
 */
#include "CoreTestClasses.h"

#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>

using namespace CoreTest;

namespace {
// A descendant that adds a property and publishes an inherited one again with another default.
class TBigGadget : public TGadget {
    DECLARE_CLASS(TBigGadget, TGadget)
public:
    // The constructor has to set the same 10 that the redeclared Count gives as its DEFAULT. If
    // the two differed, a newly made object would no longer count as having its default value.
    explicit TBigGadget(TComponent* Owner) : TGadget(Owner) { FCount = 10; }
    Integer FDepth = 0;
};
// Count is bound to the ancestor's own FCount, so no second storage appears: only the default and
// the declaring class change.
BEGIN_CLASS(TBigGadget, TGadget)
    PROPERTY("Depth", &TBigGadget::FDepth, &TBigGadget::FDepth)
    PROPERTY("Count", &TGadget::FCount, &TGadget::FCount) DEFAULT(10)
END_CLASS

// Indexed properties through callables.
class TBox : public TComponent {
    DECLARE_CLASS(TBox, TComponent)
public:
    explicit TBox(TComponent* Owner) : TComponent(Owner) {}
    Integer Coords[2] = {0, 0};
};
// Each accessor takes the object as its first argument and fixes the index itself, so two
// properties share one array: Left is Coords[0] and Top is Coords[1].
BEGIN_CLASS(TBox, TComponent)
    PROPERTY("Left", [](TBox* B) { return B->Coords[0]; }, [](TBox* B, Integer V) { B->Coords[0] = V; })
    PROPERTY("Top", [](TBox* B) { return B->Coords[1]; }, [](TBox* B, Integer V) { B->Coords[1] = V; })
END_CLASS

// Stored tests given as a lambda, as a function and as a flag.
class TLamp : public TComponent {
    DECLARE_CLASS(TLamp, TComponent)
public:
    using TComponent::TComponent;
    bool Lit = false;
    Integer Level = 0, Spare = 0, Serial = 0;
};
// The test is handed a TObject, so the cast is valid only while the function is used for
// properties of TLamp or its descendants.
bool LampLit(TObject* O) { return static_cast<TLamp*>(O)->Lit; }
// Level and Spare follow Lit at the moment of asking, one through a lambda and one through a
// function pointer. Serial has the fixed answer false, whatever Lit says.
BEGIN_CLASS(TLamp, TComponent)
    PROPERTY("Level", &TLamp::Level, &TLamp::Level) STORED([](TObject* O) { return static_cast<TLamp*>(O)->Lit; })
    PROPERTY("Spare", &TLamp::Spare, &TLamp::Spare) STORED(&LampLit)
    PROPERTY("Serial", &TLamp::Serial, &TLamp::Serial) STORED(false)
END_CLASS

// Classes that nothing else looks at: their member tables are made by the first look-up only.
class TLazyBase : public TComponent {
    DECLARE_CLASS(TLazyBase, TComponent)
public:
    using TComponent::TComponent;
    Integer Width = 0;
    void Clicked(TObject*) {}
};
// Width and Clicked are declared only here, so that a look-up through either descendant has to
// reach the ancestor's table for them.
BEGIN_CLASS(TLazyBase, TComponent)
    PROPERTY("Width", &TLazyBase::Width, &TLazyBase::Width) DEFAULT(0)
    PUBLISHED_METHOD("Clicked", &TLazyBase::Clicked)
END_CLASS

class TLazyLeft : public TLazyBase {
    DECLARE_CLASS(TLazyLeft, TLazyBase)
public:
    using TLazyBase::TLazyBase;
    Integer Height = 0;
};
BEGIN_CLASS(TLazyLeft, TLazyBase)
    PROPERTY("Height", &TLazyLeft::Height, &TLazyLeft::Height)
END_CLASS

class TLazyRight : public TLazyBase {
    // A sibling of TLazyLeft over the same base: a look-up in one branch must leave the other
    // without a table.
    DECLARE_CLASS(TLazyRight, TLazyBase)
public:
    using TLazyBase::TLazyBase;
    Integer Depth = 0;
};
BEGIN_CLASS(TLazyRight, TLazyBase)
    PROPERTY("Depth", &TLazyRight::Depth, &TLazyRight::Depth)
END_CLASS

// Classes warmed on one thread while another looks them up; nothing else looks at them.
ENUM(TWarmShade, wsPale, wsDeep, wsDark)

class TWarmPart : public TPersistent {
    DECLARE_CLASS(TWarmPart, TPersistent)
public:
    Integer Size = 0;
};
BEGIN_CLASS(TWarmPart, TPersistent)
    PROPERTY("Size", &TWarmPart::Size, &TWarmPart::Size)
END_CLASS

class TWarmBase : public TComponent {
    DECLARE_CLASS(TWarmBase, TComponent)
public:
    using TComponent::TComponent;
    TWarmPart* Part() const { return FPart.get(); }
    // The value goes to Assign and the pointer itself is not taken over, so FPart remains the
    // owner of its object. FPart is filled by its initializer, which lets the setter use it
    // without a null test.
    void SetPart(TWarmPart* V) { FPart->Assign(V); }
    std::unique_ptr<TWarmPart> FPart = std::make_unique<TWarmPart>();
    // A bare pointer to another component, not owned here, in contrast to Part.
    TComponent* Buddy = nullptr;
};
BEGIN_CLASS(TWarmBase, TComponent)
    PROPERTY("Part", &TWarmBase::Part, &TWarmBase::SetPart)
    PROPERTY("Buddy", &TWarmBase::Buddy, &TWarmBase::Buddy)
END_CLASS

class TWarmLeaf : public TWarmBase {
    // Shade and Clicked are declared here and Part in the ancestor, so the threads that look up
    // all three need the tables of both classes.
    DECLARE_CLASS(TWarmLeaf, TWarmBase)
public:
    using TWarmBase::TWarmBase;
    TWarmShade Shade = wsPale;
    void Clicked(TObject*) {}
};
BEGIN_CLASS(TWarmLeaf, TWarmBase)
    PROPERTY("Shade", &TWarmLeaf::Shade, &TWarmLeaf::Shade)
    PUBLISHED_METHOD("Clicked", &TWarmLeaf::Clicked)
END_CLASS

// Members whose names differ only in case, in one class and across a descendant.
class TTwinBase : public TComponent {
    DECLARE_CLASS(TTwinBase, TComponent)
public:
    using TComponent::TComponent;
    Integer Level = 0, LevelAgain = 0, Inner = 0;
    TComponent* Part = nullptr;
    TComponent* PartAgain = nullptr;
    void Pressed(TObject*) {}
    void PressedAgain(TObject*) {}
};
// The later twin wins: asking for "level" in any case gives the entry named "LEVEL", bound to
// LevelAgain. The same holds for the method "pressed" and the field "PART".
BEGIN_CLASS(TTwinBase, TComponent)
    PROPERTY("Level", &TTwinBase::Level, &TTwinBase::Level)
    PROPERTY("Inner", &TTwinBase::Inner, &TTwinBase::Inner)
    PROPERTY("LEVEL", &TTwinBase::LevelAgain, &TTwinBase::LevelAgain)
    PUBLISHED_METHOD("Pressed", &TTwinBase::Pressed)
    PUBLISHED_METHOD("pressed", &TTwinBase::PressedAgain)
    PUBLISHED_FIELD("Part", &TTwinBase::Part)
    PUBLISHED_FIELD("PART", &TTwinBase::PartAgain)
END_CLASS

class TTwinLeaf : public TTwinBase {
    DECLARE_CLASS(TTwinLeaf, TTwinBase)
public:
    using TTwinBase::TTwinBase;
    Integer Outer = 0, InnerAgain = 0;
};
// For this class "inner" hides the ancestor's "Inner", while a look-up that starts at TTwinBase
// still finds the ancestor's entry.
BEGIN_CLASS(TTwinLeaf, TTwinBase)
    PROPERTY("Outer", &TTwinLeaf::Outer, &TTwinLeaf::Outer)
    PROPERTY("inner", &TTwinLeaf::InnerAgain, &TTwinLeaf::InnerAgain)
END_CLASS

class Reflection : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so changes one test makes to G, even dropping its
    // font, do not reach the next.
    void SetUp() override {
        RegisterTestClasses();
        Owner.reset(new TComponent(nullptr));
        G = new TGadget(Owner.get());
        G->SetName(QStringLiteral("G"));
    }
    std::unique_ptr<TComponent, TFreeObject> Owner;
    // Not freed by the fixture: the component is created with Owner as its owner and goes when
    // Owner is freed.
    TGadget* G = nullptr;
};

// In and Out are kept apart because the stored type decides what comes back: the number 66 written
// to Letter is read as the text "B", and true written to Count is read as -1.
struct TRoundTrip {
    const char* Name;
    TValue In;
    TValue Out;  // GetPropValue with PreferStrings
};

TEST_F(Reflection, SetAndGetEveryKindByName) {
    const TRoundTrip Cases[] = {
        {"Short", TValue(-128), TValue(-128)},
        {"Byte", TValue(255), TValue(255)},
        {"Small", TValue(-32768), TValue(-32768)},
        {"Word", TValue(65535), TValue(65535)},
        {"Count", TValue(QStringLiteral(" 12 ")), TValue(12)},
        {"Count", TValue(2.5), TValue(2)},  // halves to even
        {"Count", TValue(3.5), TValue(4)},
        {"Count", TValue(QStringLiteral("7,5")), TValue(8)},
        {"Count", TValue(true), TValue(-1)},
        {"Cardinal", TValue(Int64(4000000000)), TValue(Int64(4000000000))},
        {"Big", TValue(Int64(-9000000000)), TValue::FromInt64(-9000000000)},
        {"Factor", TValue(QStringLiteral("1,25")), TValue(1.25)},
        {"Factor", TValue(QStringLiteral("1.25")), TValue(1.25)},
        {"Factor", TValue(3), TValue(3.0)},
        {"Ratio", TValue(0.5), TValue(0.5)},
        {"Caption", TValue(QStringLiteral("Zawór")), TValue(QStringLiteral("Zawór"))},
        {"Caption", TValue(1.5), TValue(QStringLiteral("1,5"))},
        {"Letter", TValue(QStringLiteral("ż")), TValue(QStringLiteral("ż"))},
        {"Letter", TValue(66), TValue(QStringLiteral("B"))},
        {"Visible", TValue(QStringLiteral("false")), TValue(false)},
        {"Visible", TValue(1), TValue(true)},
        {"Style", TValue(QStringLiteral("GSFLAT")), TValue(QStringLiteral("gsFlat"))},
        {"Style", TValue(2), TValue(QStringLiteral("gsSunken"))},
        {"Options", TValue(QStringLiteral("[goWrap, goHidden]")), TValue(QStringLiteral("goWrap,goHidden"))},
        {"Options", TValue(QStringLiteral("goBold")), TValue(QStringLiteral("goBold"))},
        {"Options", TValue(5), TValue(QStringLiteral("goAutoSize,goBold"))},
        {"Options", TValue(QStringLiteral("[]")), TValue(QString())},
        {"Color", TValue(0x123456), TValue(0x123456)},
        {"Font.Name", TValue(QStringLiteral("Arial")), TValue(QStringLiteral("Arial"))},
        {"font.size", TValue(12), TValue(12)},
    };
    // The cases share one object and run in order, so repeated names overwrite the earlier value.
    // For Options, 5 is 1 + 4, bits 0 and 2, which reads back as "goAutoSize,goBold"; the elements
    // are listed in order of their bits and without brackets.
    for (const TRoundTrip& C : Cases) {
        SCOPED_TRACE(C.Name);
        SetPropValue(G, QString::fromLatin1(C.Name), C.In);
        EXPECT_EQ(GetPropValue(G, QString::fromLatin1(C.Name)), C.Out)
            << GetPropValue(G, QString::fromLatin1(C.Name)).AsString().toStdString();
    }
    // Without PreferStrings enumerations and sets give their ordinal and bit image.
    SetPropValue(G, QStringLiteral("Style"), TValue(QStringLiteral("gsSunken")));
    // The ordinal counts from zero: gsFlat 0, gsRaised 1, gsSunken 2.
    EXPECT_EQ(GetPropValue(G, QStringLiteral("Style"), false), TValue(2));
    SetPropValue(G, QStringLiteral("Options"), TValue(QStringLiteral("goWrap,goHidden")));
    // goWrap is bit 1 and goHidden is bit 3, so the image is 2 + 8 = 10.
    EXPECT_EQ(GetPropValue(G, QStringLiteral("Options"), false), TValue(10));
    // Typed access by name follows dotted paths too.
    SetOrdProp(G, QStringLiteral("Font.Size"), 14);
    EXPECT_EQ(GetOrdProp(G, QStringLiteral("font.size")), 14);
    EXPECT_EQ(G->Font()->Size, 14);
}

TEST_F(Reflection, SettersRunWithTheirSideEffects) {
    // The hint is filled first so that its clearing by the Caption setter can be seen. A write
    // that went straight to the field would leave the old text.
    G->FHint = QStringLiteral("old hint");
    SetPropValue(G, QStringLiteral("Caption"), TValue(QStringLiteral("New")));
    EXPECT_TRUE(G->FHint.isEmpty());
    SetPropValue(G, QStringLiteral("Scale"), TValue(0));
    // The setter does not accept the 0 as it is: the field holds 1 afterwards.
    EXPECT_EQ(G->FScale, 1);
    SetPropValue(G, QStringLiteral("Font.Name"), TValue(QStringLiteral("Arial")));
    // The dotted path ends in the font's own setter, which counts one change.
    EXPECT_EQ(G->Font()->Changes, 1);
    EXPECT_EQ(GetPropValue(G, QStringLiteral("Summary")), TValue(QStringLiteral("New/0")));
}

TEST_F(Reflection, ComponentReferencesAndEventsByName) {
    auto* Other = new TGadget(Owner.get());
    Other->SetName(QStringLiteral("Other"));
    // The text is taken as a component name and resolved ignoring case; Other is found beside G
    // under the same owner. Reading gives the name as the component spells it.
    SetPropValue(G, QStringLiteral("Buddy"), TValue(QStringLiteral("other")));
    EXPECT_EQ(G->FBuddy, Other);
    EXPECT_EQ(GetPropValue(G, QStringLiteral("Buddy")), TValue(QStringLiteral("Other")));
    // A null value clears a reference, and a cleared reference reads back as null, not as an empty
    // text.
    SetPropValue(G, QStringLiteral("Buddy"), TValue());
    EXPECT_EQ(G->FBuddy, nullptr);
    EXPECT_TRUE(GetPropValue(G, QStringLiteral("Buddy")).IsNull());

    SetObjectProp(G, QStringLiteral("Buddy"), Other);
    EXPECT_EQ(GetObjectProp(G, QStringLiteral("Buddy")), Other);
    // A font is no component, so it cannot be what Buddy refers to. SetObjectProp checks the
    // object's class before storing the pointer and raises.
    TGadgetFont NotAComponent;
    EXPECT_THROW(SetObjectProp(G, QStringLiteral("Buddy"), &NotAComponent), EInvalidCast);

    // Events bind to published methods of the lookup root (the owner of the component).
    TTestModule Module(nullptr, TDataModule::TCreateNew{});
    // The gadget is owned by Module, which makes Module the place where the handler names below
    // are looked up.
    auto* Gadget = new TGadget(&Module);
    SetPropValue(Gadget, QStringLiteral("OnChange"), TValue(QStringLiteral("gadgetchange")));
    Gadget->FOnChange(Gadget);
    EXPECT_EQ(Module.Changes, 1);
    // The name read back is the one under which the method was published, not the spelling used to
    // bind it.
    EXPECT_EQ(GetPropValue(Gadget, QStringLiteral("OnChange")), TValue(QStringLiteral("GadgetChange")));
    // Here the target object is given outright, so the look-up does not depend on who owns the
    // gadget.
    SetMethodProp(Gadget, QStringLiteral("OnGetText"), &Module, QStringLiteral("GadgetGetText"));
    String Text = QStringLiteral("x");
    Gadget->FOnGetText(Gadget, Text);  // reference parameter
    EXPECT_EQ(Text, QStringLiteral("x ()"));
    // Events compare by what they are bound to: binding by name gives the same event as binding
    // the member function in code.
    EXPECT_TRUE(Gadget->FOnGetText == TEvent<void(TObject*, String&)>(&Module, &TTestModule::GadgetGetText));
    EXPECT_THROW(SetMethodProp(Gadget, QStringLiteral("OnChange"), &Module, QStringLiteral("NotAHandler")),
                 EPropertyError);
    EXPECT_THROW(SetPropValue(Gadget, QStringLiteral("OnChange"), TValue(QStringLiteral("Missing"))), EPropertyError);
    // As with references, null unbinds the event; the failed bindings before it raised and are a
    // separate matter from clearing.
    SetPropValue(Gadget, QStringLiteral("OnChange"), TValue());
    EXPECT_FALSE(Gadget->FOnChange.Assigned());

    // Copying an event keeps whatever it is bound to, lambdas included.
    int Calls = 0;
    // A lambda has no published name, so a copy made by reading the name and binding it again
    // would lose it. The event itself has to be copied.
    G->FOnChange = [&Calls](TObject*) { ++Calls; };
    CopyMethodProp(Gadget, GetPropInfo(Gadget, QStringLiteral("OnChange")), G, GetPropInfo(G, QStringLiteral("OnChange")));
    Gadget->FOnChange(nullptr);
    EXPECT_EQ(Calls, 1);
    // OnGetText passes a String reference besides the sender and OnChange does not, so the handler
    // types differ and the copy is refused.
    EXPECT_THROW(CopyMethodProp(Gadget, GetPropInfo(Gadget, QStringLiteral("OnChange")), G,
                                GetPropInfo(G, QStringLiteral("OnGetText"))),
                 EPropertyError);
}

// EXPECT_THROW needs its exception class at compile time, so the table holds these labels and the
// switch in the test turns each into a class.
enum class TError { NotFound, ReadOnly, TypeCast, Overflow, Element, Property };

TEST_F(Reflection, EachErrorHasItsOwnException) {
    struct TCase {
        const char* Name;
        TValue Value;
        TError Error;
    };
    // The overflow rows sit just outside a range: 256 for a Byte that ends at 255, -129 for a
    // Short that begins at -128, 3 for a Style with ordinals 0 to 2, and 16 for Options, whose
    // four elements reach at most 1 + 2 + 4 + 8 = 15. A number out of range is an overflow, while
    // an unknown element name is a convert error.
    const TCase Cases[] = {
        {"Missing", TValue(1), TError::NotFound},
        {"Font.Missing", TValue(1), TError::NotFound},
        {"Count.Deeper", TValue(1), TError::NotFound},
        {"Summary", TValue(QStringLiteral("x")), TError::ReadOnly},
        {"Columns", TValue(), TError::ReadOnly},
        {"Count", TValue(QStringLiteral("abc")), TError::TypeCast},
        {"Count", TValue(), TError::TypeCast},
        {"Factor", TValue(QStringLiteral("1,2,3")), TError::TypeCast},
        {"Visible", TValue(QStringLiteral("maybe")), TError::TypeCast},
        {"Letter", TValue(QStringLiteral("ab")), TError::TypeCast},
        {"Byte", TValue(256), TError::Overflow},
        {"Short", TValue(-129), TError::Overflow},
        {"Word", TValue(-1), TError::Overflow},
        {"Count", TValue(Int64(3000000000)), TError::Overflow},
        {"Count", TValue(1e300), TError::Overflow},
        {"Style", TValue(3), TError::Overflow},
        {"Options", TValue(16), TError::Overflow},
        {"Style", TValue(QStringLiteral("gsRound")), TError::Element},
        {"Options", TValue(QStringLiteral("[goWrap, goNone]")), TError::Element},
        {"Buddy", TValue(QStringLiteral("Nobody")), TError::Element},
        {"Font", TValue(QStringLiteral("Arial")), TError::Property},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The write is wrapped so that it happens inside the EXPECT_THROW chosen below. That macro
        // also accepts descendants of the class it names.
        const auto Set = [&] { SetPropValue(G, QString::fromLatin1(C.Name), C.Value); };
        switch (C.Error) {
            case TError::NotFound: EXPECT_THROW(Set(), EPropertyNotFound); break;
            case TError::ReadOnly: EXPECT_THROW(Set(), EPropertyReadOnly); break;
            case TError::TypeCast: EXPECT_THROW(Set(), EVariantTypeCastError); break;
            case TError::Overflow: EXPECT_THROW(Set(), EVariantOverflowError); break;
            case TError::Element: EXPECT_THROW(Set(), EPropertyConvertError); break;
            case TError::Property: EXPECT_THROW(Set(), EPropertyError); break;
        }
    }
    // The three families do not overlap: a caller can tell them apart.
    EXPECT_THROW(GetPropValue(G, QStringLiteral("Nothing")), EPropertyNotFound);
    EXPECT_THROW(GetPropValue(G, QStringLiteral("Font")), EPropertyError);
    // Dropping the font leaves the path "Font.Name" with a null object in its middle. Access by
    // value raises then, while IsPublishedProp just answers false. This has to come after the
    // table, whose "Font.Missing" row expects the font to be there.
    G->FFont.reset();
    EXPECT_THROW(GetPropValue(G, QStringLiteral("Font.Name")), EPropertyError);
    EXPECT_FALSE(IsPublishedProp(G, QStringLiteral("Font.Name")));
    // A failed write leaves the old value.
    G->FCount = 5;
    // The conversion has to fail before the setter runs, otherwise the 5 would be lost.
    EXPECT_ANY_THROW(SetPropValue(G, QStringLiteral("Count"), TValue(QStringLiteral("x"))));
    EXPECT_EQ(G->FCount, 5);
}

TEST_F(Reflection, PropertiesAreListedAncestorsFirstAndFoundIgnoringCase) {
    TBigGadget Big(nullptr);
    std::vector<String> Names;
    for (const TPropInfo* P : GetPropList(TBigGadget::StaticClass())) Names.push_back(P->Name);
    // An assertion and not an expectation, because the lines below index into the list and would
    // read past its end if it were shorter.
    ASSERT_GE(Names.size(), 4u);
    EXPECT_EQ(Names[0], QStringLiteral("Name"));
    EXPECT_EQ(Names[1], QStringLiteral("Tag"));
    EXPECT_EQ(Names.back(), QStringLiteral("Depth"));
    EXPECT_EQ(std::count(Names.begin(), Names.end(), QStringLiteral("Count")), 1);
    // The descendant's declaration replaces the ancestor's, in the ancestor's place.
    const TPropInfo* Count = GetPropInfo(&Big, QStringLiteral("COUNT"));
    ASSERT_NE(Count, nullptr);
    // The owner of an entry is the class that declared it, which shows that the look-up reached
    // the redeclaration and not TGadget's entry.
    EXPECT_EQ(Count->Owner, TBigGadget::StaticClass());
    EXPECT_EQ(Count->Default, 10);
    EXPECT_TRUE(IsDefaultPropValue(&Big, Count));
    // Count keeps the position it has in the ancestor, counted from zero with Name and Tag at 0
    // and 1. Appending the redeclaration would have put it near Depth at the end.
    EXPECT_EQ(std::find(Names.begin(), Names.end(), QStringLiteral("Count")) - Names.begin(), 6);

    EXPECT_TRUE(IsPublishedProp(&Big, QStringLiteral("font.NAME")));
    EXPECT_FALSE(IsPublishedProp(&Big, QStringLiteral("Colour")));
    const TPropInfo* Style = GetPropInfo(TGadget::StaticClass(), QStringLiteral("Style"));
    EXPECT_EQ(Style->Kind, tkEnumeration);
    EXPECT_EQ(Style->Enum->Names(), (QStringList{QStringLiteral("gsFlat"), QStringLiteral("gsRaised"), QStringLiteral("gsSunken")}));
    EXPECT_EQ(GetPropInfo(TGadget::StaticClass(), QStringLiteral("Word"))->OrdType, otUWord);
    EXPECT_EQ(GetPropInfo(TGadget::StaticClass(), QStringLiteral("Ratio"))->FloatType, ftSingle);
    // Buddy points to a component that lives elsewhere and Font to a sub-object of the gadget.
    // Both are object properties, and IsReference tells them apart.
    EXPECT_TRUE(GetPropInfo(TGadget::StaticClass(), QStringLiteral("Buddy"))->IsReference);
    EXPECT_FALSE(GetPropInfo(TGadget::StaticClass(), QStringLiteral("Font"))->IsReference);
    EXPECT_EQ(GetPropInfo(TGadget::StaticClass(), QStringLiteral("Font"))->PropClass(), TGadgetFont::StaticClass());

    TBox Box(nullptr);
    // Goes through the lambda accessors: Top must reach the second element of the array.
    SetPropValue(&Box, QStringLiteral("Top"), TValue(7));
    EXPECT_EQ(Box.Coords[1], 7);
    EXPECT_EQ(GetPropValue(&Box, QStringLiteral("top")), TValue(7));
}

TEST(ReflectionTables, MadeByTheFirstLookUpOnceForAllThreads) {
    // Registering a class and finding it by name must not make its member table, so Info is still
    // null below. These checks hold only while nothing in the process has looked up a member of
    // the three classes.
    RegisterClasses({TLazyLeft::StaticClass(), TLazyRight::StaticClass()});
    EXPECT_EQ(GetClass(QStringLiteral("tlazyleft")), TLazyLeft::StaticClass());
    EXPECT_EQ(TLazyBase::StaticClass()->Info, nullptr);
    EXPECT_EQ(TLazyLeft::StaticClass()->Info, nullptr);
    EXPECT_EQ(TLazyRight::StaticClass()->Info, nullptr);

    // Several threads ask at once for an inherited member: one table, the same answer.
    std::vector<const TPropInfo*> Found(4, nullptr);
    std::vector<std::thread> Threads;
    // Each thread writes its own element and the vector is not resized meanwhile, so no lock is
    // needed; the results are read only after the joins.
    for (std::size_t I = 0; I < Found.size(); ++I)
        Threads.emplace_back([&Found, I] { Found[I] = GetPropInfo(TLazyLeft::StaticClass(), QStringLiteral("WIDTH")); });
    for (std::thread& T : Threads) T.join();
    ASSERT_NE(Found[0], nullptr);
    for (const TPropInfo* P : Found) EXPECT_EQ(P, Found[0]);
    // The entry belongs to the ancestor's table and is not copied into the descendant's. Making
    // the table of TLazyLeft therefore made that of TLazyBase too, but not that of TLazyRight.
    EXPECT_EQ(Found[0]->Owner, TLazyBase::StaticClass());
    EXPECT_NE(TLazyLeft::StaticClass()->Info, nullptr);
    EXPECT_NE(TLazyBase::StaticClass()->Info, nullptr);
    EXPECT_EQ(TLazyRight::StaticClass()->Info, nullptr);

    // The sibling's own table is made by its own first look-up: a list, a method.
    std::vector<String> Names;
    for (const TPropInfo* P : GetPropList(TLazyRight::StaticClass())) Names.push_back(P->Name);
    EXPECT_EQ(Names.back(), QStringLiteral("Depth"));
    EXPECT_EQ(std::count(Names.begin(), Names.end(), QStringLiteral("Width")), 1);
    EXPECT_NE(TLazyRight::StaticClass()->Info, nullptr);
    // The siblings share only what comes from their base: Height belongs to TLazyLeft and is not
    // found here, while the inherited Clicked is.
    EXPECT_EQ(GetPropInfo(TLazyRight::StaticClass(), QStringLiteral("Height")), nullptr);
    EXPECT_NE(FindPublishedMethod(TLazyRight::StaticClass(), QStringLiteral("clicked")), nullptr);
    // The registry outlives the test, so the two names are taken out again.
    UnRegisterClass(TLazyLeft::StaticClass());
    UnRegisterClass(TLazyRight::StaticClass());
}

TEST(ReflectionTables, MadeOnTwoThreadsAtOnceTheyAreTheSame) {
    const TClass Leaf = TWarmLeaf::StaticClass();
    // Asserted because the race below means something only if neither table exists yet.
    ASSERT_EQ(Leaf->Info, nullptr);
    ASSERT_EQ(TWarmBase::StaticClass()->Info, nullptr);

    // Both threads' first look-ups race to make the tables; both see the same ones.
    const TPropInfo* Shade[2] = {};
    const TPropInfo* Part[2] = {};
    const TMethodEntry* Clicked[2] = {};
    QStringList Shades[2];
    // Fills the slots of one thread. The two calls spell the names differently, so equal pointers
    // afterwards also show that case plays no part in the answer.
    auto Look = [&](int I, const QString& ShadeName, const QString& PartName) {
        Shade[I] = GetPropInfo(Leaf, ShadeName);
        Part[I] = GetPropInfo(Leaf, PartName);
        Clicked[I] = FindPublishedMethod(Leaf, QStringLiteral("clicked"));
        // The null test keeps a failed look-up from crashing inside the thread; the failure is
        // reported after the joins, where the pointers are asserted.
        if (Shade[I]) Shades[I] = Shade[I]->Enum->Names();
    };
    std::thread First([&] { Look(0, QStringLiteral("SHADE"), QStringLiteral("part")); });
    std::thread Second([&] { Look(1, QStringLiteral("shade"), QStringLiteral("Part")); });
    First.join();
    Second.join();

    for (int I = 0; I < 2; ++I) {
        SCOPED_TRACE(I);
        ASSERT_NE(Shade[I], nullptr);
        ASSERT_NE(Part[I], nullptr);
        EXPECT_EQ(Shade[I], GetPropInfo(Leaf, QStringLiteral("Shade")));
        // Asked through the descendant or through the declaring class, the entry is the same
        // object, so pointers to it can be compared.
        EXPECT_EQ(Part[I], GetPropInfo(TWarmBase::StaticClass(), QStringLiteral("Part")));
        EXPECT_EQ(Part[I]->Owner, TWarmBase::StaticClass());
        EXPECT_NE(Clicked[I], nullptr);
        EXPECT_EQ(Clicked[I], FindPublishedMethod(Leaf, QStringLiteral("Clicked")));
        EXPECT_EQ(Shades[I], (QStringList{QStringLiteral("wsPale"), QStringLiteral("wsDeep"), QStringLiteral("wsDark")}));
    }
    // Only the classes looked up have tables: the owned sub-object's class is left to its own first use.
    EXPECT_NE(TWarmBase::StaticClass()->Info, nullptr);
    EXPECT_EQ(TWarmPart::StaticClass()->Info, nullptr);
}

// The index over names kept elsewhere: the answers of the map it replaced (a later name that differs
// only in case takes the place of the earlier one), at sizes around each growth of its table.
TEST(NameIndex, AnswersAsTheMapOfNamesDid) {
    for (const int Count : {0, 1, 2, 3, 4, 6, 7, 12, 13, 100}) {
        // With Reserve the table gets its size beforehand, without it the table grows while names
        // are added. The answers must not depend on which way it went.
        for (const bool Reserved : {false, true}) {
            SCOPED_TRACE(testing::Message() << Count << (Reserved ? " reserved" : ""));
            std::vector<QString> Names;
            for (int K = 0; K < Count; ++K)
                // Every third name repeats an earlier one in upper case.
                Names.push_back(K % 3 == 2 ? Names[std::size_t(K - 1)].toUpper() : QStringLiteral("Name%1x").arg(K));
            // The names are complete before the first Add and are not changed afterwards, as the
            // index works over strings that the vector keeps.
            TNameIndex Index;
            std::unordered_map<QString, int, TNameHash, TNameEqual> Map;
            if (Reserved) Index.Reserve(Names.size());
            for (int K = 0; K < Count; ++K) {
                Index.Add(Names[std::size_t(K)], K);
                // insert_or_assign replaces the value of an equal key, which is the rule expected
                // of Add. With three names, "NAME1X" at 2 takes over from "Name1x" at 1, so both
                // spellings give 2 and the count is 2.
                Map.insert_or_assign(Names[std::size_t(K)], K);
            }
            EXPECT_EQ(Index.Count(), Map.size());
            for (const QString& N : Names) {
                for (const QString& Asked : {N, N.toLower(), N.toUpper()}) {
                    EXPECT_EQ(Index.Find(Asked), Map.at(N)) << Asked.toStdString();
                    // The overload that takes a hash computed by the caller must agree with the
                    // one that computes it.
                    EXPECT_EQ(Index.Find(Asked, NameHash::Hash(Asked)), Map.at(N)) << Asked.toStdString();
                }
            }
            for (const char* Missing : {"", "Name", "Name1", "Name1xy", "ame1x", "Other"}) {
                if (!Map.count(QString::fromLatin1(Missing))) {
                    // -1 stands for not found, and it must hold for near misses such as "Name1",
                    // "Name1xy" and "ame1x" beside a real "Name1x". The round with no names asks
                    // the same of an index that is still empty.
                    EXPECT_EQ(Index.Find(QString::fromLatin1(Missing)), -1) << Missing;
                }
            }
        }
    }
}

// Names equal but for case hash alike at every length, whether a block of four is ASCII or not
// (the Kelvin sign folds to 'k', the long s to 's'); unequal names are told apart by Equal.
TEST(NameIndex, NamesEqualButForCaseHashAlike) {
    // The pairs vary in length, so that names shorter than a block, exactly one block long and
    // with a remainder are covered. In the nine-character pair the non-ASCII letter falls in the
    // first four characters and plain ASCII follows.
    const std::pair<const char16_t*, const char16_t*> Same[] = {
        {u"a", u"A"},         {u"Ab", u"aB"},          {u"abc", u"ABC"},          {u"Name", u"nAME"},
        {u"Names", u"NAMES"}, {u"Caption_1", u"CAPTION_1"}, {u"kelvin", u"\u212Aelvin"}, {u"Klasa", u"\u212Alasa"},
        {u"is", u"i\u017F"},  {u"\u0141\u00F3d\u017A", u"\u0142\u00D3D\u0179"}, {u"ab\u00C9cdefgh", u"AB\u00E9CDEFGH"},
        {u"", u""},
    };
    for (const auto& [A, B] : Same) {
        const QString SA = QString::fromUtf16(A), SB = QString::fromUtf16(B);
        SCOPED_TRACE(SA.toStdString());
        EXPECT_TRUE(NameHash::Equal(SA, SB));
        // Equal names with unequal hashes would be lost to the index, since a look-up starts from
        // the hash. This check states the rule itself, and the Find below shows its effect.
        EXPECT_EQ(NameHash::Hash(SA), NameHash::Hash(SB));
        TNameIndex Index;
        Index.Add(SA, 7);
        EXPECT_EQ(Index.Find(SB), 7);
    }
    // Characters the hash merges are still different names.
    const std::pair<const char16_t*, const char16_t*> Different[] = {
        {u"a@", u"a`"}, {u"a[", u"a{"}, {u"ab", u"abc"}, {u"abcd", u"abce"}, {u"abcde", u"abcdf"}, {u"\u0141", u"L"},
    };
    // '@' and '`' differ only in the bit 0x20 (0x40 against 0x60), the bit that also separates
    // upper and lower case ASCII letters, and so do '[' and '{'. A comparison that simply ignored
    // that bit would take them for the same name.
    for (const auto& [A, B] : Different) {
        const QString SA = QString::fromUtf16(A), SB = QString::fromUtf16(B);
        SCOPED_TRACE(SA.toStdString());
        EXPECT_FALSE(NameHash::Equal(SA, SB));
        TNameIndex Index;
        Index.Add(SA, 1);
        // Asked before the second name is added: an entry whose hash may be the same must not be
        // taken for a match.
        EXPECT_EQ(Index.Find(SB), -1);
        Index.Add(SB, 2);
        // Adding the second name must leave the first with its own value, unlike adding a twin,
        // which would replace it.
        EXPECT_EQ(Index.Find(SA), 1);
        EXPECT_EQ(Index.Find(SB), 2);
    }
}

TEST(NameIndex, LaterOfTwinNamesWinsAndAncestorsAreSearched) {
    const TClass Base = TTwinBase::StaticClass();
    const TClass Leaf = TTwinLeaf::StaticClass();
    struct TCase {
        TClass Class;
        const char* Asked;
        const char* Found;  // the declared name, nullptr when none
        TClass Owner;
    };
    // The class where the search starts matters: "Inner" asked of the leaf gives its own "inner",
    // while "INNER" asked of the base gives "Inner". Tag comes from TComponent, two steps above
    // the leaf, and "Outer" is not visible from the base. "Levels" and "Leve" show that neither a
    // longer nor a shorter name matches.
    const TCase Cases[] = {
        {Base, "level", "LEVEL", Base}, {Base, "Level", "LEVEL", Base}, {Leaf, "lEvEl", "LEVEL", Base},
        {Base, "INNER", "Inner", Base}, {Leaf, "Inner", "inner", Leaf}, {Leaf, "OUTER", "Outer", Leaf},
        {Base, "Outer", nullptr, nullptr}, {Leaf, "Tag", "Tag", TComponent::StaticClass()},
        {Leaf, "Levels", nullptr, nullptr}, {Leaf, "Leve", nullptr, nullptr}, {Leaf, "", nullptr, nullptr},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Asked);
        const TPropInfo* P = GetPropInfo(C.Class, QString::fromLatin1(C.Asked));
        if (!C.Found) {
            EXPECT_EQ(P, nullptr);
            // Nothing more can be checked for a name that must not be found, and P may not be
            // dereferenced.
            continue;
        }
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(P->Name, QString::fromLatin1(C.Found));
        EXPECT_EQ(P->Owner, C.Owner);
    }
    // Methods and fields alike.
    const TMethodEntry* M = FindPublishedMethod(Leaf, QStringLiteral("PRESSED"));
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->Name, QStringLiteral("pressed"));
    EXPECT_EQ(FindPublishedMethod(Leaf, QStringLiteral("Press")), nullptr);
    const TFieldInfo* F = FindPublishedField(Leaf, QStringLiteral("part"));
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->Name, QStringLiteral("PART"));
    EXPECT_EQ(FindPublishedField(Leaf, QStringLiteral("Parts")), nullptr);
    // The hash comes from yet another spelling, "PaRt", and still leads to the same entry, because
    // hashing ignores case.
    EXPECT_EQ(FindPublishedField(Leaf, QStringLiteral("part"), NameHash::Hash(u"PaRt")), F);
}

// Set text in its spellings, element by element and whole; unknown elements and a lone bracket raise.
TEST(SetText, ElementsFoundIgnoringCaseInAnySpelling) {
    const TEnumInfo& Enum = EnumInfoOf<TGadgetOption>();
    struct TCase {
        const char* Text;
        // All bits set cannot be a real result here, as the enumeration has only four elements, so
        // it can mark the failing rows.
        uint64_t Bits;  // ~0: EPropertyConvertError
    };
    // Bits follow the order of the elements: goAutoSize 1, goWrap 2, goBold 4, goHidden 8. "
    // goBold ,, goWrap " gives 4 + 2 = 6, so blanks are trimmed and the gap between two commas is
    // skipped.
    const TCase Cases[] = {
        {"", 0},          {"[]", 0},      {" [ ] ", 0},         {"goWrap", 2},      {"GOWRAP,gohidden", 10},
        {"[goAutoSize, goBold]", 5},      {" goBold ,, goWrap ", 6}, {"[goWrap", ~0ull}, {"goWrap]", ~0ull},
        {"goWra", ~0ull}, {"goWrapX", ~0ull}, {"[goWrap, goNone]", ~0ull},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        if (C.Bits == ~0ull) {
            EXPECT_THROW(StringToSet(Enum, QString::fromLatin1(C.Text)), EPropertyConvertError);
        } else {
            EXPECT_EQ(StringToSet(Enum, QString::fromLatin1(C.Text)), C.Bits);
        }
    }
    // SetElementBit gives the mask and not the ordinal: goHidden is element 3, hence 1 << 3 = 8.
    EXPECT_EQ(SetElementBit(Enum, u"GOHIDDEN"), 8u);
    EXPECT_EQ(SetElementBit(Enum, u"goautosize"), 1u);
    EXPECT_THROW(SetElementBit(Enum, u"goHidde"), EPropertyConvertError);
    EXPECT_THROW(SetElementBit(Enum, u""), EPropertyConvertError);
    // Value gives the ordinal, 2 for goBold, and reports an unknown name with -1 where
    // SetElementBit raises. Blanks around the name are ignored.
    EXPECT_EQ(Enum.Value(QStringLiteral(" GoBold ")), 2);
    EXPECT_EQ(Enum.Value(QStringLiteral("goBolder")), -1);
}

TEST_F(Reflection, DefaultAndStoredRulesDecideWhatIsWritten) {
    // Both helpers ask G afresh on every call, so the answers after the assignments below reflect
    // the changed fields.
    auto Default = [&](const char* Name) { return IsDefaultPropValue(G, GetPropInfo(G, QString::fromLatin1(Name))); };
    auto Stored = [&](const char* Name) { return IsStoredProp(G, GetPropInfo(G, QString::fromLatin1(Name))); };
    EXPECT_TRUE(Default("Count"));
    EXPECT_TRUE(Default("Visible"));
    EXPECT_TRUE(Default("Options"));
    EXPECT_TRUE(Default("Letter"));
    EXPECT_FALSE(Default("Word"));  // no DEFAULT: always written
    EXPECT_TRUE(Default("Factor"));
    EXPECT_TRUE(Default("Caption"));
    EXPECT_TRUE(Default("Buddy"));
    EXPECT_TRUE(Default("OnChange"));
    // An empty set is not the default here: the default of Options has elements in it, so emptying
    // the property makes it differ.
    G->FOptions = {};
    G->FFactor = 0.1;
    G->FCaption = QStringLiteral("C");
    EXPECT_FALSE(Default("Options"));
    EXPECT_FALSE(Default("Factor"));
    EXPECT_FALSE(Default("Caption"));
    // Name is never due for writing as an ordinary property here, although it is published and G
    // has one.
    EXPECT_FALSE(Stored("Name"));
    // The stored test of Hint depends on the caption, which was set to "C" above: an equal hint is
    // not stored, a different one is.
    G->FHint = QStringLiteral("C");
    EXPECT_FALSE(Stored("Hint"));
    G->FHint = QStringLiteral("D");
    EXPECT_TRUE(Stored("Hint"));
}

// A lambda or a function pointer would pass for the flag true (every value written) if taken as a bool.
TEST(ReflectionStored, TestsGivenAsLambdaOrFunctionAreAsked) {
    TLamp Lamp(nullptr);
    auto Stored = [&](const char* Name) { return IsStoredProp(&Lamp, GetPropInfo(&Lamp, QString::fromLatin1(Name))); };
    EXPECT_FALSE(Stored("Level"));
    EXPECT_FALSE(Stored("Spare"));
    EXPECT_FALSE(Stored("Serial"));
    // Only the flag changes and the table entries stay as they were, so the test must be called at
    // each question and its answer not kept.
    Lamp.Lit = true;
    EXPECT_TRUE(Stored("Level"));
    EXPECT_TRUE(Stored("Spare"));
    EXPECT_FALSE(Stored("Serial"));
}

TEST_F(Reflection, PublishedMethodsAndFields) {
    const TMethodEntry* M = FindPublishedMethod(TTestModuleEx::StaticClass(), QStringLiteral("GADGETCHANGE"));
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->Name, QStringLiteral("GadgetChange"));
    EXPECT_EQ(FindPublishedMethod(TTestModule::StaticClass(), QStringLiteral("Nope")), nullptr);
    // Counted through the descendant.
    EXPECT_EQ(GetMethodList(TTestModuleEx::StaticClass()).size(), 4u);

    TTestModuleEx Module(nullptr, TDataModule::TCreateNew{});
    TNotifyEvent E;
    // BindByName has two ways to fail: an unknown name gives false, while a published method with
    // another signature, as GadgetGetText has, raises.
    EXPECT_TRUE(E.BindByName(&Module, QStringLiteral("gadgetChange")));
    E(nullptr);
    EXPECT_EQ(Module.Changes, 1);
    EXPECT_EQ(E.MethodName(), QStringLiteral("GadgetChange"));
    EXPECT_TRUE(E == TNotifyEvent(&Module, &TTestModule::GadgetChange));
    EXPECT_FALSE(E.BindByName(&Module, QStringLiteral("Unknown")));
    EXPECT_THROW(E.BindByName(&Module, QStringLiteral("GadgetGetText")), EPropertyError);

    // A component named like a published field is linked to it, and unlinked when it goes.
    const TFieldInfo* F = FindPublishedField(TTestModuleEx::StaticClass(), QStringLiteral("gadget1"));
    ASSERT_NE(F, nullptr);
    auto* G1 = new TGadget(&Module);
    G1->SetName(QStringLiteral("Gadget1"));
    // Setting the name alone links the field, through the owner's published fields. No code
    // assigns Module.Gadget1.
    EXPECT_EQ(Module.Gadget1, G1);
    EXPECT_EQ(F->Get(&Module), G1);
    // A rename first has to release the field of the old name, or Gadget1 would go on pointing to
    // a component of another name.
    G1->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(Module.Gadget1, nullptr);
    G1->SetName(QStringLiteral("Gadget2"));
    EXPECT_EQ(Module.Gadget2, G1);
    // Freed ahead of its owner, so the link has to be cleared on destruction; otherwise Gadget2
    // would dangle.
    FreeObject(G1);
    EXPECT_EQ(Module.Gadget2, nullptr);
    // A component of the wrong class cannot take a field.
    auto* R = new TTestRecord(&Module);
    // The check happens on naming, since that is when the record would be linked. R remains owned
    // by Module, which frees it.
    EXPECT_THROW(R->SetName(QStringLiteral("Gadget1")), EInvalidCast);
}

// Owners with and without published fields by turns: a "no fields" answer for one class must not
// stick to the next, nor hide fields a class has only through its ancestor.
TEST_F(Reflection, FieldLinksWhenOwnersAlternate) {
    TDataModule Plain(nullptr, TDataModule::TCreateNew{});
    TTestModule Base(nullptr, TDataModule::TCreateNew{});
    TTestModuleEx Derived(nullptr, TDataModule::TCreateNew{});
    // Plain, which has no such field, stands between the others, so that each look-up with fields
    // follows one without. The second turn of Base also comes after Base itself has been asked
    // before.
    TComponent* const Order[] = {&Plain, &Base, &Plain, &Derived, &Plain, &Base};
    for (TComponent* Owner : Order) {
        // This G and the loop's Owner hide the fixture's members of the same names; the fixture's
        // gadget takes no part here.
        auto* G = new TGadget(Owner);
        G->SetName(QStringLiteral("Gadget1"));
        if (Owner == &Base) { EXPECT_EQ(Base.Gadget1, G); }
        if (Owner == &Derived) { EXPECT_EQ(Derived.Gadget1, G); }
        EXPECT_EQ(FindPublishedField(Owner->ClassType(), QStringLiteral("Gadget1")) != nullptr, Owner != &Plain);
        // Freed in each turn so that the name Gadget1 is free again when its owner comes round a
        // second time, and so that the field is null at the end.
        FreeObject(G);
    }
    EXPECT_EQ(Base.Gadget1, nullptr);
    EXPECT_EQ(Derived.Gadget1, nullptr);
    EXPECT_EQ(FindPublishedField(TDataModule::StaticClass(), QStringLiteral("Gadget1")), nullptr);
    EXPECT_NE(FindPublishedField(TTestModuleEx::StaticClass(), QStringLiteral("Gadget2")), nullptr);
}

TEST(Values, ConversionsRaiseOnFailure) {
    // Halves go to the even neighbour: 2.5 and -2.5 to 2 and -2, 1.5 to 2, and the text "-3,5" to
    // -4. Text is thus rounded in the same way as a number.
    EXPECT_EQ(TValue(2.5).AsInteger(), 2);
    EXPECT_EQ(TValue(-2.5).AsInteger(), -2);
    EXPECT_EQ(TValue(0.5).AsInt64(), 0);
    EXPECT_EQ(TValue(1.5).AsInt64(), 2);
    EXPECT_EQ(TValue(QStringLiteral("-3,5")).AsInteger(), -4);
    EXPECT_EQ(TValue(QStringLiteral("2147483647")).AsInteger(), 2147483647);
    // One above the largest 32-bit value overflows as Integer but fits Int64. The digits are
    // readable, so this is not a type cast error.
    EXPECT_THROW(TValue(QStringLiteral("2147483648")).AsInteger(), EVariantOverflowError);
    EXPECT_EQ(TValue(QStringLiteral("2147483648")).AsInt64(), 2147483648LL);
    // NaN has no integer value and is reported as an overflow. 9.3e18 lies above the Int64 limit
    // of about 9.22e18 and must be caught before the conversion.
    EXPECT_THROW(TValue(std::nan("")).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(TValue(9.3e18).AsInt64(), EVariantOverflowError);
    EXPECT_THROW(TValue().AsString(), EVariantTypeCastError);
    EXPECT_THROW(TValue().AsBoolean(), EVariantTypeCastError);
    EXPECT_THROW(TValue(QStringLiteral("")).AsDouble(), EVariantTypeCastError);
    EXPECT_TRUE(TValue(QStringLiteral(" TRUE ")).AsBoolean());
    EXPECT_FALSE(TValue(QStringLiteral("0")).AsBoolean());
    EXPECT_EQ(TValue(false).AsString(), QStringLiteral("False"));
    EXPECT_EQ(TValue(1e20).AsString(), FloatToStr(1e20));
    // The kind follows the size of the value and not the C++ type given: an Int64 holding 5
    // becomes Integer, while 4000000000 is above 2147483647 and needs Int64.
    EXPECT_EQ(TValue(Int64(5)).Kind(), TValueKind::Integer);
    EXPECT_EQ(TValue::FromInt64(5), TValue(5));
    // Equality keeps floating point and integer values apart even where the numbers agree.
    EXPECT_NE(TValue(1.0), TValue(1));
    EXPECT_EQ(TValue(uint32_t(4000000000u)).Kind(), TValueKind::Int64);
    // 2 to the power 63 is one more than Int64 can hold, so the constructor itself raises and no
    // wrapped negative value is made.
    EXPECT_THROW(TValue(uint64_t(1) << 63), EVariantOverflowError);
    EXPECT_EQ(TValue(gsSunken), TValue(2));
}
}  // namespace
