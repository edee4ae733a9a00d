/*
 * Holds the item classes, the stored item list, the 256-member subset and the lookup classes that
 * serve them by index. A change travels one way: an item setter, a list operation or a changed
 * setting reaches TCustomLookUp::ItemsChanged, which tells each attached TLookUpClient to reload.
 * TSubLookUp is both a lookup and such a client, so a change in its source passes through its
 * filter and on to its own clients. Lookups built on one shared item refill it with SetStored,
 * which notifies nobody, so reading rows during a reload starts no new one. The popup service,
 * text editor service and common image list are plain pointers set from outside and may be null.
 */
#include "components/LookUps.h"

#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Tools.h"
#include "objects/tools/Evaluator.h"
#include "platform/core/Collation.h"
#include "platform/core/Filer.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

#include <algorithm>
#include <cstring>

// ---- Items ----

IMPLEMENT_CLASS(TCustomLookUpItem, TPersistent)

void TCustomLookUpItem::Changed() {
    // An item without a lookup changes silently.
    if (FLookUp) FLookUp->ItemsChanged();
}

void TCustomLookUpItem::SetCaption(const String& Value) {
    if (GetCaption() == Value) return;
    DoSetCaption(Value);
    Changed();
}

// The comparison uses GetHint, which in TLookUpItem falls back to the caption. With caption "Red"
// and no stored hint, setting "Red" therefore returns here and no client reloads.
void TCustomLookUpItem::SetHint(const String& Value) {
    if (GetHint() == Value) return;
    DoSetHint(Value);
    Changed();
}

void TCustomLookUpItem::SetId(Integer Value) {
    if (GetId() == Value) return;
    DoSetId(Value);
    Changed();
}

void TCustomLookUpItem::SetIdStr(const String& Value) {
    if (GetIdStr() == Value) return;
    DoSetIdStr(Value);
    Changed();
}

void TCustomLookUpItem::SetEnabled(bool Value) {
    if (GetEnabled() == Value) return;
    DoSetEnabled(Value);
    Changed();
}

void TCustomLookUpItem::SetImageIndex(Integer Value) {
    if (GetImageIndex() == Value) return;
    DoSetImageIndex(Value);
    Changed();
}

// There is no equality test as in the other setters: the same bitmap object may hold new pixels,
// so each call stores the glyph and notifies.
void TCustomLookUpItem::SetGlyph(TBitmap* Value) {
    DoSetGlyph(Value);
    Changed();
}

IMPLEMENT_CLASS(TLookUpItem, TCustomLookUpItem)

TLookUpItem::~TLookUpItem() = default;

// The item keeps its own copy, so the caller still owns Value. Null drops the glyph but leaves the
// image index, so GetGlyph can fall back to the image list.
void TLookUpItem::DoSetGlyph(TBitmap* Value) {
    FSharedGlyph = nullptr;
    if (!Value) {
        FGlyph.reset();
        return;
    }
    // The copy is complete before FGlyph is replaced, so Value may be the item's present own
    // glyph.
    auto Copy = std::make_unique<TBitmap>();
    Copy->Assign(Value);
    Copy->Dormant();
    FGlyph = std::move(Copy);
    // An own glyph and an image index exclude each other when set through the slots; the later one
    // wins.
    FImageIndex = -1;
}

void TLookUpItem::DoSetImageIndex(Integer Value) {
    FImageIndex = Value;
    // GetGlyph prefers the own glyph, so it has to go or the new index would never show.
    FGlyph.reset();
}

// Order of precedence: own glyph, shared glyph, then the lookup's image list. An index at or past
// the end of the list gives null, so an item may hold an index before its images are there. The
// caller never owns the result.
TBitmap* TLookUpItem::GetGlyph() const {
    if (FGlyph) return FGlyph.get();
    if (FSharedGlyph) return FSharedGlyph;
    if (FImageIndex >= 0 && FLookUp) {
        TCustomImageList* Images = FLookUp->GetImages();
        if (Images && FImageIndex < Images->Count()) return GetImageListBitmap(Images, FImageIndex);
    }
    return nullptr;
}

// Writes the fields without comparing, without clearing the other picture source and without
// Changed. Row loading and GetItem of shared-item lookups depend on that silence; the ordinary
// setters would set off a reload for each value.
void TLookUpItem::SetStored(const String& Caption, const String& Hint, const String& IdStr, Integer Id, bool Enabled,
                            Integer ImageIndex) {
    FCaption = Caption;
    FHint = Hint;
    FIdStr = IdStr;
    FId = Id;
    FEnabled = Enabled;
    FImageIndex = ImageIndex;
}

void TLookUpItem::SetSharedGlyph(TBitmap* Glyph) {
    FGlyph.reset();
    FSharedGlyph = Glyph;
}

