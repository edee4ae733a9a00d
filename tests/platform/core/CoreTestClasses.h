/*
 * Declares persistent objects, components and data modules whose public state lets a test see what
 * streaming and notification did to them. Ownership and parentage are kept apart: a gadget holds
 * its font, columns and lines itself, while buddies and records are plain links that must be
 * cleared when the other side goes. Counters and flags record how often, and in which state,
 * setters and hooks ran. Initial values here have to agree with the defaults in the class tables.
 */
#pragma once
// Small classes that exercise the class model: every kind of published property, components that nest
// in a form resource, data modules with resources of their own.
#include "platform/core/Collection.h"
#include "platform/core/DataModule.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringList.h"

#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }

namespace CoreTest {

ENUM(TGadgetStyle, gsFlat, gsRaised, gsSunken)
ENUM(TGadgetOption, goAutoSize, goWrap, goBold, goHidden)
using TGadgetOptions = TSet<TGadgetOption>;

// What happened, in order, across the objects of a test.
std::vector<String>& Log();

class TGadgetFont : public TPersistent {
    DECLARE_CLASS(TGadgetFont, TPersistent)
public:
    String Name = QStringLiteral("Tahoma");
    Integer Size = 8;
    // Counts calls of SetName, including those that set the same name again.
    int Changes = 0;
    void SetName(const String& V) {
        Name = V;
        ++Changes;
    }
    // False while the name is still the initial one, so the property need not be stored then.
    bool IsNameStored() const { return Name != QStringLiteral("Tahoma"); }
    void Assign(TPersistent* Source) override;
};

class TGadgetColumn : public TCollectionItem {
    DECLARE_CLASS(TGadgetColumn, TCollectionItem)
public:
    explicit TGadgetColumn(TCollection* C) : TCollectionItem(C) {}
    String Caption;
    // Width and Style start at the defaults given in the class table, 64 and gsFlat.
    Integer Width = 64;
    TGadgetStyle Style = gsFlat;
    void Assign(TPersistent* Source) override;
};

// Carries one property for each of many value types, along with sub-objects, a component reference
// and events. The fields are public, so tests can set them without running the setters.
class TGadget : public TComponent {
    DECLARE_CLASS(TGadget, TComponent)
public:
    explicit TGadget(TComponent* Owner);
    ~TGadget() override;

    ShortInt FShort = 0;
    Byte FByte = 0;
    SmallInt FSmall = 0;
    Word FWord = 0;
    Integer FCount = 0;
    Cardinal FCardinal = 0;
    Int64 FBig = 0;
    double FFactor = 0;
    float FRatio = 0;
    String FCaption;
    String FHint;
    QChar FLetter = QLatin1Char('A');
    bool FVisible = true;
    TGadgetStyle FStyle = gsRaised;
    TGadgetOptions FOptions{goAutoSize};
    TColor FColor = 0xFFFFFF;
    Integer FScale = 1;
    // Not owned. Set it through SetBuddy, since a direct write asks for no free notification and
    // the pointer could dangle.
    TComponent* FBuddy = nullptr;
    std::unique_ptr<TGadgetFont> FFont;
    std::unique_ptr<TOwnedCollection> FColumns;
    std::unique_ptr<TStringList> FLines;
    TNotifyEvent FOnChange;
    TEvent<void(TObject*, String&)> FOnGetText;
    std::vector<Integer> Heights;  // custom data
    QByteArray Data;               // custom binary data

    // Seen by the setters: the state while the form reader sets the caption.
    bool CaptionSetWhileLoading = false;
    bool CaptionSetWhileReading = false;
    // Set once by the constructor, unlike the two flags above, which each SetCaption call
    // overwrites.
    bool LoadingInConstructor = false;
    int LoadedCalls = 0;

