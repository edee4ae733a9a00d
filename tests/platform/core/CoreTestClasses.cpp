/*
 * Gives the test components their property tables, copying, streaming hooks and links, so that a
 * form resource can be read into them and the result checked. The class tables connect published
 * names to fields and setters, and RegisterTestClasses makes the classes and the colour names
 * known. While a resource is read, fields attach themselves to the record that encloses them, and
 * Loaded then notes the link it finds. Pointers between components are cleared on removal notices
 * and in destructors. Several of these steps append a line to the shared log, from which a test
 * can check their order.
 */
#include "CoreTestClasses.h"

#include "platform/core/Filer.h"
#include "platform/core/FormResources.h"

#include <algorithm>

namespace CoreTest {

// The vector is built on the first call and then shared by the whole process, so a test that
// compares the log must clear it first.
std::vector<String>& Log() {
    static std::vector<String> L;
    return L;
}

// Name is read straight from the field but written through SetName, so a write by property raises
// Changes while Assign, which sets the field itself, does not.
BEGIN_CLASS(TGadgetFont, TPersistent)
    PROPERTY("Name", &TGadgetFont::Name, &TGadgetFont::SetName) STORED(&TGadgetFont::IsNameStored)
    PROPERTY("Size", &TGadgetFont::Size, &TGadgetFont::Size) DEFAULT(8)
END_CLASS

void TGadgetFont::Assign(TPersistent* Source) {
    // The cast gives null for a null source as well as for another class, and both then go to the
    // inherited Assign. For a collection as source that ends in a conversion error naming the two
    // classes.
    if (auto* F = dynamic_cast<TGadgetFont*>(Source)) {
        Name = F->Name;
        Size = F->Size;
        return;
    }
    inherited::Assign(Source);
}

BEGIN_CLASS(TGadgetColumn, TCollectionItem)
    PROPERTY("Caption", &TGadgetColumn::Caption, &TGadgetColumn::Caption)
    PROPERTY("Width", &TGadgetColumn::Width, &TGadgetColumn::Width) DEFAULT(64)
    PROPERTY("Style", &TGadgetColumn::Style, &TGadgetColumn::Style) DEFAULT(gsFlat)
END_CLASS

void TGadgetColumn::Assign(TPersistent* Source) {
    if (auto* C = dynamic_cast<TGadgetColumn*>(Source)) {
        Caption = C->Caption;
        Width = C->Width;
        Style = C->Style;
        return;
    }
    inherited::Assign(Source);
}

// The DEFAULT values repeat the initializers in the class declaration, such as gsRaised for Style
// and 1 for Scale, so change both together. Caption comes before Hint because setting the caption
// clears the hint: properties applied in this order keep their hint, while the reverse order would
// lose it.
BEGIN_CLASS(TGadget, TComponent)
    PROPERTY("Short", &TGadget::FShort, &TGadget::FShort) DEFAULT(0)
    PROPERTY("Byte", &TGadget::FByte, &TGadget::FByte) DEFAULT(0)
    PROPERTY("Small", &TGadget::FSmall, &TGadget::FSmall) DEFAULT(0)
    PROPERTY("Word", &TGadget::FWord, &TGadget::FWord)
    PROPERTY("Count", &TGadget::FCount, &TGadget::FCount) DEFAULT(0)
    PROPERTY("Cardinal", &TGadget::FCardinal, &TGadget::FCardinal) DEFAULT(0)
    PROPERTY("Big", &TGadget::FBig, &TGadget::FBig) DEFAULT(0)
    PROPERTY("Factor", &TGadget::FFactor, &TGadget::FFactor)
    PROPERTY("Ratio", &TGadget::FRatio, &TGadget::FRatio)
    PROPERTY("Caption", &TGadget::FCaption, &TGadget::SetCaption)
    PROPERTY("Hint", &TGadget::FHint, &TGadget::FHint) STORED(&TGadget::IsHintStored)
    PROPERTY("Letter", &TGadget::FLetter, &TGadget::FLetter) DEFAULT(QLatin1Char('A'))
    PROPERTY("Visible", &TGadget::FVisible, &TGadget::FVisible) DEFAULT(true)
    PROPERTY("Style", &TGadget::FStyle, &TGadget::FStyle) DEFAULT(gsRaised)
    PROPERTY("Options", &TGadget::FOptions, &TGadget::FOptions) DEFAULT(TGadgetOptions{goAutoSize})
    PROPERTY("Color", &TGadget::FColor, &TGadget::FColor) DEFAULT(0xFFFFFF) TYPE_NAME("TTestColor")
    PROPERTY("Scale", &TGadget::FScale, &TGadget::SetScale) DEFAULT(1)
    PROPERTY_READONLY("Summary", &TGadget::GetSummary)
    PROPERTY("Buddy", &TGadget::FBuddy, &TGadget::SetBuddy)
    PROPERTY("Font", &TGadget::Font, &TGadget::SetFont)
    PROPERTY("Lines", &TGadget::Lines, &TGadget::SetLines)
    PROPERTY_READONLY("Columns", &TGadget::Columns)
    EVENT("OnChange", &TGadget::FOnChange)
    EVENT("OnGetText", &TGadget::FOnGetText)
END_CLASS

TGadget::TGadget(TComponent* Owner)
    : TComponent(Owner),
      FFont(std::make_unique<TGadgetFont>()),
      FColumns(std::make_unique<TOwnedCollection>(this, TGadgetColumn::StaticClass())),
      FLines(std::make_unique<TStringList>()) {
    // Taken in the constructor, so it tells whether the base class already counts the object as
    // loading at that point.
    LoadingInConstructor = IsLoading();
}

TGadget::~TGadget() = default;

void TGadget::SetCaption(const String& V) {
    FCaption = V;
    FHint.clear();  // a new caption drops the hint, as the setters of the system do
    CaptionSetWhileLoading = IsLoading();
    CaptionSetWhileReading = ComponentState().Contains(csReading);
}

void TGadget::SetBuddy(TComponent* V) {
    // The old buddy is released before the new one is asked, so setting the same buddy again still
    // leaves one request in place.
    if (FBuddy) FBuddy->RemoveFreeNotification(this);
    FBuddy = V;
    if (V) V->FreeNotification(this);
}

void TGadget::Notification(TComponent* C, TOperation Op) {
    inherited::Notification(C, Op);
    // Without this the pointer would dangle once the buddy is freed.
    if (Op == opRemove && C == FBuddy) FBuddy = nullptr;
}

void TGadget::Loaded() {
    inherited::Loaded();
    ++LoadedCalls;
    Log().push_back(QStringLiteral("Loaded ") + Name());
}

void TGadget::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // With an ancestor of this class, the custom data is written when it differs from the
    // ancestor's; without one, when it is not empty. Own heights {} against an ancestor's {1, 2}
    // are therefore written as an empty list.
    auto* Anc = dynamic_cast<TGadget*>(Filer->Ancestor());
    Filer->DefineProperty(
        QStringLiteral("Heights"),
        [this](TReader* R) {
            // Values already present are replaced, not added to.
            Heights.clear();
            R->ReadListBegin();
            while (!R->EndOfList()) Heights.push_back(R->ReadInteger());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (Integer H : Heights) W->WriteInteger(H);
            W->WriteListEnd();
        },
        Anc ? Anc->Heights != Heights : !Heights.empty());
    Filer->DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](TStream* S) {
            // ReadBuffer fills existing bytes, so the array must have its full size first.
            Data.resize(static_cast<int>(S->Size()));
            S->ReadBuffer(Data.data(), static_cast<int32_t>(Data.size()));
        },
        [this](TStream* S) { S->WriteBuffer(Data.constData(), static_cast<int32_t>(Data.size())); },
        Anc ? Anc->Data != Data : !Data.isEmpty());
    // A property older resources carry: read and dropped.
    Filer->DefineProperty(QStringLiteral("OldPosition.X"), [](TReader* R) { R->ReadInteger(); }, nullptr, false);
}

