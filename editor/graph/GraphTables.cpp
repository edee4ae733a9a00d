// The object tables of the editor module: the three selection lists fed by the edited picture's
// selection events, their tables and the handlers of the text, graphic and reference-point records.
#include "DMGraph.h"
#include "GraphTables.h"

#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/LabelObjects.h"
#include "drawing/PictureObject.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/BlockObject.h"
#include "editor/window/DrawWnd.h"
#include "objects/SortedCollections.h"
#include "objects/tools/Checks.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "platform/core/Collation.h"
#include "platform/core/StringTable.h"

#include <QStringList>

// The dialog is a function held in a static and handed out by reference, so another module can
// install it. Until then it is empty, and calling an empty std::function throws, so callers test
// it first. It edits the name in place and returns whether one was chosen; the text record passes
// true as the flag, the layer record false.
std::function<bool(String&, bool)>& SelectFontNameDialog() {
    static std::function<bool(String&, bool)> F;
    return F;
}

std::function<bool(Integer&)>& RefPointsOptionsDialog() {
    static std::function<bool(Integer&)> F;
    return F;
}

std::function<bool(TGraphObject*)>& PictureScaleDialog() {
    static std::function<bool(TGraphObject*)> F;
    return F;
}

namespace {
constexpr Integer MsgAsLayer = 10224, MsgBadOption = 10312;
// Loops run from KindTexts to KindRefPoints, so the three must stay consecutive. They are not the
// bits of TablesOfKind, where 3 means texts and graphics together.
constexpr Integer KindTexts = 1, KindGraphics = 2, KindRefPoints = 3;

// Kinds of both the texts and the graphics table.
bool TextAndGraphic(Byte K) { return K == 46 || K == 47 || K == 60 || K == 80 || K == 81 || K == 85 || K == 86 || K == 87; }

// Which tables list an object of kind K: bit 1 texts, 2 graphics, 4 reference points; 0 none.
Integer TablesOfKind(Byte K) {
    // The order of the tests decides: 45 gives 1, 46 gives 3, 95 gives 4, 96 and 150 give 0, and
    // 50 falls through to 2. A kind below 150 that is not named here therefore lands in the
    // graphics table.
    if (K == 45) return 1;
    if (TextAndGraphic(K)) return 3;
    if (K == 95 || K == 97) return 4;
    if (K == 96 || K == 98 || K == 99 || K == 100 || K == 110 || K >= 150 || K == okLabel) return 0;
    return 2;
}

// The row object of the record a field belongs to.
TGraphObject* RowObject(TObject* Field) {
    auto* F = dynamic_cast<TCustomQVField*>(Field);
    return F ? dynamic_cast<TGraphObject*>(F->GetLinkObject()) : nullptr;
}

Byte KindOf(TObject* Field) {
    TGraphObject* O = RowObject(Field);
    // Zero stands for a row without an object; it matches no kind tested below, but it does pass a
    // test for "not one of these".
    return O ? O->ObjClass : 0;
}

bool IsAsLayer(const String& Text) {
    const String T = Trim(Text);
    return T.isEmpty() || T == LoadStr(MsgAsLayer);
}

// The table that typing went into last: the undo step of a cell finds it when no tables frame named one.
TDBTabData* LastTypedTable = nullptr;
// While it is off, TD_ItemsChangeCell records no undo step, so a cell written back by an undo step
// does not become a new one.
bool ChangeHandlerOn = true;

// What the cell-typing undo step asks of the table showing the objects.
class TObjectTableHooks : public ITableEditHooks {
public:
    TDBTabData* Table() const {
        TDM_Graph* G = DM_Graph();
        if (!G) return nullptr;
        // The list named by the edit in progress wins; the null test keeps an unset
        // EditedObjectList from matching a list that does not exist.
        for (Integer K = KindTexts; K <= KindRefPoints; ++K)
            if (DrawState().EditedObjectList && G->TableList(K) == DrawState().EditedObjectList) return G->TableOfKind(K);
        return LastTypedTable;
    }
    TObjectCollection* List() const {
        TDM_Graph* G = DM_Graph();
        TDBTabData* T = Table();
        for (Integer K = KindTexts; G && K <= KindRefPoints; ++K)
            if (G->TableOfKind(K) == T) return G->TableList(K);
        return nullptr;
    }
    Integer RowOf(TGraphObject* Obj) override {
        TObjectCollection* L = List();
        return L ? L->IndexOf(Obj) : -1;
    }
    void ShowObject(TGraphObject* Obj) override {
        TObjectCollection* L = List();
        TDBTabData* T = Table();
        if (!L || !T || L->IndexOf(Obj) >= 0) return;
        L->Insert(Obj);
        T->DataChanged();
    }
    void CloseEditors() override {
        if (TDBTabData* T = Table()) T->CloseEditors(true);
    }
    String CellText(Integer Row, Integer Column) override {
        String S;
        if (TDBTabData* T = Table()) T->GetCellEditText(Row, Column, S);
        return S;
    }
    void SetCellText(Integer Row, Integer Column, const String& Text) override {
        // ChangeCell takes the column as shown, so the data column is converted first. It gets
        // both the upper-case form and the text as given.
        if (TDBTabData* T = Table()) T->ChangeCell(Row, T->DataToViewCol(Column), AnsiUpperCase(Text), Text);
    }
    bool ChangeHandlerEnabled() const override { return ChangeHandlerOn; }
    void SetChangeHandlerEnabled(bool On) override { ChangeHandlerOn = On; }
    void ObjectChanged(TGraphObject* Obj) override {
        TDM_Graph* G = DM_Graph();
        if (!G || !Obj) return;
        // There is no early exit after a match: an object of kind 46, say, can have a row in both
        // texts and graphics.
        for (Integer K = KindTexts; K <= KindRefPoints; ++K) {
            TObjectCollection* L = G->TableList(K);
            TDBTabData* T = G->TableOfKind(K);
            if (!L || !T || L->IndexOf(Obj) < 0) continue;
            // The editor still holds the text from before: posting it would undo the change.
            T->CloseEditors(false);
            T->DataChanged();
        }
    }
};

TObjectTableHooks& Hooks() {
    static TObjectTableHooks H;
    return H;
}
}  // namespace