    void SetCaption(const String& V);
    // Zero is turned into 1, so a value written may differ from the one read back; -3 stays -3.
    void SetScale(Integer V) { FScale = V == 0 ? 1 : V; }
    void SetBuddy(TComponent* V);
    // Copies the contents into the gadget's own font. The caller keeps its object, and pointers
    // obtained from Font() stay valid.
    void SetFont(TGadgetFont* V) { FFont->Assign(V); }
    TGadgetFont* Font() const { return FFont.get(); }
    TOwnedCollection* Columns() const { return FColumns.get(); }
    TStrings* Lines() const { return FLines.get(); }
    // Copies as SetFont does, so the list passed in is not taken over.
    void SetLines(TStrings* V) { FLines->Assign(V); }
    // Caption "Save" with a count of 3 gives "Save/3".
    String GetSummary() const { return FCaption + QLatin1Char('/') + QString::number(FCount); }
    // A hint equal to the caption is not stored. After SetCaption("Save") the hint is empty and
    // differs, so it does count as stored; with both empty it does not.
    bool IsHintStored() const { return FHint != FCaption; }

protected:
    void Notification(TComponent* C, TOperation Op) override;
    void Loaded() override;
    void DefineProperties(TFiler* Filer) override;
};

// A component that form resources nest inside its record.
class TTestRecord;
// Its parent is the record it is attached to, which is independent of its owner.
class TTestField : public TComponent {
    DECLARE_CLASS(TTestField, TComponent)
public:
    explicit TTestField(TComponent* Owner) : TComponent(Owner) {}
    ~TTestField() override;
    String FCaption;
    double FValue = 0;
    // Changed by the record's Attach, Detach and destructor, which keep it in step with the
    // record's list.
    TTestRecord* Record = nullptr;
    TTestRecord* RecordAtLoaded = nullptr;

    bool HasParent() const override { return Record != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

protected:
    void ReadState(TReader* Reader) override;
    void Loaded() override;
};

// Lists its fields without owning them. For each field in the list, the field's Record points back
// here, and Attach and Detach change both sides together.
class TTestRecord : public TComponent {
    DECLARE_CLASS(TTestRecord, TComponent)
public:
    explicit TTestRecord(TComponent* Owner) : TComponent(Owner) {}
    ~TTestRecord() override;
    // Kept in order of attachment, which is also the order in which GetChildren reports them.
    std::vector<TTestField*> Fields;
    void Attach(TTestField* F);
    void Detach(TTestField* F);
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    void Notification(TComponent* C, TOperation Op) override;
};

// The data modules of the form-resource tests (resources TestModule.dfm, TestModuleEx.dfm, OtherModule.dfm).
class TTestModule : public TDataModule {
    DECLARE_CLASS(TTestModule, TDataModule)
public:
    explicit TTestModule(TComponent* Owner) : TDataModule(Owner) {}
    TTestModule(TComponent* Owner, TCreateNew N) : TDataModule(Owner, N) {}
    // The component pointers start as null, and this class does not free what they point to.
    TGadget* Gadget1 = nullptr;
    TTestRecord* Record1 = nullptr;
    TTestField* Field1 = nullptr;
    TTestField* Field2 = nullptr;
    int Changes = 0;
    void GadgetChange(TObject* Sender);
    void GadgetGetText(TObject* Sender, String& Text);
    // Takes and returns an int, unlike the handlers around it, yet is published by name like them.
    int NotAHandler(int X) { return X; }
    void ModuleCreate(TObject* Sender);
};

// Its own class table adds Gadget2 alone; the other members come from the table of the base class.
class TTestModuleEx : public TTestModule {
    DECLARE_CLASS(TTestModuleEx, TTestModule)
public:
    explicit TTestModuleEx(TComponent* Owner) : TTestModule(Owner) {}
    TTestModuleEx(TComponent* Owner, TCreateNew N) : TTestModule(Owner, N) {}
    TGadget* Gadget2 = nullptr;
};

class TOtherModule : public TDataModule {
    DECLARE_CLASS(TOtherModule, TDataModule)
public:
    explicit TOtherModule(TComponent* Owner) : TDataModule(Owner) {}
    TGadget* Target = nullptr;
};

// A frame: a component with a resource of its own, placed on a module with `inline`.
class TTestFrame : public TComponent {
    DECLARE_CLASS(TTestFrame, TComponent)
public:
    explicit TTestFrame(TComponent* Owner) : TComponent(Owner) {}
    TGadget* Inner = nullptr;
    int Clicks = 0;
    void InnerChange(TObject*) { ++Clicks; }
    void AfterConstruction() override;
    // Names the frame itself as owner for its children, which fits GetChildren, where the frame's
    // owned components are listed.
    TComponent* GetChildOwner() override { return this; }
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
};

// Registers the classes above for form resources (idempotent).
void RegisterTestClasses();

}  // namespace CoreTest