BEGIN_CLASS(TTestField, TComponent)
    PROPERTY("Caption", &TTestField::FCaption, &TTestField::FCaption)
    PROPERTY("Value", &TTestField::FValue, &TTestField::FValue)
END_CLASS

TTestField::~TTestField() {
    // A plain delete notifies only from the base destructor, when the object is no longer a
    // TTestField and the record's cast would fail. Detaching here keeps the record's list right in
    // that case too.
    if (Record) Record->Detach(this);
}

TComponent* TTestField::GetParentComponent() const { return Record; }

void TTestField::SetParentComponent(TComponent* Value) {
    // During loading the call is ignored, since ReadState makes the link from the reader's parent.
    if (IsLoading()) return;
    if (auto* R = dynamic_cast<TTestRecord*>(Value)) R->Attach(this);
}

void TTestField::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (auto* R = dynamic_cast<TTestRecord*>(Reader->Parent())) R->Attach(this);
}

void TTestField::Loaded() {
    inherited::Loaded();
    // Keeps the link as it stood when Loaded ran, so a test can see that attaching came earlier.
    RecordAtLoaded = Record;
    Log().push_back(QStringLiteral("Loaded ") + Name());
}

IMPLEMENT_CLASS(TTestRecord, TComponent)

TTestRecord::~TTestRecord() {
    // Fields that outlive the record must not call back into it. The pointer is cleared directly
    // because Detach would erase from the list being walked.
    for (TTestField* F : Fields) F->Record = nullptr;
}