// ---- lists and tables ----

TObjectCollection* TDM_Graph::TableList(Integer Kind) const {
    switch (Kind) {
        case KindTexts: return TextItems;
        case KindGraphics: return GraphItems;
        case KindRefPoints: return RefPoints;
        default: return nullptr;
    }
}

TDBTabData* TDM_Graph::TableOfKind(Integer Kind) const {
    switch (Kind) {
        case KindTexts: return TD_TxtItems;
        case KindGraphics: return TD_GraphItems;
        case KindRefPoints: return TD_RefPoints;
        default: return nullptr;
    }
}

TObjectCollection* TDM_Graph::ListOfTable(TObject* Table) const {
    // The handlers shared by the tables find out through this which list their sender shows; a
    // sender that is none of the three gives null.
    for (Integer K = KindTexts; K <= KindRefPoints; ++K)
        if (TableOfKind(K) == Table) return TableList(K);
    return nullptr;
}

void TDM_Graph::InitObjectTables() {
    // The compare events are not published on the tables: each table sorts by its own record.
    for (TDBTabData* T : {TD_TxtItems, TD_GraphItems}) {
        if (!T) continue;
        // T is captured by value, so each table asks its own record. With no record Result is left
        // as it came.
        T->OnCompare = [T](void* Key1, void* Key2, Integer CompareKey, Integer& Result) {
            if (TCustomQVDBRecord* R = T->QVDBRecord())
                Result = R->CompareObjects(static_cast<TObject*>(Key1), static_cast<TObject*>(Key2), CompareKey);
        };
        // The same order as keys made once per row, so that a sort of many rows compares bytes.
        T->OnGetSortKey = [T](TObject*, void* Item, Integer CompareKey, TTabSortKey& Key) {
            TCustomQVDBRecord* R = T->QVDBRecord();
            if (!R) return;
            TCustomQVDBRecord::TSortValue V = R->SortValueOf(static_cast<TObject*>(Item), CompareKey);
            if (V.Kind == TCustomQVDBRecord::TSortValue::skvNumber) {
                Key.Kind = skNumber;
                Key.Number = V.Number;
            } else if (V.Kind == TCustomQVDBRecord::TSortValue::skvText) {
                Key.Kind = skTextCase;
                Key.Text = std::move(V.Text);
            }
        };
    }
    if (TD_TxtItems)
        TD_TxtItems->OnCompareKeyChange = [this](TObject* S, Integer K) { TD_TxtItemsCompareKeyChange(S, K); };
    if (TD_GraphItems)
        TD_GraphItems->OnCompareKeyChange = [this](TObject* S, Integer K) { TD_GraphItemsCompareKeyChange(S, K); };
    if (CurentPicturePlotData && CurentPicturePlotLayout) CurentPicturePlotData->SetPictureLayOut(CurentPicturePlotLayout);
    if (R_PLO_Plot && PLO_Plot) R_PLO_Plot->SetLinkObjectSilent(PLO_Plot);
    EditedTabHooks() = &Hooks();
    ResetTables();
}