// Unlike DoSetGlyph this keeps the image index, so a loaded or copied row holds both exactly as
// they were stored.
TBitmap* TLookUpItem::NeedOwnGlyph() {
    if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
    FSharedGlyph = nullptr;
    return FGlyph.get();
}

// ---- Item list and its rows ----

IMPLEMENT_CLASS(TLookUpItems, TPersistent)

TLookUpItems::~TLookUpItems() = default;

// Appends a blank row and returns it for the caller to fill. The list owns the row, and because
// rows are held by pointer its address stays the same while the list grows. Clients hear of the
// row while it is still blank, unless an update is running; bracket bulk additions with
// BeginUpdate and EndUpdate to get one reload.
TLookUpItem* TLookUpItems::Add() {
    auto Item = std::make_unique<TLookUpItem>();
    Item->SetLookUp(FLookUp);
    FItems.push_back(std::move(Item));
    if (FLookUp && !FLookUp->Updating()) FLookUp->ItemsChanged();
    return FItems.back().get();
}

void TLookUpItems::Clear() {
    FItems.clear();
    if (FLookUp && !FLookUp->Updating()) FLookUp->ItemsChanged();
}

TLookUpItem* TLookUpItems::GetItem(Integer Index) const {
    if (Index < 0 || Index >= GetCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

TPersistent* TLookUpItems::GetOwner() { return FLookUp; }

// Replaces the rows with copies bound to this list's own lookup. The Data pointers and shared
// glyphs of the source rows are not carried over.
void TLookUpItems::Assign(TPersistent* Source) {
    auto* From = dynamic_cast<TLookUpItems*>(Source);
    if (!From) {
        inherited::Assign(Source);
        return;
    }
    // Copying from itself would clear the rows before they could be read.
    if (From == this) return;
    // Updating is a single flag, not a counter. If a caller has already begun an update, ending it
    // here would release clients too early, so only the call that set the flag ends it.
    const bool WasUpdating = FLookUp && FLookUp->Updating();
    if (FLookUp) FLookUp->BeginUpdate();
    FItems.clear();
    for (const auto& Src : From->FItems) {
        auto Item = std::make_unique<TLookUpItem>();
        Item->SetLookUp(FLookUp);
        // Takes the hint as stored: GetHint would turn an empty hint into a fixed copy of the
        // caption, which would no longer follow later caption changes.
        Item->SetStored(Src->GetCaption(), Src->StoredHint(), Src->GetIdStr(), Src->GetId(), Src->GetEnabled(),
                        Src->GetImageIndex());
        // Only an own glyph is copied. Going through GetGlyph would turn image list pictures into
        // private bitmaps.
        if (Src->OwnGlyph()) Item->NeedOwnGlyph()->Assign(Src->OwnGlyph());
        FItems.push_back(std::move(Item));
    }
    if (FLookUp && !WasUpdating) FLookUp->EndUpdate();
}

void TLookUpItems::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // The last argument keeps an empty list out of the form resource.
    Filer->DefineProperty(
        QStringLiteral("Items"), [this](TReader* R) { ReadItems(R); }, [this](TWriter* W) { WriteItems(W); },
        !FItems.empty());
}

// Values go out without names, so their order is the format: ReadItems must take them in the same
// order and with the same types. A value added to or moved in one method needs the same change in
// the other.
void TLookUpItems::WriteItems(TWriter* Writer) {
    Writer->WriteListBegin();
    for (const auto& Item : FItems) {
        Writer->WriteString(Item->GetCaption());
        Writer->WriteString(Item->StoredHint());
        Writer->WriteString(Item->GetIdStr());
        Writer->WriteInteger(Item->GetId());
        Writer->WriteBoolean(Item->GetEnabled());
        Writer->WriteInteger(Item->GetImageIndex());
        TBitmap* Glyph = Item->OwnGlyph();
        Writer->WriteBoolean(Glyph != nullptr);
        if (Glyph) {
            // A 32-bit length, then the bitmap file.
            const QByteArray File = Glyph->SaveToBytes();
            QByteArray Block(4, '\0');
            const uint32_t Length = uint32_t(File.size());
            // Lowest byte first, whatever the machine's byte order: a length of 1000 (0x3E8)
            // becomes E8 03 00 00.
            for (int I = 0; I < 4; ++I) Block[I] = char((Length >> (8 * I)) & 0xFF);
            Writer->WriteBinary(Block + File);
        }
    }
    Writer->WriteListEnd();
}

// Rows carry no count; reading runs until the end-of-list mark. On an error the rows already
// complete stay in the list, the update is closed and the exception goes on to the caller.
void TLookUpItems::ReadItems(TReader* Reader) {
    const bool WasUpdating = FLookUp && FLookUp->Updating();
    if (FLookUp) FLookUp->BeginUpdate();
    try {
        Reader->ReadListBegin();
        while (!Reader->EndOfList()) {
            // A row joins the list only when it is read whole: nothing of a damaged row remains.
            auto Row = std::make_unique<TLookUpItem>();
            TLookUpItem* Item = Row.get();
            Item->SetLookUp(FLookUp);
            const String Caption = Reader->ReadString();
            const String Hint = Reader->ReadString();
            const String IdStr = Reader->ReadString();
            const Integer Id = Reader->ReadInteger();
            const bool Enabled = Reader->ReadBoolean();
            const Integer ImageIndex = Reader->ReadInteger();
            Item->SetStored(Caption, Hint, IdStr, Id, Enabled, ImageIndex);
            if (Reader->ReadBoolean()) {
                const QByteArray Block = Reader->ReadBinary();
                // Rebuilds the length from its lowest byte up, so E8 03 00 00 gives 0xE8 + 0x300 =
                // 1000. The cast to uint8_t matters: where char is signed, E8 would be negative
                // and fill the upper bits with ones.
                uint32_t Length = 0;
                if (Block.size() >= 4)
                    for (int I = 0; I < 4; ++I) Length |= uint32_t(uint8_t(Block[I])) << (8 * I);
                // The size test comes first because with fewer than 4 bytes the subtraction would
                // wrap to a huge unsigned value and let the length through. Bytes beyond Length
                // are allowed and ignored.
                if (Block.size() < 4 || Length > uint32_t(Block.size() - 4))
                    throw EReadError(QStringLiteral("Lookup row glyph of %1 bytes holds %2").arg(Length).arg(Block.size()));
                TBitmap* Glyph = Item->NeedOwnGlyph();
                Glyph->LoadFromBytes(Block.mid(4, qsizetype(Length)));
                Glyph->Dormant();
            }
            FItems.push_back(std::move(Row));
        }
        Reader->ReadListEnd();
    } catch (...) {
        // The flag must be cleared on failure too, or the lookup would stay in its updating state.
        if (FLookUp && !WasUpdating) FLookUp->EndUpdate();
        throw;
    }
    if (FLookUp && !WasUpdating) FLookUp->EndUpdate();
}

// ---- Sub-set ----

IMPLEMENT_CLASS(TSubSetItems, TPersistent)

Integer TSubSetItems::Count() const {
    // Adds the set bits of each byte: the set {0, 2, 9} is 0x05 and 0x02 in the first two bytes,
    // giving 2 + 1 = 3.
    Integer N = 0;
    for (uint8_t B : FBits) N += std::popcount(B);
    return N;
}

void TSubSetItems::Assign(TPersistent* Source) {
    if (auto* From = dynamic_cast<TSubSetItems*>(Source)) {
        // OnChange fires only for a real difference. SetBits, in contrast, never fires it, which
        // lets the owner correct the set from within its own handler.
        if (FBits != From->FBits) {
            FBits = From->FBits;
            OnChange(this);
        }
        return;
    }
    inherited::Assign(Source);
}

void TSubSetItems::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("SubSet"),
        [this](TReader* R) {
            // The block's own length is not trusted: exactly 32 bytes are the set.
            const QByteArray Data = R->ReadBinary();
            // A shorter block is refused before the copy, which would otherwise read past its end;
            // a longer one is cut to its first 32 bytes.
            if (Data.size() < 32) throw EReadError(QStringLiteral("SubSet holds %1 bytes, not 32").arg(Data.size()));
            TBits Bits{};
            std::memcpy(Bits.data(), Data.constData(), 32);
            if (Bits != FBits) {
                FBits = Bits;
                OnChange(this);
            }
        },
        [this](TWriter* W) { W->WriteBinary(QByteArray(reinterpret_cast<const char*>(FBits.data()), 32)); },
        Count() > 0);
}

