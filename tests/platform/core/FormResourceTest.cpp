/*
 * Exercises the path from form resource text to live components and back. Creating a data module
 * finds the resource by class name, makes the components, sets their properties and events, and
 * then calls Loaded and OnCreate; other tests feed text straight to ReadComponentFromText or check
 * single values through the parser, TReader and TWriter. References to modules that do not exist
 * yet wait as pending fixups until such a module is created. The list of global roots, the pending
 * fixups and the log are shared between tests, so the fixture clears the log first and checks at
 * the end that no root or fixup is left.
 */
#include "CoreTestClasses.h"

#include "platform/core/FormResources.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

using namespace CoreTest;

namespace {
String ResourceText(const char* ClassName) { return FormResourceText(QString::fromLatin1(ClassName)); }

// Holds the modules a test creates and frees them after it, also when an assertion ended the test
// early.
class FormResources : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        Log().clear();
    }
    void TearDown() override {
        // Last created first, as an owner would.
        for (auto It = Made.rbegin(); It != Made.rend(); ++It) FreeObject(*It);
        // A root left here could take a name or satisfy a reference in a later test, so both
        // global counts must be back to zero.
        EXPECT_TRUE(GlobalRoots().empty());
        EXPECT_EQ(PendingFixupCount(), 0);
    }
    // Creates a module from its resource, without an owner, and records it for TearDown. If the
    // constructor throws, nothing is recorded, so only complete modules are freed later.
    template <class T>
    T* Make() {
        T* M = Create<T>(nullptr);
        Made.push_back(M);
        return M;
    }
    // Frees a module in the middle of a test. It leaves Made first, or TearDown would free it a
    // second time.
    void Free(TComponent* C) {
        Made.erase(std::remove(Made.begin(), Made.end(), C), Made.end());
        FreeObject(C);
    }
    // In order of creation; TearDown walks it backwards.
    std::vector<TComponent*> Made;
};

TEST_F(FormResources, ResourcesAreFoundByClassName) {
    // The class name loses its leading T to give the file name. The lookup ignores case but
    // returns the path in its real spelling, as the next check shows.
    EXPECT_EQ(FindFormResource(QStringLiteral("TTestModule")), QStringLiteral(":/tests/TestModule.dfm"));
    EXPECT_EQ(FindFormResource(QStringLiteral("ttestmoduleex")), QStringLiteral(":/tests/TestModuleEx.dfm"));
    EXPECT_TRUE(FindFormResource(QStringLiteral("TGadget")).isEmpty());
    // A null string, not just an empty one, marks a class without a resource.
    EXPECT_TRUE(FormResourceText(QStringLiteral("TGadget")).isNull());
    // A data module class without a resource cannot be created.
    class TBare : public TDataModule {
    public:
        using TDataModule::TDataModule;
        TClass ClassType() const override { return TTestRecord::StaticClass(); }
    };
    EXPECT_THROW(Create<TBare>(nullptr), EResNotFound);
    // The failed constructor must also have taken the module out of the global roots.
    EXPECT_TRUE(GlobalRoots().empty());
}