void TDM_Graph::DoneObjectTables() {
    ResetTables();
    // Shared pointers into this module are cleared so that nothing reaches its lists after it is
    // gone. Each is compared first, so a list or hooks set by someone else stay in place.
    for (Integer K = KindTexts; K <= KindRefPoints; ++K)
        if (DrawState().EditedObjectList && DrawState().EditedObjectList == TableList(K)) DrawState().EditedObjectList = nullptr;
    if (EditedTabHooks() == &Hooks()) EditedTabHooks() = nullptr;
    LastTypedTable = nullptr;
}

void TDM_Graph::ResetTables() {
    for (TDBTabData* T : {TD_TxtItems, TD_GraphItems, TD_RefPoints})
        if (T) {
            T->SetUndoList(nullptr);
            T->SetRedoList(nullptr);
        }
    // The lists only point at objects of the drawing; DeleteAll empties them and leaves the
    // objects alone.
    for (TObjectCollection* L : {TableList(1), TableList(2), TableList(3)})
        if (L) L->DeleteAll();
    for (TDBTabData* T : {TD_TxtItems, TD_GraphItems})
        if (T) T->DataChanged();
    if (TD_TxtItems) TD_TxtItems->Modified = false;
    // A reset in the middle of a batch makes the count zero, which is why EndMulSelect does not
    // count below that.
    BatchLevel = 0;
    if (LastTypedTable && ListOfTable(LastTypedTable)) LastTypedTable = nullptr;
}

void TDM_Graph::AttachPicture(TVectPicture* Picture) {
    if (!Picture) return;
    // The handlers capture this and replace earlier ones on the picture, so the module must
    // outlive the time the picture can raise them.
    Picture->OnObjectSelChange = [this](TVectPicture* P, TGraphObject* O, bool S) { ObjectSelChange(P, O, S); };
    Picture->OnBeginMulSelect = [this](TObject* S) { BeginMulSelect(S); };
    Picture->OnEndMulSelect = [this](TObject* S) { EndMulSelect(S); };
}

// ---- selection routing ----

bool TDM_Graph::NotifyAllowed() const { return BatchStart || (BatchLevel < 2 && !CombinedAdd); }

// BatchLevel counts nesting; ObjectSelChange adds a level of its own for texts and graphics. A
// lone object runs at level 1 with BatchStart set, so its row is announced. In an outer batch the
// first object runs at level 2 with BatchStart still set and is announced too; its end clears the
// flag, so later ones at level 2 are added silently until the outer end refreshes the tables.
void TDM_Graph::BeginMulSelect(TObject*) {
    if (BatchLevel == 0) BatchStart = true;
    ++BatchLevel;
}

void TDM_Graph::EndMulSelect(TObject*) {
    BatchStart = false;
    if (BatchLevel > 0) --BatchLevel;
    // When the last step merely moved the cursor, the rows are unchanged and the refresh is
    // skipped.
    if (BatchLevel == 0 && !CursorOnly)
        for (TDBTabData* T : {TD_TxtItems, TD_GraphItems, TD_RefPoints})
            if (T) T->DataChanged();
}

void TDM_Graph::AddToTable(TObjectCollection* L, TDBTabData* T, Integer Kind, TGraphObject* Object) {
    if (!L || !T) return;
    const bool Notify = NotifyAllowed();
    if (Notify && OnTableKind) OnTableKind(this, Kind);
    {
        // While Busy is set, ShowTableObject and ShowLinkedObject return at once, so a cell
        // entered through the row calls here does not move the drawing window.
        TFlagScope B(Busy, true);
        const Integer Index = L->IndexOf(Object);
        // A found object moves the cursor to its row if it has one and adds nothing. With at most
        // one row in the list it takes the other branch and may be added.
        if (Object->PaintMode == pmFoundSelected && L->Count() > 1) {
            if (Index >= 0) {
                CursorOnly = true;
                if (Notify) T->SelectRow(Index);
            }
        } else {
            CursorOnly = false;
            // The index test keeps duplicates out; an object already marked pmSelected is not
            // added even if it has no row.
            if (Object->PaintMode != pmSelected && Index < 0) {
                const Integer At = L->Insert(Object);
                if (At >= 0 && Notify) T->RowInserted(TPoint(0, At), false);
            }
        }
    }
    // The drawing's own undo list takes the typing steps; the tables keep none of their own.
    if (T != TD_RefPoints && T->CompareKey() != -1) T->SetCompareKey(-1);
}