// ---- Services ----

namespace {
TLookUpPopupService* GPopupService = nullptr;
TTextEditorService* GTextEditorService = nullptr;
}  // namespace

namespace {
TCustomImageList* GCommonImages = nullptr;
}  // namespace

void SetCommonImages(TCustomImageList* Images) { GCommonImages = Images; }
TCustomImageList* CommonImages() { return GCommonImages; }
// Answers the slot itself by reference, so callers can both read the menu and assign one. It is
// null until assigned.
TComponent*& SharedEditPopupMenu() {
    static TComponent* Menu = nullptr;
    return Menu;
}
// Null without an image list or for an index outside it. The bitmap is the scratch one shared by
// image list pictures, so use it before asking for another.
TBitmap* CommonPicture(Integer Index) {
    if (!GCommonImages || Index < 0 || Index >= GCommonImages->Count()) return nullptr;
    return GetImageListBitmap(GCommonImages, Index);
}

void SetLookUpPopupService(TLookUpPopupService* Service) { GPopupService = Service; }
TLookUpPopupService* LookUpPopupService() { return GPopupService; }
void SetTextEditorService(TTextEditorService* Service) { GTextEditorService = Service; }
TTextEditorService* TextEditorService() { return GTextEditorService; }

IMPLEMENT_CLASS(TCatalogBase, TComponent)