TEST_F(FormResources, ModuleLoadsIntoItsMembers) {
    // Made first, so that the reference from Gadget1 into this module can resolve while
    // TTestModule loads.
    auto* Other = Make<TOtherModule>();
    // Drops what creating Other logged, because the log is later compared as a whole.
    Log().clear();
    auto* M = Make<TTestModule>();

    EXPECT_EQ(M->Name(), QStringLiteral("TestModule"));
    EXPECT_EQ(M->Tag(), 7);
    EXPECT_EQ(M->DesignWidth, 400);
    // The reader fills the module's member pointers from the component names in the text. ASSERT
    // stops the test here, before a null member is used below.
    ASSERT_NE(M->Gadget1, nullptr);
    ASSERT_NE(M->Record1, nullptr);
    ASSERT_NE(M->Field1, nullptr);
    ASSERT_NE(M->Field2, nullptr);
    TGadget* G = M->Gadget1;
    EXPECT_EQ(G->Owner(), M);
    EXPECT_EQ(G->FShort, -5);
    EXPECT_EQ(G->FByte, 200);
    EXPECT_EQ(G->FSmall, -30000);
    EXPECT_EQ(G->FCount, 42);
    // Above 2147483647, so this value would not survive a detour through a signed 32-bit integer.
    // The next one needs 64 bits.
    EXPECT_EQ(G->FCardinal, 4000000000u);
    EXPECT_EQ(G->FBig, -9000000000LL);
    EXPECT_DOUBLE_EQ(G->FFactor, 0.0015);
    EXPECT_FLOAT_EQ(G->FRatio, 2.5f);
    EXPECT_EQ(G->FCaption, QStringLiteral("Zawór 'kulowy'\r\nDN 15"));
    EXPECT_EQ(G->FHint, QStringLiteral("Ąę"));
    EXPECT_EQ(G->FLetter, QChar(u'ż'));
    EXPECT_FALSE(G->FVisible);
    EXPECT_EQ(G->FStyle, gsSunken);
    EXPECT_EQ(G->FOptions, (TGadgetOptions{goWrap, goBold}));
    EXPECT_EQ(G->FColor, 0x0000FF);
    EXPECT_EQ(G->FScale, 3);
    EXPECT_EQ(G->Font()->Name, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(G->Font()->Size, 10);
    ASSERT_EQ(G->Lines()->Count(), 3);
    // An empty string in the middle of the list keeps its place and is not skipped.
    EXPECT_EQ(G->Lines()->Strings(1), QString());
    EXPECT_EQ(G->Lines()->Strings(2), QStringLiteral("trzecia, ze znakiem \ttab"));
    ASSERT_EQ(G->Columns()->Count(), 2);
    auto* C0 = static_cast<TGadgetColumn*>(G->Columns()->Items(0));
    auto* C1 = static_cast<TGadgetColumn*>(G->Columns()->Items(1));
    EXPECT_EQ(C0->Caption, QStringLiteral("Symbol"));
    EXPECT_EQ(C0->Width, 80);
    EXPECT_EQ(C1->Width, 64);
    EXPECT_EQ(C1->Style, gsRaised);
    EXPECT_EQ(G->Heights, (std::vector<Integer>{10, -20, 300000}));
    // Built from hex because the first byte is zero, where a QByteArray made from a plain literal
    // would end.
    EXPECT_EQ(G->Data, QByteArray::fromHex("00FF10"));
    // Longer than the 64 characters the writer puts on one line, so this caption also covers
    // strings joined from pieces.
    EXPECT_EQ(M->Field1->FCaption.size(), 81);
    EXPECT_DOUBLE_EQ(M->Field1->FValue, 1.5e-20);
    EXPECT_DOUBLE_EQ(M->Field2->FValue, 12.0);

    // The reference into the other data module and the events.
    EXPECT_EQ(G->FBuddy, Other->Target);
    // Calling the event directly shows that the method name in the resource was bound to the
    // method of this module instance, which counts in Changes.
    G->FOnChange(G);
    EXPECT_EQ(M->Changes, 1);
    String Text = QStringLiteral("Tekst");
    // The handler gets Text by reference and appends the sender's name, so both arguments are seen
    // to arrive.
    G->FOnGetText(G, Text);
    EXPECT_EQ(Text, QStringLiteral("Tekst (Gadget1)"));

    // Loading state: csLoading from the constructor on, csReading while its own properties were read,
    // Loaded once per component after everything, then OnCreate.
    EXPECT_TRUE(G->LoadingInConstructor);
    EXPECT_TRUE(G->CaptionSetWhileLoading);
    EXPECT_TRUE(G->CaptionSetWhileReading);
    EXPECT_FALSE(G->IsLoading());
    EXPECT_FALSE(M->IsLoading());
    EXPECT_EQ(G->LoadedCalls, 1);
    EXPECT_EQ(Log(), (std::vector<String>{QStringLiteral("Loaded Gadget1"), QStringLiteral("Loaded Field1"),
                                         QStringLiteral("Loaded Field2"), QStringLiteral("Created TestModule")}));

    // Nested components: owned by the module, attached to their record by their own ReadState.
    EXPECT_EQ(M->Field1->Owner(), M);
    EXPECT_EQ(M->Record1->Fields, (std::vector<TTestField*>{M->Field1, M->Field2}));
    // The field was already attached to its record when its Loaded ran, so Loaded may rely on the
    // parent.
    EXPECT_EQ(M->Field1->RecordAtLoaded, M->Record1);
    EXPECT_EQ(M->Field2->GetParentComponent(), M->Record1);

    // Freeing the other module clears the reference through the free notification.
    Free(Other);
    EXPECT_EQ(G->FBuddy, nullptr);
}

TEST_F(FormResources, ReferenceWaitsForTheModuleItNames) {
    auto* M = Make<TTestModule>();
    // Without the other module the load still succeeds: the reference stays null, one fixup is
    // queued and the component carries csFixups.
    EXPECT_EQ(M->Gadget1->FBuddy, nullptr);
    EXPECT_EQ(PendingFixupCount(), 1);
    EXPECT_TRUE(M->Gadget1->ComponentState().Contains(csFixups));
    // Creating the module that is waited for resolves the reference by itself; no extra call is
    // needed.
    auto* Other = Make<TOtherModule>();
    EXPECT_EQ(PendingFixupCount(), 0);
    EXPECT_EQ(M->Gadget1->FBuddy, Other->Target);

    // A module freed while its reference still waits takes the reference with it.
    Free(Other);
    auto* Second = Make<TTestModule>();
    // The first module still holds the plain name, so the second gets a numbered one.
    EXPECT_EQ(Second->Name(), QStringLiteral("TestModule_1"));
    // This one fixup belongs to Second. The reference in M was cleared when Other was freed and
    // does not go back to waiting.
    EXPECT_EQ(PendingFixupCount(), 1);
    Free(Second);
    Free(M);
    EXPECT_EQ(PendingFixupCount(), 0);
}

TEST_F(FormResources, ReferencePathsResolvePartByPartInAnyCase) {
    // First part: a component of the root, the root itself, or a form or data module; each further part
    // a component owned by the one before.
    auto* Other = Make<TOtherModule>();
    // The values index the Expected array below, so both must keep the same order.
    enum TWhat { wG2, wRoot, wOther, wTarget, wNone };
    // Temp is the name the text gives the root, so TEMP.g2 goes through the root to its component.
    // G2.Target fails because G2 owns nothing, and a name is not searched for anywhere else once
    // its first part has matched.
    const struct {
        const char* Path;
        TWhat What;
    } Cases[] = {
        {"G2", wG2},
        {"g2", wG2},
        {"Temp", wRoot},
        {"TEMP.g2", wG2},
        {"OtherModule", wOther},
        {"OtherModule.Target", wTarget},
        {"othermodule.TARGET", wTarget},
        {"Nobody", wNone},
        {"OtherModule.Nobody", wNone},
        {"Temp.Nobody", wNone},
        {"G2.Target", wNone},
        {"OtherModule.Target.Target", wNone},
    };
    for (const auto& C : Cases) {
        // G1 comes before G2 in the text, so a Buddy of G2 is a forward reference that can only
        // resolve after G2 has been made.
        const String Text = QStringLiteral(
                                "object Temp: TTestModule\n"
                                "  object G1: TGadget\n    Buddy = %1\n  end\n"
                                "  object G2: TGadget\n  end\n"
                                "end\n")
                                .arg(QString::fromLatin1(C.Path));
        // TCreateNew makes the module without reading its resource, so it holds just what the text
        // brings. It is destroyed at the end of each pass and takes a waiting fixup along, which
        // is why the count after the loop is zero.
        TTestModule Root(nullptr, TDataModule::TCreateNew{});
        ReadComponentFromText(Text, &Root);
        auto* G1 = static_cast<TGadget*>(Root.FindComponent(QStringLiteral("G1")));
        ASSERT_NE(G1, nullptr) << C.Path;
        TComponent* const Expected[] = {Root.FindComponent(QStringLiteral("G2")), &Root, Other, Other->Target, nullptr};
        EXPECT_EQ(G1->FBuddy, Expected[C.What]) << C.Path;
        // One that names nothing waits for a module of that name.
        EXPECT_EQ(PendingFixupCount(), C.What == wNone ? 1 : 0) << C.Path;
        EXPECT_EQ(G1->ComponentState().Contains(csFixups), C.What == wNone) << C.Path;
    }
    EXPECT_EQ(PendingFixupCount(), 0);

    // A waiting path spelt in other case than the module's name resolves when the module comes.
    Free(Other);
    TTestModule Root(nullptr, TDataModule::TCreateNew{});
    ReadComponentFromText(QStringLiteral("object Temp: TTestModule\n"
                                         "  object G1: TGadget\n    Buddy = othermodule.TARGET\n  end\n"
                                         "end\n"),
                          &Root);
    auto* G1 = static_cast<TGadget*>(Root.FindComponent(QStringLiteral("G1")));
    ASSERT_EQ(PendingFixupCount(), 1);
    Other = Make<TOtherModule>();
    EXPECT_EQ(PendingFixupCount(), 0);
    EXPECT_EQ(G1->FBuddy, Other->Target);
    EXPECT_FALSE(G1->ComponentState().Contains(csFixups));
    Free(Other);
}

TEST_F(FormResources, InheritedModuleReadsTheAncestorsResourceFirst) {
    auto* Other = Make<TOtherModule>();
    auto* M = Make<TTestModuleEx>();
    EXPECT_EQ(M->Name(), QStringLiteral("TestModuleEx"));
    EXPECT_EQ(M->Tag(), 8);
    ASSERT_NE(M->Gadget1, nullptr);
    ASSERT_NE(M->Gadget2, nullptr);
    EXPECT_EQ(M->Gadget1->FCaption, QStringLiteral("Zmieniony"));
    // The derived resource changes only what it names; Count keeps the value read from the
    // ancestor's resource.
    EXPECT_EQ(M->Gadget1->FCount, 42);  // from the ancestor
    EXPECT_EQ(M->Gadget1->FBuddy, Other->Target);
    // Custom data replaces the ancestor's list of 10, -20 and 300000 instead of adding to it.
    EXPECT_EQ(M->Gadget1->Heights, std::vector<Integer>{1});
    EXPECT_DOUBLE_EQ(M->Field2->FValue, 2.0);
    EXPECT_EQ(M->Gadget2->FBuddy, M->Gadget1);
    // Two resources were read into this component, yet Loaded waits until both are done and runs
    // once.
    EXPECT_EQ(M->Gadget1->LoadedCalls, 1);
    EXPECT_EQ(M->Gadget2->LoadedCalls, 1);
    // Gadget1, Record1, Field1 and Field2 from the ancestor plus Gadget2. An inherited entry must
    // find the existing component and not make another.
    EXPECT_EQ(M->ComponentCount(), 5);
    M->Gadget2->FOnChange(nullptr);
    EXPECT_EQ(M->Changes, 1);
}

TEST_F(FormResources, WritesBackTheTextItWasReadFrom) {
    auto* Other = Make<TOtherModule>();
    auto* M = Make<TTestModule>();
    auto* Ex = Make<TTestModuleEx>();
    // The written text must equal the resource exactly, so the order of properties, the number
    // format and the line breaks all count. For the inherited module that includes leaving out
    // what the ancestor already sets.
    EXPECT_EQ(WriteComponentResText(Other), ResourceText("TOtherModule"));
    EXPECT_EQ(WriteComponentResText(M), ResourceText("TTestModule"));
    EXPECT_EQ(WriteComponentResText(Ex), ResourceText("TTestModuleEx"));

    // Written without an ancestor, the inherited module is complete and reads into a new instance.
    const String Full = WriteComponentToText(Ex);
    EXPECT_TRUE(Full.startsWith(QStringLiteral("object TestModuleEx: TTestModuleEx\n")));
    // Starts empty, so everything Copy holds afterwards comes from Full, including what Ex had
    // from its ancestor.
    TTestModuleEx Copy(nullptr, TDataModule::TCreateNew{});
    ReadComponentFromText(Full, &Copy);
    // The reference stays inside the copy, although Ex has a Gadget1 of the same name.
    EXPECT_EQ(Copy.Gadget2->FBuddy, Copy.Gadget1);
    EXPECT_EQ(Copy.Name(), QStringLiteral("TestModuleEx_1"));  // the name is taken by Ex
    // The first line carries the module name, which differs by the _1 suffix, so only the text
    // after it is compared.
    EXPECT_EQ(WriteComponentToText(&Copy).section(QLatin1Char('\n'), 1), Full.section(QLatin1Char('\n'), 1));
}

TEST_F(FormResources, TextIntoAComponentWithoutOwner) {
    // As the bar manager rebuilds its design layout: a part of a resource read into a new owner-less root.
    const String Text = QStringLiteral(
        "object Temp: TTestModule\n"
        "  object Gadget1: TGadget\n"
        "    Caption = 'A'\n"
        "    OldPosition.X = 12\n"
        "  end\n"
        "end\n");
    TTestModule Root(nullptr, TDataModule::TCreateNew{});
    // With a root passed in, the reader fills and returns that object and makes no new one.
    // Nothing below checks OldPosition.X; the read only has to get past it without an error.
    EXPECT_EQ(ReadComponentFromText(Text, &Root), &Root);
    EXPECT_EQ(Root.Name(), QStringLiteral("Temp"));
    ASSERT_NE(Root.Gadget1, nullptr);
    EXPECT_EQ(Root.Gadget1->FCaption, QStringLiteral("A"));
    EXPECT_EQ(Root.Gadget1->LoadedCalls, 1);
}

TEST_F(FormResources, EachPropertyGetsItsOwnValueAsTheTextIsRead) {
    // Values of every kind one after the other, and a property after a nested object: nothing of one
    // value reaches the next, and the late property is still set.
    const String Text = QStringLiteral(
        "object Temp: TTestModule\n"
        "  object Gadget1: TGadget\n"
        "    Heights = (7 8)\n"
        "    Count = 5\n"
        "    Options = [goWrap]\n"
        "    Caption = 'długi'\n"
        "    Data = {0A0B}\n"
        "    Hint = ''\n"
        "    Style = gsFlat\n"
        "    Big = -$8000000000000000\n"
        "    Lines.Strings = (\n"
        "      'a'\n"
        "      'b')\n"
        "    Letter = 'x'\n"
        "  end\n"
        "  object Gadget2: TGadget\n"
        "    Caption = 'B'\n"
        "  end\n"
        "end\n");
    TTestModule Root(nullptr, TDataModule::TCreateNew{});
    ReadComponentFromText(Text, &Root);
    ASSERT_NE(Root.Gadget1, nullptr);
    TGadget* G = Root.Gadget1;
    EXPECT_EQ(G->Heights, (std::vector<Integer>{7, 8}));
    EXPECT_EQ(G->FCount, 5);
    EXPECT_TRUE(G->FOptions.Contains(goWrap));
    EXPECT_EQ(G->FCaption, QStringLiteral("długi"));
    EXPECT_EQ(G->Data, QByteArray("\x0A\x0B"));
    EXPECT_TRUE(G->FHint.isEmpty());
    EXPECT_EQ(G->FStyle, gsFlat);
    // The magnitude 2^63 is one more than the largest Int64, so the number must be read together
    // with its sign.
    EXPECT_EQ(G->FBig, std::numeric_limits<Int64>::min());
    ASSERT_EQ(G->Lines()->Count(), 2);
    EXPECT_EQ(G->Lines()->Strings(1), QStringLiteral("b"));
    EXPECT_EQ(G->FLetter, QLatin1Char('x'));
    auto* G2 = dynamic_cast<TGadget*>(Root.FindComponent(QStringLiteral("Gadget2")));
    ASSERT_NE(G2, nullptr);
    EXPECT_EQ(G2->FCaption, QStringLiteral("B"));
    EXPECT_EQ(G2->LoadedCalls, 1);

    // Caption follows the nested object here, so after Inner's end the reader has to go back to
    // setting properties on Outer.
    const String Late = QStringLiteral(
        "object G: TGadget\n"
        "  object Inner: TGadget\n"
        "    Count = 2\n"
        "  end\n"
        "  Caption = 'po'\n"
        "end\n");
    TGadget Outer(nullptr);
    ReadComponentFromText(Late, &Outer);
    EXPECT_EQ(Outer.FCaption, QStringLiteral("po"));
    ASSERT_EQ(Outer.ComponentCount(), 1);
    EXPECT_EQ(static_cast<TGadget*>(Outer.Components(0))->FCount, 2);
}

TEST_F(FormResources, OneNameOnTwoClassesAndInAnyCaseFindsEachClasssOwnProperty) {
    // "Caption" of a gadget (a setter) and of a field (a plain member), spelled in different cases and
    // taking turns, as a form names the same few properties over and over; class names likewise.
    const String Text = QStringLiteral(
        "object Temp: TTestModule\n"
        "  object G1: TGadget\n    Caption = 'g1'\n  end\n"
        "  object R: TTestRecord\n"
        "    object F1: TTestField\n      caption = 'f1'\n    end\n"
        "    object F2: ttestfield\n      CAPTION = 'f2'\n      Value = 2.5\n    end\n"
        "  end\n"
        "  object G2: tgadget\n    caption = 'g2'\n    Count = 3\n  end\n"
        "end\n");
    TTestModule Root(nullptr, TDataModule::TCreateNew{});
    ReadComponentFromText(Text, &Root);
    // One unnamed struct serves two arrays: Gadgets and Fields, each with the caption its
    // component must end up with.
    const struct {
        const char* Name;
        const char* Caption;
    } Gadgets[] = {{"G1", "g1"}, {"G2", "g2"}}, Fields[] = {{"F1", "f1"}, {"F2", "f2"}};
    for (const auto& G : Gadgets) {
        auto* C = dynamic_cast<TGadget*>(Root.FindComponent(QString::fromLatin1(G.Name)));
        ASSERT_NE(C, nullptr) << G.Name;
        EXPECT_EQ(C->FCaption, QString::fromLatin1(G.Caption));
        // Set by the setter, which shows that Caption went through it and was not stored directly
        // in a member.
        EXPECT_TRUE(C->CaptionSetWhileLoading);
    }
    for (const auto& F : Fields) {
        // The fields are nested in R in the text but are found from Root, because the root owns
        // them and R is only their parent.
        auto* C = dynamic_cast<TTestField*>(Root.FindComponent(QString::fromLatin1(F.Name)));
        ASSERT_NE(C, nullptr) << F.Name;
        EXPECT_EQ(C->FCaption, QString::fromLatin1(F.Caption));
    }
    EXPECT_EQ(static_cast<TTestField*>(Root.FindComponent(QStringLiteral("F2")))->FValue, 2.5);
    EXPECT_EQ(static_cast<TGadget*>(Root.FindComponent(QStringLiteral("G2")))->FCount, 3);
}

TEST_F(FormResources, SyntaxErrorAfterComponentsWereMade) {
    // Components are made as the text is read: a fault further down still names its line, and a root
    // made for the text is freed with what it holds.
    const struct {
        const char* Text;
        const char* Message;
    } Cases[] = {
        {"object G: TGadget\n  object A: TGadget\n    Count = 1\n  end\n  Count = ?\nend\n", "Invalid character '?' on line 5"},
        {"object G: TGadget\n  object A: TGadget\n  end\nend\nend\n", "Text after the last 'end' on line 5"},
        {"object G: TGadget\n  object A: TGadget\n    Caption = 'x'\n", "'end' expected on line 4"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        try {
            ReadComponentFromText(QString::fromUtf8(C.Text), nullptr, nullptr);
            // Reached only if the read succeeds. ADD_FAILURE records this without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& E) {
            EXPECT_TRUE(E.Message().contains(QString::fromUtf8(C.Message))) << E.Message().toStdString();
        }
    }
}

TEST_F(FormResources, FramePlacedInline) {
    // The frame reads its own resource, then the module's `inline` block changes what it placed.
    const String Text = QStringLiteral(
        "object Host: TTestModule\n"
        "  inline Frame1: TTestFrame\n"
        "    Tag = 4\n"
        "    inherited Inner: TGadget\n"
        "      Count = 3\n"
        "    end\n"
        "  end\n"
        "end\n");
    TTestModule Root(nullptr, TDataModule::TCreateNew{});
    ReadComponentFromText(Text, &Root);
    auto* Frame = dynamic_cast<TTestFrame*>(Root.FindComponent(QStringLiteral("Frame1")));
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->Tag(), 4);
    ASSERT_NE(Frame->Inner, nullptr);
    // The frame owns what its own resource placed, so the module finds Frame1 but not Inner among
    // its components.
    EXPECT_EQ(Frame->Inner->Owner(), Frame);
    // The caption comes from the frame's resource and Count from the inline block, so the block
    // adds to the frame's values and does not reset them.
    EXPECT_EQ(Frame->Inner->FCaption, QStringLiteral("W ramce"));
    EXPECT_EQ(Frame->Inner->FCount, 3);
    // Loaded is held back until the inline block has been read too, so it runs once with the final
    // values.
    EXPECT_EQ(Frame->Inner->LoadedCalls, 1);
    EXPECT_TRUE(Frame->ComponentState().Contains(csInline));
    EXPECT_FALSE(Frame->IsLoading());
    Frame->Inner->FOnChange(nullptr);  // bound to the frame's own handler
    EXPECT_EQ(Frame->Clicks, 1);
}

TEST_F(FormResources, ErrorsNameThePlace) {
    struct TCase {
        const char* Body;   // lines inside "object G: TGadget ... end"
        const char* Message;  // part of the message
        // True where the error must be an EClassNotFound; cases that leave it out get false.
        bool ClassError = false;
    };
    const TCase Cases[] = {
        {"  Colour = 1\n", "Error reading G.Colour (line 2): Property Colour does not exist"},
        {"  Font.Colour = 1\n", "Property Colour does not exist"},
        {"  Caption.X = 1\n", "Invalid property path"},
        {"  Count = 'x'\n", "Invalid property value"},
        {"  Byte = 300\n", "out of range"},
        {"  Count = 9223372036854775808\n", "Integer out of range on line 2"},
        {"  Count = -9223372036854775809\n", "Integer out of range on line 2"},
        // 2^64 and more digits than 64 bits hold: no wrapping round to a small number.
        {"  Count = 18446744073709551616\n", "Integer out of range on line 2"},
        {"  Count = 100000000000000000000\n", "Integer out of range on line 2"},
        {"  Caption = 'it''s\n", "Unterminated string on line 2"},
        {"  Style = gsRound\n", "gsRound"},
        {"  Options = [goWrap, goNone]\n", "goNone"},
        {"  Visible = 1\n", "Invalid property value"},
        {"  Color = clPink\n", "clPink"},
        {"  Summary = 'x'\n", "read-only"},
        {"  OnChange = GadgetChange\n", "Method GadgetChange not found"},
        {"  Heights = (1 'x')\n", "G.Heights (line 2): Invalid property value of property Heights: integer expected"},
        {"  Heights = (1 2) \n  Data = 5\n", "binary data"},
        // Custom data names its own property, whatever was read before it.
        {"  Caption = 'a'\n  Heights = (1 'x')\n", "(line 3): Invalid property value of property Heights: integer"},
        {"  Heights = (1 2)\n  Caption = 'a'\n  Data = 5\n",
         "G.Data (line 4): Invalid property value of property Data: binary data expected"},
        {"  object X: TUnknownThing\n  end\n", "Class TUnknownThing not found", true},
        {"  inherited X: TGadget\n  end\n", "Ancestor for 'X' not found"},
        {"  object 9X: TGadget\n  end\n", "Identifier expected on line 2"},
        {"  Caption = 'open\n", "Unterminated string on line 2"},
        {"  Count = 5\n", "'end' expected"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Body);
        String Text = QStringLiteral("object G: TGadget\n") + QString::fromUtf8(C.Body);
        // Closes the object, except in the case that tests for the missing end.
        if (!String(QString::fromUtf8(C.Message)).contains(QLatin1String("'end' expected"))) Text += QStringLiteral("end\n");
        try {
            ReadComponentFromText(Text, nullptr, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& E) {
            EXPECT_TRUE(E.Message().contains(QString::fromUtf8(C.Message))) << E.Message().toStdString();
            // Checked in both directions: the unknown class must give the special type, and the
            // other errors must not.
            EXPECT_EQ(dynamic_cast<const EClassNotFound*>(&E) != nullptr, C.ClassError);
        }
    }
    // A component that fails while being read is freed, not left half-made in its owner.
    TTestModule Root(nullptr, TDataModule::TCreateNew{});
    // Byte cannot hold -1, so the read fails after Gadget1 was made and while its properties are
    // being set.
    EXPECT_THROW(ReadComponentFromText(QStringLiteral("object R: TTestModule\n  object Gadget1: TGadget\n    Byte = -1\n  end\nend\n"), &Root),
                 EReadError);
    EXPECT_EQ(Root.ComponentCount(), 0);
    // The module's member must be cleared along with the component, or it would point to freed
    // memory.
    EXPECT_EQ(Root.Gadget1, nullptr);
}

TEST_F(FormResources, CustomDataKeepsTheBinaryFormsLayout) {
    // A lookup row as its DefineProperties proc writes it: values, then a byte block with its count.
    std::vector<TFormValue> Values;
    {
        TWriter W(Values);
        W.WriteListBegin();
        W.WriteString(QStringLiteral("Zawór kulowy"));
        W.WriteInteger(5);
        W.WriteInteger(70000);
        W.WriteBoolean(true);
        // Opens a byte block. The raw writes after it supply a 4-byte count and then that many
        // bytes, the layout a reader of binary forms expects.
        W.WriteValue(vaBinary);
        const int32_t Count = 3;
        W.Write(&Count, 4);
        W.Write("\x01\x02\x03", 3);
        W.WriteListEnd();
    }
    // The list between WriteListBegin and WriteListEnd is one value that contains the five items.
    ASSERT_EQ(Values.size(), 1u);
    const String Text = FormValueToText(Values[0]);
    // The text shows only the bytes 010203. The count is not printed, yet reading the text back
    // supplies it again as 3.
    EXPECT_EQ(Text, QStringLiteral("(\n  'Zawór kulowy'\n  5\n  70000\n  True\n  {\n    010203})"));
    const TFormObject O = ParseFormText(QStringLiteral("object A: T\n  P = ") + Text + QStringLiteral("\nend"));
    const std::vector<TFormValue> Read{O.Properties[0].Value};
    TReader R(Read);
    R.ReadListBegin();
    EXPECT_EQ(R.NextValue(), vaString);
    EXPECT_EQ(R.ReadString(), QStringLiteral("Zawór kulowy"));
    // NextValue looks at the type without consuming the value. The type follows the size of the
    // number: 5 fits in 8 bits, while 70000 is too large for 16 and becomes vaInt32.
    EXPECT_EQ(R.NextValue(), vaInt8);
    EXPECT_EQ(R.ReadInteger(), 5);
    EXPECT_EQ(R.NextValue(), vaInt32);
    EXPECT_THROW(R.ReadString(), EReadError);  // a wrong type leaves the value in place
    EXPECT_EQ(R.ReadInt64(), 70000);
    EXPECT_TRUE(R.ReadBoolean());
    ASSERT_EQ(R.ReadValue(), vaBinary);
    int32_t Count = 0;
    R.Read(&Count, 4);
    EXPECT_EQ(Count, 3);
    char Bytes[3];
    R.Read(Bytes, 3);
    EXPECT_EQ(QByteArray(Bytes, 3), QByteArray("\x01\x02\x03", 3));
    // The block is used up after the count and three bytes, and a read past its end throws instead
    // of running into the next value.
    EXPECT_THROW(R.Read(Bytes, 1), EReadError);
    EXPECT_TRUE(R.EndOfList());
    R.ReadListEnd();
    // After the last value NextValue reports vaNull, while an actual read throws.
    EXPECT_EQ(R.NextValue(), vaNull);
    EXPECT_THROW(R.ReadInteger(), EReadError);

    // Collections outside a form.
    TGadget G(nullptr);
    std::vector<TFormValue> Coll;
    static_cast<TGadgetColumn*>(G.Columns()->Add())->Caption = QStringLiteral("X");
    TWriter(Coll).WriteCollection(G.Columns());
    // Emptied first, so the one item found afterwards must have come from Coll.
    G.Columns()->Clear();
    TReader(Coll).ReadCollection(G.Columns());
    ASSERT_EQ(G.Columns()->Count(), 1);
    EXPECT_EQ(static_cast<TGadgetColumn*>(G.Columns()->Items(0))->Caption, QStringLiteral("X"));
}

TEST_F(FormResources, ValuesReadAndPrintInTheirTextForm) {
    struct TCase {
        const char* Text;      // as written in a resource
        const char* Printed;   // as the writer prints the same value
    };
    // Hex is taken as a 64-bit pattern, so $8000000000000000 gives the smallest Int64, although
    // the same number in decimal is out of range. Character codes that can be printed move into
    // the quotes: #65#$42'c' becomes 'ABc', while #13#10 stays as codes. In 'a'''#39 both quotes
    // end up doubled inside one string.
    const TCase Cases[] = {
        {"'It''s'", "'It''s'"},
        {"'a'#13#10'b'", "'a'#13#10'b'"},
        {"#65#$42'c'", "'ABc'"},
        {"'Zażółć' + 'gęślą'", "'Zażółćgęślą'"},
        {"''", "''"},
        {"-17", "-17"},
        {"$FF", "255"},
        {"-$10", "-16"},
        {"-$8000000000000000", "-9223372036854775808"},  // the smallest Int64, both ways
        {"$8000000000000000", "-9223372036854775808"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"$7FFFFFFFFFFFFFFF", "9223372036854775807"},
        {"9223372036854775807", "9223372036854775807"},  // the largest Int64 in decimal
        {"007", "7"},
        {"''''", "''''"},
        {"'a'''#39", "'a'''''"},
        {"1.5E-3", "0.0015"},
        {"-2.50", "-2.5"},
        {"1E20", "1E20"},
        {"3", "3"},
        {"2.5s", "2.5s"},
        {"[]", "[]"},
        {"[a,b , c]", "[a, b, c]"},
        {"()", "()"},
        {"(1 'x' (True nil))", "(\n  1\n  'x'\n  (\n    True\n    nil))"},
        {"<>", "<>"},
        {"<item A = 1 end item end>", "<\n  item\n    A = 1\n  end\n  item\n  end>"},
        {"{0a FF}", "{\n  0AFF}"},
        {"Module.Comp", "Module.Comp"},
        {"false", "False"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        const TFormObject O = ParseFormText(QStringLiteral("object A: T\n  P = ") + QString::fromUtf8(C.Text) + QStringLiteral("\nend"));
        // ASSERT, because the next line takes the first property without checking.
        ASSERT_EQ(O.Properties.size(), 1u);
        EXPECT_EQ(FormValueToText(O.Properties[0].Value), QString::fromUtf8(C.Printed));
    }
    // Long strings are cut into lines of 64 characters joined by '+'.
    const String Long(100, QLatin1Char('x'));
    // The second argument is the nesting level, at two spaces each. The 100 characters give one
    // line of 64 and one of 36, and since the value starts with a line break, the P = below has no
    // space after it.
    const String Printed = FormValueToText(TFormValue::MakeText(Long), 2);
    EXPECT_EQ(Printed, QStringLiteral("\n    '") + String(64, QLatin1Char('x')) + QStringLiteral("' +\n    '") +
                           String(36, QLatin1Char('x')) + QLatin1Char('\''));
    EXPECT_EQ(ParseFormText(QStringLiteral("object A: T\n  P =") + Printed + QStringLiteral("\nend")).Properties[0].Value.Str, Long);
}

}  // namespace