void TDM_Graph::RemoveFromTable(TObjectCollection* L, TDBTabData* T, TGraphObject* Object) {
    if (!L || !T) return;
    // The editor is closed while its row still exists. The texts table passes false, which drops
    // the typed text, and the other two pass true.
    T->CloseEditors(T != TD_TxtItems);
    // Delete returns the row the object had, which RowDeleted needs, or a negative number if it
    // was not listed.
    const Integer Index = L->Delete(Object);
    if (Index >= 0 && NotifyAllowed()) T->RowDeleted(TPoint(0, Index), false);
}

// Routes one selection change to the lists by the object's kind. Kind 46 gives 3: selecting adds
// it to graphics and then texts, deselecting removes it in the opposite order. Reference points go
// straight to their own list, without a batch level.
void TDM_Graph::ObjectSelChange(TVectPicture* Picture, TGraphObject* Object, bool Selected) {
    CursorOnly = false;
    if (!Object) return;
    const Byte K = Object->ObjClass;
    if (K == okLabel) {
        // A label stands for the element it belongs to.
        if (Object->Host && Picture) Picture->DoObjectSelChange(Object->Host, Selected);
        return;
    }
    const Integer Tables = TablesOfKind(K);
    if (Tables & 4) {
        if (Selected)
            AddToTable(RefPoints, TD_RefPoints, KindRefPoints, Object);
        else
            RemoveFromTable(RefPoints, TD_RefPoints, Object);
    } else if (Tables) {
        // Begin and end must pair, on a throw too: a level left over would keep BatchLevel above
        // zero, and the closing refresh would not come.
        BeginMulSelect(this);
        try {
            if (Selected) {
                if (Tables & 2) {
                    TFlagScope C(CombinedAdd, Tables == 3);
                    AddToTable(GraphItems, TD_GraphItems, KindGraphics, Object);
                }
                if (Tables & 1) AddToTable(TextItems, TD_TxtItems, KindTexts, Object);
            } else {
                if (Tables & 1) RemoveFromTable(TextItems, TD_TxtItems, Object);
                if (Tables & 2) RemoveFromTable(GraphItems, TD_GraphItems, Object);
            }
        } catch (...) {
            EndMulSelect(this);
            throw;
        }
        EndMulSelect(this);
    }
    // EndMulSelect has read the flag by now; left set, it would suppress the refresh at the end of
    // an outer batch.
    CursorOnly = false;
}

// ---- table handlers ----

void TDM_Graph::TD_TxtItemsGetCount(TObject*, Integer& Count) { Count = TextItems ? TextItems->Count() : 0; }
void TDM_Graph::TD_GraphItemsGetCount(TObject*, Integer& Count) { Count = GraphItems ? GraphItems->Count() : 0; }
void TDM_Graph::TD_RefPointsGetCount(TObject*, Integer& Count) { Count = RefPoints ? RefPoints->Count() : 0; }

void TDM_Graph::TD_ItemsGetRecordLinkedObject(TObject* Sender, Integer Row, TObject*& Obj) {
    TObjectCollection* L = ListOfTable(Sender);
    Obj = L && Row >= 0 && Row < L->Count() ? L->At(Row) : nullptr;
}

void TDM_Graph::TD_ItemsCellEnter(TObject* Sender, Integer Row, Integer) {
    TObjectCollection* L = ListOfTable(Sender);
    if (!L || Row < 0 || Row >= L->Count()) return;
    auto* O = dynamic_cast<TGraphObject*>(L->At(Row));
    ShowTableObject(O);
    // Showing it may have switched the window to another picture and cleared the selection.
    if (O && Sender != TD_RefPoints && L->Count() == 0) {
        // AddToTable passes over an object marked pmSelected, so the mark is taken off before the
        // object is selected again and gets its row back.
        O->SetPaintMode(pmNormal);
        if (TVectPicture* P = O->GetPicture()) P->SelectObject(O, false);
    }
}

void TDM_Graph::TD_ItemsChangeCell(TObject* Sender, Integer Row, Integer Col, const String& OldCell, const String&,
                                   const String&) {
    auto* T = dynamic_cast<TDBTabData*>(Sender);
    TObjectCollection* L = ListOfTable(Sender);
    if (!T || !L || Row < 0 || Row >= L->Count()) return;
    LastTypedTable = T;
    if (!ChangeHandlerOn) return;
    AddChangeCellUndo(dynamic_cast<TGraphObject*>(L->At(Row)), Col, OldCell, (T->MultiLineType & (0x08 | 0x20)) != 0);
}