// ---- TCustomLookUp ----

BEGIN_CLASS(TCustomLookUp, TComponent)
    PROPERTY("Caption", &TCustomLookUp::Caption, &TCustomLookUp::SetCaption)
    PROPERTY("DrawStyle", &TCustomLookUp::DrawStyle, &TCustomLookUp::SetDrawStyle) DEFAULT(ldsStandard)
    PROPERTY("Columns", &TCustomLookUp::Columns, &TCustomLookUp::SetColumns) NODEFAULT
    PROPERTY("SlimRows", &TCustomLookUp::SlimRows, &TCustomLookUp::SetSlimRows) DEFAULT(false)
    EVENT("OnMeasureItem", &TCustomLookUp::OnMeasureItem)
    EVENT("OnDrawItem", &TCustomLookUp::OnDrawItem)
    EVENT("OnUpdateItems", &TCustomLookUp::OnUpdateItems)
END_CLASS

TCustomLookUp::TCustomLookUp(TComponent* AOwner) : TComponent(AOwner) {}

TCustomLookUp::~TCustomLookUp() {
    // Every client drops its reference through its own setter; then the list goes.
    while (!FControls.empty()) {
        TComponent* C = FControls.back();
        // Taken off the list before the client is told. The client's own DetachControl then finds
        // nothing to remove, and the loop ends even if a client does not answer. The list is read
        // afresh each round because a client may detach others.
        FControls.pop_back();
        C->RemoveFreeNotification(this);
        if (auto* Client = dynamic_cast<TLookUpClient*>(C)) Client->LookUpDropped(this);
    }
}

// A client being freed leaves the list here, so ItemsChanged never reaches a dead pointer.
void TCustomLookUp::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove) std::erase(FControls, AComponent);
}

// Null and repeated attachments are ignored, so each client is notified once per change and one
// DetachControl is enough.
void TCustomLookUp::AttachControl(TComponent* Control) {
    if (!Control || std::find(FControls.begin(), FControls.end(), Control) != FControls.end()) return;
    FControls.push_back(Control);
    Control->FreeNotification(this);
}

void TCustomLookUp::DetachControl(TComponent* Control) {
    auto It = std::find(FControls.begin(), FControls.end(), Control);
    if (It == FControls.end()) return;
    FControls.erase(It);
    Control->RemoveFreeNotification(this);
}

// Does not look at the updating flag itself: callers such as TLookUpItems::Add test it first, and
// clients can ask Updating.
void TCustomLookUp::ItemsChanged() {
    // A client may detach itself (or others) while it reloads.
    const std::vector<TComponent*> Clients = FControls;
    for (TComponent* C : Clients) {
        // Compares pointers only, so a client detached or freed since the copy was taken is
        // skipped without being touched.
        if (std::find(FControls.begin(), FControls.end(), C) == FControls.end()) continue;
        if (auto* Client = dynamic_cast<TLookUpClient*>(C)) Client->LookUpItemsChanged(this);
    }
}

// The flag is cleared before the notification, so clients that ask Updating while they reload get
// false. Without a running update the call does nothing.
void TCustomLookUp::EndUpdate() {
    const bool Was = FUpdating;
    FUpdating = false;
    if (Was) ItemsChanged();
}

void TCustomLookUp::UpdateItems() {
    ItemsChanged();
    OnUpdateItems(this);
}

void TCustomLookUp::SetDrawStyle(TLookUpDrawStyle Value) {
    if (FDrawStyle == Value) return;
    FDrawStyle = Value;
    ItemsChanged();
}

void TCustomLookUp::SetSlimRows(bool Value) {
    if (FSlimRows == Value) return;
    FSlimRows = Value;
    ItemsChanged();
}

void TCustomLookUp::SetDisplayStyle(TDisplayStyle Value) {
    if (FDisplayStyle == Value) return;
    FDisplayStyle = Value;
    ItemsChanged();
}

void TCustomLookUp::SetAddEditItem(bool Value) {
    if (FAddEditItem == Value) return;
    FAddEditItem = Value;
    ItemsChanged();
}

// What an index out of range does depends on the kind of lookup: the stored list raises
// EListError, while kinds whose GetItem answers null give null here.
void* TCustomLookUp::GetItemData(Integer Index) {
    TCustomLookUpItem* Item = GetItem(Index);
    return Item ? Item->Data : nullptr;
}

