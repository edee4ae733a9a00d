#pragma once
// Types shared by records, fields and lookups, and the small abstract classes through which they reach
// what other subsystems build: the catalogue component, the popup lookup list, the two-value choice,
// the text editor, the field-bound controls and the record-bound tables.
//
// Those subsystems implement the classes below and register their services; until they do, fields
// and lookups behave as if the user cancelled (a pull-down shows nothing and answers False).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/Graphics.h"

class TControl;
class TCustomQVField;
class TCustomLookUp;
class TCustomQVDBRecord;

// What a lookup item shows; names and order are part of the form-resource format.
ENUM(TDisplayStyle, dsCaption, dsGlyph, dsCaptionGlyph, dsIdStr, dsIdStrGlyph, dsId, dsIdGlyph)
// ldsLookUpDraw: the controls that show a lookup let it measure and draw each item.
ENUM(TLookUpDrawStyle, ldsStandard, ldsLookUpDraw)
// Which text of a chosen item is handed back, and how a stored text maps to an item.
ENUM(TReturnStr, rsCaption, rsHint, rsId, rsIdStr)
ENUM(TSubSetType, ss_IdSubset, ss_OrdSubset)
// How an editor applies a chosen text: at the caret or in place of the whole text.
ENUM(TSetTextMode, stmInsert, stmReplace)
// What the value of an integer-like field means when it has a lookup.
ENUM(TValueMode, vmDefault, vmItemIndex, vmItemId)

// Text padding of fields. The first three values are those of TAlignment; taNoJustify pads the
// untrimmed text. The C++ names differ from TAlignment's so that both enumerations can be in scope.
enum TAlignmentEx : int { taxLeftJustify, taxRightJustify, taxCenter, taxNoJustify };
ENUM_NAMES(TAlignmentEx, taLeftJustify, taRightJustify, taCenter, taNoJustify)

// Through which every chooser (popup list, catalogue dialog, text editor, two-value choice) hands a
// chosen text to the control that asked; Sender is that control.
using TSetTextEvent = TEvent<void(TObject* Sender, const String& NewText)>;

// ---- Catalogue component ----

// What fields and edits use of a catalogue; the catalogue component derives from it.
class TCatalogBase : public TComponent {
    DECLARE_CLASS(TCatalogBase, TComponent)
public:
    explicit TCatalogBase(TComponent* AOwner) : TComponent(AOwner) {}

    // The catalogue's caption, quoted by validation messages.
    virtual String CatalogCaption() const = 0;
    // Whether an item has exactly this display symbol.
    virtual bool HasDisplaySymbol(const String& Symbol) = 0;
    // The view dialog at Symbol (with the "no such symbol" message for an unknown non-blank one).
    virtual void ViewSymbol(const String& Symbol) = 0;
    // The select dialog starting at Symbol, without a type filter; True with the chosen symbol.
    virtual bool SelectSymbol(const String& Symbol, String& Chosen) = 0;
    // The glyph of the type of the item whose display symbol is Symbol; nil when none.
    virtual TBitmap* GetItemTypeGlyph(const String& Symbol) = 0;
    // Fields that show symbols of this catalogue register here.
    virtual void AddLinkedField(TCustomQVField* Field) = 0;
    virtual void RemoveLinkedField(TCustomQVField* Field) = 0;
};

// ---- Services of later subsystems ----

// The popup lookup list.
class TLookUpPopupService {
public:
    virtual ~TLookUpPopupService() = default;
    // Shows LookUp below Control (Control nil: at the rectangle); a chosen item's text by ReturnStr goes
    // to OnSetText.
    virtual void PullDown(TCustomLookUp* LookUp, TControl* Control, const TRect& At, TReturnStr ReturnStr,
                          const TSetTextEvent& OnSetText) = 0;
    // The two-item choice of boolean fields: TrueText with the tick glyph, FalseText with the cross.
    virtual void PullDownBoolean(TControl* Control, const String& TrueText, const String& FalseText,
                                 const TSetTextEvent& OnSetText) = 0;
    // Whether Control is the popup list (some lookups draw their rows differently there).
    virtual bool IsPopupList(TControl* Control) const { (void)Control; return false; }
};
void SetLookUpPopupService(TLookUpPopupService* Service);
TLookUpPopupService* LookUpPopupService();

// The text editor of string fields (lines joined by "|" in Text when MultiLine).
class TTextEditorService {
public:
    virtual ~TTextEditorService() = default;
    virtual void ShowTextEditor(TControl* Control, const String& Text, bool MultiLine, bool ReadOnly,
                                Integer MaxLength, const TSetTextEvent& OnSetText) = 0;
};
void SetTextEditorService(TTextEditorService* Service);
TTextEditorService* TextEditorService();

// The common picture list (the actions image list): lookups, fields and controls name its pictures by
// number (the tick 25, the cross 26, printers 10, papers 51, "by layer" 94, bins 102, fonts 107, ...).
class TCustomImageList;
void SetCommonImages(TCustomImageList* Images);
TCustomImageList* CommonImages();
// Picture Index of the common list through the shared scratch bitmap (valid until its next use); nil
// without a list or for an index beyond it.
TBitmap* CommonPicture(Integer Index);
// The shared popup menu of edits, memos and editable combo boxes (PMC_Edit of the popup-menu module; nil
// while that module does not exist). Controls take it when they are made or loaded.
TComponent*& SharedEditPopupMenu();

// Whether the focus is going to a Cancel button (Cancel set, or modal result mrCancel): controls that
// write back on leaving write nothing then, so that Cancel leaves the object as it was.
bool FocusGoesToCancel();

// ---- Clients ----

// A control bound to a field; the field-bound controls implement it. The field keeps the control as a
// TComponent and reaches it through this class; components of other classes are passed over.
class TFieldControlLink {
public:
    virtual ~TFieldControlLink() = default;
    // Show the field's value; Full: also take over the field's presentation settings.
    virtual void FieldUpdate(bool Full) = 0;
    // Whether the control validates its text (edits, memos, combo and list boxes).
    virtual bool FieldValidates() const { return false; }
    // The control's check; False for an invalid text.
    virtual bool FieldCheck(bool ShowErrMsg) { (void)ShowErrMsg; return true; }
    // Whether the control writes its contents back (all but labels and picture windows).
    virtual bool FieldWritesBack() const { return false; }
    virtual void FieldWriteBack() {}
    // The field goes away: the control drops it (its field setter with nil).
    virtual void FieldDropped() = 0;
};

// A control or sub-lookup that shows a lookup.
class TLookUpClient {
public:
    virtual ~TLookUpClient() = default;
    // The lookup's items changed (a list recreates itself, a combo box rebuilds its strings, a
    // sub-lookup filters again).
    virtual void LookUpItemsChanged(TCustomLookUp* LookUp) = 0;
    // The lookup goes away: the client drops its reference (its LookUp setter with nil).
    virtual void LookUpDropped(TCustomLookUp* LookUp) = 0;
};

// A record-bound table data source registered with a record.
class TRecordConsumer {
public:
    virtual ~TRecordConsumer() = default;
    // The record goes away: the consumer sets its record to nil.
    virtual void RecordDropped(TCustomQVDBRecord* Record) = 0;
};