void TDM_Graph::TD_ItemsMultiLine(TObject* Sender, Byte EventType) {
    auto* T = dynamic_cast<TDBTabData*>(Sender);
    TObjectCollection* L = ListOfTable(Sender);
    if (!T || !L || EventType == 0 || L->Count() == 0) return;
    T->DataChanged();
    if (auto* O = dynamic_cast<TGraphObject*>(L->At(0)))
        if (TVectPicture* P = O->GetPicture()) P->RepaintWindows();
}

namespace {
void SortOnce(TCompareObjectSortedCollection* L, TDBTabData* T, Integer NewKey) {
    // A negative key means no sort order, as when AddToTable sets -1, and the rows stay as they
    // are.
    if (!L || !T || NewKey < 0) return;
    L->SetCompare(nullptr);
    L->SetCompare(T);
    // Switching sorting on orders the rows once; switching it off again keeps that order without
    // holding later rows to it.
    L->SetSorted(true);
    L->SetSorted(false);
    T->RepaintViews();
}
}  // namespace

void TDM_Graph::TD_TxtItemsCompareKeyChange(TObject*, Integer NewKey) { SortOnce(TextItems, TD_TxtItems, NewKey); }
void TDM_Graph::TD_GraphItemsCompareKeyChange(TObject*, Integer NewKey) { SortOnce(GraphItems, TD_GraphItems, NewKey); }

void TDM_Graph::TD_ItemsOwnerDrawCell(TObject* Sender, TCanvas* Canvas, Integer Row, Integer Col, Integer dX2Char,
                                      TRect Rect, Word Style, bool&, bool& DefaulDraw) {
    // Every cell but the layer's is the table's to draw.
    DefaulDraw = true;
    // The layer column's number differs per table, 7 in texts and 6 in graphics, and must follow
    // the column order. For other tables -1 matches no column.
    const Integer LayerCol = Sender == TD_TxtItems ? 7 : Sender == TD_GraphItems ? 6 : -1;
    TObjectCollection* L = ListOfTable(Sender);
    if (Col != LayerCol || (Style & 4) || !L || Row < 0 || Row >= L->Count() || !Canvas) return;
    auto* O = dynamic_cast<TGraphObject*>(L->At(Row));
    TLayer* Layer = O ? O->Layer : nullptr;
    if (!Layer) return;
    DefaulDraw = false;
    DrawItemTextGlyph(Canvas, std::max<Integer>(dX2Char, 2), Rect, UINT(CellStyleToDrawFlags(Style) & 4), 0,
                      Layer->GetName(), Layer->GetGlyph());
}

void TDM_Graph::TD_TxtItemsChangeCellText(TObject*, Integer, Integer, const String&) {}

// ---- text record ----

void TDM_Graph::R_TextItemLinkObject(TCustomQVDBRecord* Sender) {
    // Runs as the record is linked to an object, so the text field's multi-line mode follows the
    // row.
    if (auto* F = dynamic_cast<TCustomQVField*>(Sender ? Sender->FindField(QStringLiteral("PF_TText")) : nullptr))
        F->SetMultyLine(IsMultiLineTextObject(Sender->LinkObject()));
}

void TDM_Graph::PF_TFontNameChange(TObject* Sender) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F || !F->GetLinkObject()) return;
    const String Name = F->ReadLinkedValue(QStringLiteral("FontName"), String(), [](const TValue& V) { return V.AsString(); });
    // If the "as layer" wording itself was stored as a font name, an empty name replaces it. The
    // second test keeps an already empty name from being written again.
    if (IsAsLayer(Name) && !Name.isEmpty()) F->WriteLinkedProperty(QStringLiteral("FontName"), TValue(String()));
}

void TDM_Graph::PF_TFontNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F) return;
    const String Name = F->ReadLinkedValue(QStringLiteral("FontName"), String(), [](const TValue& V) { return V.AsString(); });
    UseDefaultProc = !Trim(Name).isEmpty();
    if (UseDefaultProc) return;
    Text = DisplayText ? String() : LoadStr(MsgAsLayer);
}

void TDM_Graph::PF_TFontSizeGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F) return;
    const Integer Size = F->ReadLinkedValue(QStringLiteral("FontSize"), Integer(-1), [](const TValue& V) { return V.AsInteger(); });
    UseDefaultProc = false;
    // Any negative size, and a missing one, which reads as -1, means "as layer": -1 gives a blank
    // cell or the wording in the editor, 12 gives "12".
    if (Size < 0)
        Text = DisplayText ? String() : LoadStr(MsgAsLayer);
    else
        Text = String::number(Size);
}