void TCustomLookUp::SetItemData(Integer Index, void* Data) {
    if (TCustomLookUpItem* Item = GetItem(Index)) Item->Data = Data;
}

// Runs two passes, so a full match anywhere beats a first-letter match on an earlier row. With
// "Blue" and "B", the text "b" finds row 1 in the first pass; without the row "B" it would find
// "Blue" at row 0. Case is ignored in both.
Integer TCustomLookUp::IndexOfCaption(const String& Text) {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomLookUpItem* Item = GetItem(I);
        if (Item && AnsiSameText(Item->GetCaption(), Text)) return I;
    }
    // A single letter finds the first caption that starts with it.
    if (Text.size() == 1) {
        const String Letter = AnsiUpperCase(Text);
        for (Integer I = 0; I < N; ++I) {
            TCustomLookUpItem* Item = GetItem(I);
            if (!Item) continue;
            const String Caption = Item->GetCaption();
            if (Caption.isEmpty()) continue;
            String Part;
            // The letter is compared with the part that GetCaptionPart extracts, not with the raw
            // caption.
            GetCaptionPart(Caption, Part);
            if (!Part.isEmpty() && AnsiUpperCase(Part.left(1)) == Letter) return I;
        }
    }
    return -1;
}

// An item with an empty hint is compared by its caption, so item classes without the fallback of
// TLookUpItem::GetHint are found the same way.
Integer TCustomLookUp::IndexOfHint(const String& Text) {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomLookUpItem* Item = GetItem(I);
        if (!Item) continue;
        String Hint = Item->GetHint();
        if (Hint.isEmpty()) Hint = Item->GetCaption();
        if (AnsiSameText(Hint, Text)) return I;
    }
    return -1;
}

Integer TCustomLookUp::IndexOfIdStr(const String& Text) {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomLookUpItem* Item = GetItem(I);
        // Codes must match exactly, case included, unlike captions and hints.
        if (Item && Item->GetIdStr() == Text) return I;
    }
    return -1;
}

Integer TCustomLookUp::IndexOfId(Integer Id) {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomLookUpItem* Item = GetItem(I);
        if (Item && Item->GetId() == Id) return I;
    }
    return -1;
}

// Goes through the virtual IndexOfId, so a lookup that overrides it also decides this answer.
// FindItemById does not follow such an override.
TCustomLookUpItem* TCustomLookUp::ItemById(Integer Id) {
    const Integer I = IndexOfId(Id);
    return I < 0 ? nullptr : GetItem(I);
}

TCustomLookUpItem* TCustomLookUp::FindItemById(Integer Id) {
    const Integer N = GetCount();
    for (Integer I = 0; I < N; ++I) {
        TCustomLookUpItem* Item = GetItem(I);
        if (Item && Item->GetId() == Id) return Item;
    }
    return nullptr;
}

// The handler receives the sender and the callback, but not Text.
void TCustomLookUp::EditItems(TObject* Sender, const String& Text, const TSetTextEvent& OnSetText) {
    (void)Text;
    OnEditItems(Sender, OnSetText);
}

// Refreshes first so that the popup list opens on current items. Position and size become corners:
// X = 10 and Width = 100 give a right edge of 110. Without a registered service only the refresh
// happens.
void TCustomLookUp::PullDownAt(Integer X, Integer Y, Integer Width, Integer Height, TReturnStr ReturnStr,
                               const TSetTextEvent& OnSetText) {
    UpdateItems();
    if (TLookUpPopupService* S = LookUpPopupService())
        S->PullDown(this, nullptr, TRect(X, Y, X + Width, Y + Height), ReturnStr, OnSetText);
}

// Passes the control and an empty rectangle, where PullDownAt passes a rectangle and no control.
void TCustomLookUp::PullDown(TControl* Control, TReturnStr ReturnStr, const TSetTextEvent& OnSetText) {
    UpdateItems();
    if (TLookUpPopupService* S = LookUpPopupService()) S->PullDown(this, Control, TRect(), ReturnStr, OnSetText);
}

String TCustomLookUp::ItemText(TCustomLookUpItem* Item, TDisplayStyle Style) {
    switch (Style) {
        case dsCaption:
        case dsCaptionGlyph: return Item->GetCaption();
        case dsIdStr:
        case dsIdStrGlyph: return Item->GetIdStr();
        case dsId:
        case dsIdGlyph: return QString::number(Item->GetId());
        case dsGlyph: break;
    }
    return String();
}

bool TCustomLookUp::StyleHasGlyph(TDisplayStyle Style) {
    return Style == dsGlyph || Style == dsCaptionGlyph || Style == dsIdStrGlyph || Style == dsIdGlyph;
}