void TTestRecord::Attach(TTestField* F) {
    // Attaching twice changes nothing, so a field is listed once. Coming from another record, it
    // leaves that one first and is never in two lists.
    if (F->Record == this) return;
    if (F->Record) F->Record->Detach(F);
    Fields.push_back(F);
    F->Record = this;
    F->FreeNotification(this);
}

void TTestRecord::Detach(TTestField* F) {
    // A field that is not in the list leaves it unchanged.
    Fields.erase(std::remove(Fields.begin(), Fields.end(), F), Fields.end());
    if (F->Record == this) F->Record = nullptr;
}

void TTestRecord::GetChildren(TGetChildProc Proc, TComponent* Root) {
    // Fields that belong to another owner are passed over, even though they are attached here.
    for (TTestField* F : Fields)
        if (F->Owner() == Root) Proc(F);
}

void TTestRecord::Notification(TComponent* C, TOperation Op) {
    inherited::Notification(C, Op);
    // The check on Record skips fields that have since moved to another record, whose notices may
    // still arrive here.
    if (Op == opRemove)
        if (auto* F = dynamic_cast<TTestField*>(C); F && F->Record == this) Detach(F);
}

BEGIN_CLASS(TTestModule, TDataModule)
    PUBLISHED_FIELD("Gadget1", &TTestModule::Gadget1)
    PUBLISHED_FIELD("Record1", &TTestModule::Record1)
    PUBLISHED_FIELD("Field1", &TTestModule::Field1)
    PUBLISHED_FIELD("Field2", &TTestModule::Field2)
    PUBLISHED_METHOD("GadgetChange", &TTestModule::GadgetChange)
    PUBLISHED_METHOD("GadgetGetText", &TTestModule::GadgetGetText)
    PUBLISHED_METHOD("NotAHandler", &TTestModule::NotAHandler)
    PUBLISHED_METHOD("ModuleCreate", &TTestModule::ModuleCreate)
END_CLASS

void TTestModule::GadgetChange(TObject*) { ++Changes; }

// Sender must be a component, as the cast is unchecked. Text "abc" from Gadget1 becomes "abc
// (Gadget1)".
void TTestModule::GadgetGetText(TObject* Sender, String& Text) {
    Text += QStringLiteral(" (") + static_cast<TComponent*>(Sender)->Name() + QLatin1Char(')');
}

void TTestModule::ModuleCreate(TObject*) { Log().push_back(QStringLiteral("Created ") + Name()); }

BEGIN_CLASS(TTestModuleEx, TTestModule)
    PUBLISHED_FIELD("Gadget2", &TTestModuleEx::Gadget2)
END_CLASS

BEGIN_CLASS(TOtherModule, TDataModule)
    PUBLISHED_FIELD("Target", &TOtherModule::Target)
END_CLASS

BEGIN_CLASS(TTestFrame, TComponent)
    PUBLISHED_FIELD("Inner", &TTestFrame::Inner)
    PUBLISHED_METHOD("InnerChange", &TTestFrame::InnerChange)
END_CLASS

void TTestFrame::AfterConstruction() {
    // Loading waits until the object is fully constructed, so virtual calls reach the frame's own
    // overrides. A frame whose resource is not found fails with an exception.
    inherited::AfterConstruction();
    if (!InitInheritedComponent(this, TComponent::StaticClass()))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ClassName()));
}

void TTestFrame::GetChildren(TGetChildProc Proc, TComponent*) {
    // Passes on every component the frame owns, whatever the root.
    for (int I = 0; I < ComponentCount(); ++I) Proc(Components(I));
}

void RegisterTestClasses() {
    RegisterClasses({TGadget::StaticClass(), TTestField::StaticClass(), TTestRecord::StaticClass(),
                     TTestModule::StaticClass(), TTestModuleEx::StaticClass(), TOtherModule::StaticClass(),
                     TTestFrame::StaticClass()});
    // Static, so both lambdas can use the table without capturing it.
    static const std::pair<const char*, Int64> Colors[] = {{"clBlack", 0}, {"clRed", 0x0000FF}, {"clWhite", 0xFFFFFF}};
    RegisterIntegerConsts(
        QStringLiteral("TTestColor"),
        [](const String& Ident, Int64& Value) {
            // Case does not matter: "CLRED" gives 255. An unknown name returns false and leaves
            // Value untouched.
            for (const auto& [N, V] : Colors)
                if (Ident.compare(QLatin1String(N), Qt::CaseInsensitive) == 0) {
                    Value = V;
                    return true;
                }
            return false;
        },
        [](Int64 Value, String& Ident) {
            // The reverse search takes the first entry with the value, and 255 gives "clRed". A
            // value without a name returns false.
            for (const auto& [N, V] : Colors)
                if (V == Value) {
                    Ident = QLatin1String(N);
                    return true;
                }
            return false;
        });
}

}  // namespace CoreTest