void TDM_Graph::PF_TFontSizeSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    UseDefaultProc = !IsAsLayer(Text);
    if (!F || UseDefaultProc) return;
    F->WriteLinkedProperty(QStringLiteral("FontSize"), TValue(Integer(-1)));
    F->ValueChanged();
}

void TDM_Graph::PF_TFontSizeCheckText(TObject*, bool, bool, const String& Text, Byte& Result, bool& UseDefaultProc) {
    Result = ckNone;
    // Any other text is the field's number check in 2..500.
    UseDefaultProc = !IsAsLayer(Text);
}

void TDM_Graph::PF_TFontColorSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    UseDefaultProc = !Trim(Text).isEmpty();
    if (!F || UseDefaultProc) return;
    F->SetAsInteger(-1);
}

void TDM_Graph::PF_TFontNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer, Integer,
                                     Integer, Integer) {
    PF_TFontNameHelp(Sender, OnSetText, Text);
}

void TDM_Graph::PF_TFontNameHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text) {
    String Name = Trim(Text);
    if (SelectFontNameDialog() && SelectFontNameDialog()(Name, true) && OnSetText) OnSetText(Sender, Name);
}

void TDM_Graph::PF_TLayerNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer, Integer,
                                      Integer, Integer) {
    PF_TLayerNameHelp(Sender, OnSetText, Text);
}

void TDM_Graph::PF_TLayerNameHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text) {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    auto* W = G ? dynamic_cast<TDrawWnd*>(G->ActiveWindow) : nullptr;
    TVectPicture* P = W ? W->Picture() : nullptr;
    if (!P) return;
    if (TLayer* L = P->PickLayer(Trim(Text)); L && OnSetText) OnSetText(Sender, L->GetName());
}

void TDM_Graph::PF_GPicturePropPullDown(TObject* Sender, TSetTextEvent, const String&, Integer, Integer, Integer,
                                        Integer) {
    if (TGraphObject* O = RowObject(Sender)) O->Edit();
}

void TDM_Graph::PF_RelatedClassChange(TObject*) {
    // A type chosen for the previous class is not carried over to the new one.
    if (auto* F = dynamic_cast<TCustomQVField*>(R_RefPoint ? R_RefPoint->FindField(QStringLiteral("PF_ObjectType")) : nullptr))
        F->SetAsInteger(EmptyInt);
    if (TD_RefPoints) TD_RefPoints->RowCountChanged();
}

// ---- option letters ----

String TDM_Graph::OptionsText(Integer Value) {
    // Value 5 has bits 0 and 2 set, so it yields two parts joined by a semicolon. A bit missing
    // from the lookup is written as its number, "2" for instance.
    QStringList Parts;
    for (Integer Bit = 0; Bit < 32; ++Bit) {
        if (!(Cardinal(Value) & (1u << Bit))) continue;
        const Integer I = LUp_PointsOptions ? LUp_PointsOptions->IndexOfId(Bit) : -1;
        Parts << (I >= 0 ? LUp_PointsOptions->GetItem(I)->GetIdStr() : String::number(Bit));
    }
    return Parts.join(QLatin1Char(';'));
}

// Turns the list back into bits: if ids 0 and 2 are shown as A and C, " C; A;" gives 5. Blank
// parts are skipped and a repeated one changes nothing. An unknown part makes the result false but
// does not stop the loop, so Value still holds the known ones and Unknown gets the first bad one.
bool TDM_Graph::OptionsValue(const String& Text, Integer& Value, String* Unknown) {
    Value = 0;
    bool Ok = true;
    for (const String& Raw : Text.split(QLatin1Char(';'))) {
        const String Part = Trim(Raw);
        if (Part.isEmpty()) continue;
        Integer Found = -1;
        for (Integer I = 0; LUp_PointsOptions && I < LUp_PointsOptions->GetCount(); ++I)
            if (LUp_PointsOptions->GetItem(I)->GetIdStr() == Part) {
                Found = LUp_PointsOptions->GetItem(I)->GetId();
                break;
            }
        // An id above 31 has no bit in a 32-bit value, and the shift would be undefined.
        if (Found < 0 || Found > 31) {
            if (Ok && Unknown) *Unknown = Part;
            Ok = false;
            continue;
        }
        Value |= Integer(1u << Found);
    }
    return Ok;
}