// Called row by row with the same three variables, which only grow. A handler replaces the
// built-in measuring entirely and takes Width, Height, GlyphsWidth in that order, not in the order
// of this method.
void TCustomLookUp::MeasureItem(TControl* Control, TCanvas* Canvas, Integer& GlyphsWidth, Integer& Height,
                                Integer& Width, Integer Index, TDisplayStyle DisplayStyle) {
    if (OnMeasureItem) {
        OnMeasureItem(Control, Canvas, DisplayStyle, Index, Width, Height, GlyphsWidth);
        return;
    }
    // Tested before GetItem because the stored list raises EListError for a bad index; the totals
    // then stay as they are.
    if (Index < 0 || Index >= GetCount()) return;
    TCustomLookUpItem* Item = GetItem(Index);
    if (!Item) return;
    Integer TextW = 0, TextH = 0, GlyphW = 0, GlyphH = 0;
    const bool WithText = DisplayStyle == dsCaption || DisplayStyle == dsCaptionGlyph;
    const bool WithGlyph = DisplayStyle == dsGlyph || DisplayStyle == dsCaptionGlyph;
    if (!WithText && !WithGlyph) return;
    if (WithText) {
        const TSize S = Canvas->TextExtent(Item->GetCaption());
        TextW = S.cx;
        TextH = S.cy;
    }
    if (WithGlyph)
        if (TBitmap* G = Item->GetGlyph()) {
            GlyphW = G->Width();
            GlyphH = G->Height();
        }
    GlyphsWidth = std::max(GlyphsWidth, GlyphW);
    // The text starts after the widest glyph so far, plus 4 pixels if this row has a glyph. With
    // GlyphsWidth 10 on entry, a 16 pixel glyph and 50 pixels of text, GlyphsWidth becomes 16 and
    // the row needs 16 + 50 + 4 = 70.
    Width = std::max(Width, GlyphW > 0 ? GlyphsWidth + TextW + 4 : GlyphsWidth + TextW);
    Height = std::max({Height, TextH, GlyphH});
}

// A handler replaces the built-in drawing entirely. PictureWidth is meant for it alone; the
// built-in path does not use it.
void TCustomLookUp::DrawItem(TControl* Control, TCanvas* Canvas, Integer Margin, UINT State, Integer Alignment,
                             const TRect& Rect, Integer PictureWidth, Integer Index, TDisplayStyle DisplayStyle) {
    if (OnDrawItem) {
        OnDrawItem(Control, Canvas, DisplayStyle, Index, Margin, Rect, Alignment, State, PictureWidth);
        return;
    }
    if (Index < 0 || Index >= GetCount()) return;
    TCustomLookUpItem* Item = GetItem(Index);
    if (!Item) return;
    const String Text = ItemText(Item, DisplayStyle);
    TBitmap* Glyph = StyleHasGlyph(DisplayStyle) ? Item->GetGlyph() : nullptr;
    DrawItemTextGlyph(Canvas, Margin, Rect, State, Alignment, Text, Glyph);
}

// ---- TLookUp0, TLookUp ----

BEGIN_CLASS(TLookUp0, TCustomLookUp)
END_CLASS

TLookUp0::TLookUp0(TComponent* AOwner) : TCustomLookUp(AOwner), FItems(std::make_unique<TLookUpItems>(this)) {}

TLookUp0::~TLookUp0() = default;

// The image list is not owned. The free notification moves from the old list to the new one, so
// that Notification can clear FImages when the list is freed.
void TLookUp0::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    ItemsChanged();
}

void TLookUp0::ClearItems() {
    FItems->Clear();
}

void TLookUp0::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

BEGIN_CLASS(TLookUp, TLookUp0)
    PROPERTY("AddEditItem", &TLookUp::AddEditItem, &TLookUp::SetAddEditItem) NODEFAULT
    PROPERTY("Images", &TLookUp::GetImages, &TLookUp::SetImages)
    PROPERTY("Items", &TLookUp::Items, &TLookUp::SetItems)
    PROPERTY("DisplayStyle", &TLookUp::DisplayStyle, &TLookUp::SetDisplayStyle) DEFAULT(dsCaptionGlyph)
    EVENT("OnEditItems", &TLookUp::OnEditItems)
END_CLASS

// ---- Shared-item lookups ----

IMPLEMENT_CLASS(TCustomLookUp2, TCustomLookUp)

TCustomLookUp2::TCustomLookUp2(TComponent* AOwner) : TCustomLookUp(AOwner), FItem(std::make_unique<TLookUpItem>()) {
    // Binding the item to this lookup lets its GetGlyph reach the lookup's images.
    FItem->SetLookUp(this);
}

TCustomLookUp2::~TCustomLookUp2() {
    // The glyph is not the item's.
    FItem->SetSharedGlyph(nullptr);
}