void TDM_Graph::PF_OptionsGetText(TObject* Sender, String& Text, bool, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F) return;
    UseDefaultProc = false;
    const Integer V = F->ReadLinkedValue(QStringLiteral("Options"), EmptyInt, [](const TValue& X) { return X.AsInteger(); });
    Text = V == EmptyInt ? String() : OptionsText(V);
}

void TDM_Graph::PF_OptionsSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F) return;
    UseDefaultProc = false;
    Integer V = 0;
    // The result is ignored: parts that are unknown are dropped here, and refusing them is left to
    // PF_OptionsCheckText.
    OptionsValue(Text, V);
    F->WriteLinkedProperty(QStringLiteral("Options"), TValue(V));
    F->ValueChanged();
}

void TDM_Graph::PF_OptionsCheckText(TObject*, bool ShowErrMsg, bool, const String& Text, Byte& Result,
                                    bool& UseDefaultProc) {
    UseDefaultProc = false;
    Integer V = 0;
    String Unknown;
    if (OptionsValue(Text, V, &Unknown)) {
        Result = ckNone;
        return;
    }
    CheckResult->Clear();
    CheckResult->SetKind(ckMessageText);
    CheckResult->InputText = Text;
    CheckResult->MessageText = LoadMessageText(MsgBadOption, {Unknown});
    Result = ckMessageText;
    // The number fields do not show a handler's failure themselves.
    if (ShowErrMsg) CheckResult->ShowError();
}

void TDM_Graph::PF_OptionsPullDown(TObject* Sender, TSetTextEvent OnSetText, const String&, Integer, Integer, Integer,
                                   Integer) {
    // Sender is the cell editor's control; the field is the record's, linked to the row pulled down.
    TCustomQVField* F = R_RefPoint ? R_RefPoint->FindField(QStringLiteral("PF_Options")) : nullptr;
    if (!F || !RefPointsOptionsDialog()) return;
    // A missing value starts the dialog with no options set. The choice goes back as text and so
    // takes the same form as typed input.
    Integer V = F->ReadLinkedValue(QStringLiteral("Options"), Integer(0), [](const TValue& X) { return X.AsInteger(); });
    if (RefPointsOptionsDialog()(V) && OnSetText) OnSetText(Sender, OptionsText(V));
}

// ---- cell styles ----

void TDM_Graph::PF_TTextGetTabCellStyle(TObject* Sender, QChar& Style) {
    const Byte K = KindOf(Sender);
    if (K == 80 || K == 81 || K == 85 || K == 86 || K == 87) Style = QLatin1Char('-');
}

void TDM_Graph::PF_TAlignGetTabCellStyle(TObject* Sender, QChar& Style) {
    const Byte K = KindOf(Sender);
    // The test is a negative one, so a row without an object, kind 0, also gets '-', unlike in
    // PF_TTextGetTabCellStyle.
    if (K != 45 && K != 46 && K != 47) Style = QLatin1Char('-');
}

void TDM_Graph::PF_TFontColorGetTabCellStyle(TObject* Sender, QChar& Style) {
    if (KindOf(Sender) == 80) Style = QLatin1Char('-');
}

void TDM_Graph::PF_GFilledGetTabCellStyle(TObject* Sender, QChar& Style) {
    if (TGraphObject* O = RowObject(Sender); O && !O->CanBeFilled()) Style = QLatin1Char('-');
}

void TDM_Graph::PF_GPenGetTabCellStyle(TObject* Sender, QChar& Style) {
    const Byte K = KindOf(Sender);
    if (K == 65 || K == 68) Style = QLatin1Char('-');
}

void TDM_Graph::PF_GBrushColorGetTabCellStyle(TObject* Sender, QChar& Style) {
    TGraphObject* O = RowObject(Sender);
    if (O && (O->ObjClass == 65 || O->ObjClass == 68 || !O->CanBeFilled())) Style = QLatin1Char('-');
}

void TDM_Graph::PF_GPicturePropGetTabCellStyle(TObject* Sender, QChar& Style) {
    if (TGraphObject* O = RowObject(Sender); O && O->ObjClass != 65) Style = QLatin1Char('-');
}

void TDM_Graph::PF_BlockSymbolGetTabCellStyle(TObject* Sender, QChar& Style) {
    TGraphObject* O = RowObject(Sender);
    if (!O) return;
    if (O->ObjClass != 68) {
        Style = QLatin1Char('-');
        return;
    }
    // The symbol is checked against the catalogue of the drawing the block lies in.
    if (auto* F = dynamic_cast<TCustomQVField*>(Sender)) {
        // The one field serves many rows, so the catalogue is set anew for each block row as it is
        // styled; it is null if the drawing has none.
        TVectPicture* P = O->GetPicture();
        F->SetCat(P ? dynamic_cast<TCatalogBase*>(P->BlockCatalogue) : nullptr);
    }
}