IMPLEMENT_CLASS(TCustomLookUp3, TCustomLookUp2)

void TCustomLookUp3::SetCaptionMask(const String& Value) {
    if (FCaptionMask == Value) return;
    FCaptionMask = Value;
    ItemsChanged();
}

void TCustomLookUp3::SetHintMask(const String& Value) {
    if (FHintMask == Value) return;
    FHintMask = Value;
    ItemsChanged();
}

// With mask "No. %s" the text "5" becomes "No. 5".
String TCustomLookUp3::ApplyMask(const String& Mask, const String& Text) {
    if (Mask.isEmpty()) return Text;
    try {
        return Format(Mask, {Text});
    } catch (const Exception&) {
        // A mask that does not take one text is shown as it stands.
        return Mask;
    }
}

BEGIN_CLASS(TStringsLookUp, TCustomLookUp3)
    PROPERTY("AddEditItem", &TStringsLookUp::AddEditItem, &TStringsLookUp::SetAddEditItem) NODEFAULT
    PROPERTY("CaptionMask", &TStringsLookUp::CaptionMask, &TStringsLookUp::SetCaptionMask)
    PROPERTY("HintMask", &TStringsLookUp::HintMask, &TStringsLookUp::SetHintMask)
    PROPERTY("DisplayStyle", &TStringsLookUp::DisplayStyle, &TStringsLookUp::SetDisplayStyle) DEFAULT(dsCaptionGlyph)
    PROPERTY("ItemsStr", &TStringsLookUp::ItemsStr, &TStringsLookUp::SetItemsStr)
END_CLASS

TStringsLookUp::TStringsLookUp(TComponent* AOwner)
    : TCustomLookUp3(AOwner), FItemsStr(std::make_unique<TStringList>()) {
    FDisplayStyle = dsCaption;
    FItemsStr->OnChange.Bind(this, &TStringsLookUp::StringsChanged);
}

// Unhooked first, so that nothing the list does while it is destroyed calls back into this lookup.
TStringsLookUp::~TStringsLookUp() { FItemsStr->OnChange = nullptr; }

void TStringsLookUp::StringsChanged(TObject*) { ItemsChanged(); }

// Each call overwrites the same item, so a pointer from an earlier call now shows the new row. Id
// is the line index, so it shifts when lines are inserted or removed above, while IdStr is the
// trimmed line without the mask.
TCustomLookUpItem* TStringsLookUp::GetItem(Integer Index) {
    if (Index < 0 || Index >= FItemsStr->Count()) return nullptr;
    const String Line = FItemsStr->Strings(Index);
    const String Caption = ApplyMask(FCaptionMask, Line);
    FItem->SetSharedGlyph(nullptr);
    // The hint mask works on the masked caption, not on the line. Line "5" with caption mask "No.
    // %s" and hint mask "Pick %s" gives the hint "Pick No. 5". Without a hint mask the stored hint
    // is empty and GetHint answers the caption.
    FItem->SetStored(Caption, FHintMask.isEmpty() ? String() : ApplyMask(FHintMask, Caption), TrimStr(Line), Index,
                     true, -1);
    return FItem.get();
}

void TStringsLookUp::ClearItems() { FItemsStr->Clear(); }

// Copies the lines and leaves Value with the caller. The reload comes from the list's OnChange, so
// none is called here.
void TStringsLookUp::SetItemsStr(TStrings* Value) { FItemsStr->Assign(Value); }

// ---- TSubLookUp ----

BEGIN_CLASS(TSubLookUp, TCustomLookUp)
    PROPERTY("AddEditItem", &TSubLookUp::AddEditItem, &TSubLookUp::SetAddEditItem) NODEFAULT
    PROPERTY("DisplayStyle", &TSubLookUp::DisplayStyle, &TSubLookUp::SetDisplayStyle) DEFAULT(dsCaptionGlyph)
    PROPERTY("LookUp", &TSubLookUp::LookUp, &TSubLookUp::SetLookUp)
    PROPERTY("SubSetType", &TSubLookUp::SubSetType, &TSubLookUp::SetSubSetType) DEFAULT(ss_IdSubset)
    PROPERTY("ItemsSubSet", &TSubLookUp::ItemsSubSet, &TSubLookUp::SetItemsSubSet)
    EVENT("OnEditItems", &TSubLookUp::OnEditItems)
END_CLASS

TSubLookUp::TSubLookUp(TComponent* AOwner) : TCustomLookUp(AOwner), FSubSet(std::make_unique<TSubSetItems>()) {
    FSubSet->OnChange.Bind(this, &TSubLookUp::SubSetChanged);
}

// Detaching here keeps the source from notifying a destroyed client.
TSubLookUp::~TSubLookUp() {
    FSubSet->OnChange = nullptr;
    if (FLookUp) {
        FLookUp->DetachControl(this);
        FLookUp = nullptr;
    }
}

void TSubLookUp::SubSetChanged(TObject*) {
    // While the form loads, the source may still be unset or incomplete, and filtering against it
    // would throw members away. Loaded filters once everything is read.
    if (!IsLoading()) UpdateItems();
}

void TSubLookUp::Loaded() {
    inherited::Loaded();
    UpdateItems();
}

TCustomImageList* TSubLookUp::GetImages() const { return FLookUp ? FLookUp->GetImages() : nullptr; }

// Counts members, not source rows. The two agree because UpdateItems removes members that have no
// item.
Integer TSubLookUp::GetCount() const { return FLookUp ? FSubSet->Count() : 0; }

// Index counts down at members only, since the test before && skips the other numbers. For the set
// {3, 7, 10} and index 1, member 3 lowers it to 0 and member 7 is the answer.
Integer TSubLookUp::MemberAt(Integer Index) const {
    if (Index < 0) return -1;
    for (Integer N = 0; N < 256; ++N)
        if (FSubSet->Contains(N) && Index-- == 0) return N;
    return -1;
}

TCustomLookUpItem* TSubLookUp::GetItem(Integer Index) {
    if (!FLookUp) return nullptr;
    const Integer N = MemberAt(Index);
    if (N < 0) return nullptr;
    // By order, the member is a row number in the source; the bound is checked here because a
    // stored list raises EListError past its end. By Id, the first source item with that Id is
    // taken.
    if (FSubSetType == ss_OrdSubset) return N < FLookUp->GetCount() ? FLookUp->GetItem(N) : nullptr;
    return FLookUp->FindItemById(N);
}

void TSubLookUp::ClearItems() { SetSubSet(TSubSetItems::TBits{}); }

// Removes members without a source item, then notifies. Removal is permanent: an item that returns
// to the source later does not bring its member back, and having no source empties the set.
void TSubLookUp::UpdateItems() {
    TSubSetItems::TBits Bits = FSubSet->Bits();
    // Clears one bit: member 13 is bit 5 of byte 1.
    auto Drop = [&Bits](Integer N) { Bits[std::size_t(N / 8)] &= uint8_t(~(1u << (N % 8))); };
    if (!FLookUp) {
        Bits = {};
    } else {
        for (Integer N = 0; N < 256; ++N) {
            if (!FSubSet->Contains(N)) continue;
            // For the set {1, 4, 9}, a source of five rows loses 9 by order, while a source with
            // the Ids 1 and 9 loses 4 by Id.
            if (FSubSetType == ss_OrdSubset ? N >= FLookUp->GetCount() : !FLookUp->FindItemById(N)) Drop(N);
        }
    }
    // SetBits does not fire OnChange; going through Assign would lead back into this method by way
    // of SubSetChanged.
    FSubSet->SetBits(Bits);
    inherited::UpdateItems();
}

void TSubLookUp::SetLookUp(TCustomLookUp* Value) {
    // A lookup that was its own source would recurse without end when asked for an item.
    if (Value == this) Value = nullptr;
    if (FLookUp == Value) return;
    if (FLookUp) FLookUp->DetachControl(this);
    FLookUp = Value;
    // Attaching makes the source call LookUpItemsChanged and LookUpDropped on this lookup. FLookUp
    // is set beforehand because both compare against it.
    if (FLookUp) FLookUp->AttachControl(this);
    if (!IsLoading()) UpdateItems();
}

void TSubLookUp::SetSubSetType(TSubSetType Value) {
    if (FSubSetType == Value) return;
    FSubSetType = Value;
    ItemsChanged();
}

void TSubLookUp::SetItemsSubSet(TSubSetItems* Value) { FSubSet->Assign(Value); }

void TSubLookUp::SetSubSet(const TSubSetItems::TBits& Value) {
    if (FSubSet->Bits() == Value) return;
    FSubSet->SetBits(Value);
    if (!IsLoading()) UpdateItems();
}

void TSubLookUp::LookUpItemsChanged(TCustomLookUp* LookUp) {
    // UpdateItems notifies this lookup's own clients in turn, so a change passes down a chain of
    // sub-lookups.
    if (LookUp == FLookUp && !IsLoading()) UpdateItems();
}

void TSubLookUp::LookUpDropped(TCustomLookUp* LookUp) {
    // The dying source has already taken this client off its list, so the detach inside SetLookUp
    // finds nothing. Outside loading, the set is emptied as well.
    if (LookUp == FLookUp) SetLookUp(nullptr);
}

void TSubLookUp::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLookUp) {
        // Cleared directly rather than through SetLookUp, which would call DetachControl on a
        // source that is going away.
        FLookUp = nullptr;
        if (!IsDestroying()) UpdateItems();
    }
}