// ---- services ----

void TDM_Graph::ShowTableObject(TGraphObject* Object) {
    if (!Object || Busy) return;
    TVectPicture* P = Object->GetPicture();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (auto* W = G ? dynamic_cast<TDrawWnd*>(G->LastDataWindow) : nullptr) {
        if (P && W->Picture() != P) W->SetPicture(P);
        W->ShowObject(Object);
    }
    if (P) P->SetFoundObject(Object);
    ShowLinkedObject(Object->GetPartner());
}

void TDM_Graph::ShowLinkedObject(TGraphObject* Object) {
    if (!Object || Busy) return;
    TVectPicture* P = Object->GetPicture();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    auto* Synchro = dynamic_cast<TCustomQVField*>(R_GlobalDrawConfig ? R_GlobalDrawConfig->FindField(QStringLiteral("PF_DiagramPlanSynchro")) : nullptr);
    // The object is shown in a second window only with the setting on; a missing field counts as
    // off. It is marked as found below in either case.
    if (G && P && Synchro && Synchro->GetAsBoolean()) {
        IDrawWindow* Other = P->ResultPicture ? G->GetResDrawWnd(G->ActiveWindow) : G->GetDataDrawWnd(G->ActiveWindow);
        if (auto* W = dynamic_cast<TDrawWnd*>(Other)) {
            const TSize S = W->ClientSize();
            // An empty window or one with the same picture type qualifies, so a window is not
            // switched to another type of drawing. Hidden windows and those collapsed to a size of
            // 1 or less are left alone.
            const bool Fits = !W->Picture() || W->Picture()->PictureType == P->PictureType;
            if (Fits && W->Visible() && S.cx > 1 && S.cy > 1) {
                if (W->Picture() != P) W->SetPicture(P);
                W->ShowObject(Object);
            }
        }
    }
    if (P) P->SetFoundObject(Object);
}

// The dialog works on a clone, so until it is accepted the object itself stays as it was, also on
// a throw.
bool TDM_Graph::ScalePictureObject(TGraphObject* Object) {
    auto* Obj = dynamic_cast<TLineObject*>(Object);
    if (!Obj || !PictureScaleDialog()) return false;
    TGraphObject* Clone = nullptr;
    Obj->Clone(nullptr, nullptr, Clone);
    std::unique_ptr<TGraphObject, TFreeObject> Owned(Clone);
    auto* C = dynamic_cast<TLineObject*>(Clone);
    if (!C) return false;
    const Integer X = Obj->X, Y = Obj->Y;
    // The clone is brought to 0, 0 for the dialog; X and Y keep the real position for the way
    // back.
    C->MoveBy(-C->X, -C->Y);
    TGlobalDrawConfig* G = GlobalDrawConfig();
    const bool SavedOrto = G ? G->Orto : false;
    // Orto is a shared setting, turned off for the dialog and restored on both the normal and the
    // throwing path.
    if (G) G->Orto = false;
    bool Ok;
    try {
        Ok = PictureScaleDialog()(C);
    } catch (...) {
        if (G) G->Orto = SavedOrto;
        throw;
    }
    if (G) G->Orto = SavedOrto;
    if (!Ok) return false;
    TGraphObject* Dest = Obj;
    // Dest already points at the object, so the clone is copied into it and no new object is made;
    // other pointers to it stay valid.
    C->Clone(nullptr, nullptr, Dest);
    // The copy brings the clone's position along, so the object is moved back: from 20 to a saved
    // 300 it shifts by 280.
    Obj->MoveBy(X - Obj->X, Y - Obj->Y);
    KeepObjectInDrawing(Obj);
    return true;
}

void FillPictureTextsFromRecord(TCustomQVDBRecord* Record, TVectPicture* Picture, bool WithOwners) {
    if (!Record || !Picture) return;
    for (Integer I = 0; I < Record->GetFieldCount(); ++I) {
        TCustomQVField* F = Record->GetField(I);
        if (!F) continue;
        // Field names serve as the ids of the drawing's texts. An empty field is passed on with
        // empty text, not skipped, so a text from an earlier record does not stay behind.
        const String Text = F->IsEmpty() ? String() : Trim(F->DisplayText());
        Picture->SetTextById(F->Name(), Text, WithOwners, F->Visible());
    }
}
