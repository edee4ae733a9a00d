// The editor module's layer record and layer services, and the plot-format record with its printer
// lookups.
#include "DMGraph.h"
#include "GraphTables.h"
#include "GraphTablesFrame.h"
#include "LayerTableEditor.h"

#include "catalog/DMSystem.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "platform/core/StringTable.h"
#include "printing/PlotDialogs.h"

#include <algorithm>

namespace {
constexpr Integer MsgNoLayerName = 20119, MsgLayerExists = 20110;

// Null comes back for a sender that is not a field as well as for a row whose linked object is not
// a layer, so callers must reckon with it.
TCustomLayer* RowLayer(TObject* Field) {
    auto* F = dynamic_cast<TCustomQVField*>(Field);
    return F ? dynamic_cast<TCustomLayer*>(F->GetLinkObject()) : nullptr;
}

// The text field shows the failure (ShowErrMsg) as soon as the handler returns.
void Fail(Integer MsgId, const String& Input, TConstArray Args, Byte& Result) {
    // CheckResult is shared, so whatever an earlier check left is cleared before it is refilled.
    // InputText gets the text as typed, untrimmed, while Args fill the message.
    CheckResult->Clear();
    CheckResult->SetKind(ckMessageText);
    CheckResult->InputText = Input;
    CheckResult->MessageText = LoadMessageText(MsgId, Args);
    Result = ckMessageText;
}

// Blank text stores Value; other text takes the field's own path.
template <class V>
void BlankStores(TObject* Sender, const String& Text, bool& UseDefaultProc, const char* Property, V Value) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    // Set before the cast is tested: text such as "12" takes the default path whatever the sender
    // is. A blank such as "  " in PF_LFontSize stores 10 instead and keeps the default path out.
    UseDefaultProc = !Trim(Text).isEmpty();
    if (!F || UseDefaultProc) return;
    F->WriteLinkedProperty(QString::fromLatin1(Property), TValue(Value));
    F->ValueChanged();
}
}  // namespace

void InitializeGraphTables() {
    RegisterStringTable(QStringLiteral(":/graph/GraphTables.str"));
    RegisterClasses({TF_Layers::StaticClass(), TF_GraphTables::StaticClass()});
}

// ---- layer record ----

void TDM_Graph::PF_LGetTabCellStyle(TObject* Sender, QChar& Style) {
    // One handler serves many columns and tells them apart by the field's name, so renaming a
    // field silently drops it from the rules below. Fields without a rule keep the style they came
    // with.
    TCustomLayer* L = RowLayer(Sender);
    auto* F = dynamic_cast<TComponent*>(Sender);
    if (!L || !F) return;
    const String N = F->Name();
    if (N == QLatin1String("PF_UserLayer")) {
        Style = QLatin1Char('D');
        return;
    }
    static const std::pair<const char*, TLayerEditOption> Governs[] = {
        {"PF_LName", leName},           {"PF_LPenColor", lePenColor},   {"PF_LPenStyle", lePenStyle},
        {"PF_LPenWidth", le_PenWidth},  {"PF_LBrushColor", leBrushColor}, {"PF_LFontName", leFontName},
        {"PF_LFontStyle", leFontStyle}, {"PF_LFontSize", leFontSize},   {"PF_LVisible", leVisible},
        {"PF_LPrintable", lePrintable}, {"PF_LFrozen", leFrozen}};
    for (const auto& [Name, Option] : Governs) {
        if (N != QLatin1String(Name)) continue;
        // The option's ordinal is its bit position in EditOptions, so ordinal 3 tests mask 8. The
        // name column has a second condition: a layer that is not a user layer gets 'D' even with
        // leName set.
        const bool On = L->EditOptions & (1u << Integer(Option));
        if (!On || (Option == leName && !L->UserLayer())) Style = QLatin1Char('D');
        return;
    }
}

void TDM_Graph::PF_LGlyphGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc) {
    if (TCustomLayer* L = RowLayer(Sender)) {
        Glyph = L->GetGlyph();
        UseDefaultProc = false;
    }
}

// Checks the trimmed text in two steps, first for a blank and then against the names of the other
// layers in LayerList. Result stays ckNone unless Fail replaces it. The comparison is exact, so
// "Walls" and "walls" count as different names.
void TDM_Graph::PF_LNameCheckText(TObject* Sender, bool, bool, const String& Text, Byte& Result,
                                  bool& UseDefaultProc) {
    UseDefaultProc = false;
    Result = ckNone;
    const String Name = Trim(Text);
    if (Name.isEmpty()) {
        Fail(MsgNoLayerName, Text, {}, Result);
        return;
    }
    // Leaving out the row's own layer lets an unchanged name be confirmed. Without LayerList only
    // the blank test applies.
    TCustomLayer* Own = RowLayer(Sender);
    if (!LayerList) return;
    for (TObject* O : *LayerList) {
        auto* L = dynamic_cast<TCustomLayer*>(O);
        if (L && L != Own && L->GetName() == Name) {
            Fail(MsgLayerExists, Text, {Name}, Result);
            return;
        }
    }
}

void TDM_Graph::PF_LPenColorSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    BlankStores(Sender, Text, UseDefaultProc, "PenColor", Integer(0));
}

void TDM_Graph::PF_LBrushColorSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    BlankStores(Sender, Text, UseDefaultProc, "BrushColor", Integer(0xFFFFFF));
}

void TDM_Graph::PF_LFontNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    BlankStores(Sender, Text, UseDefaultProc, "FontName", QStringLiteral("Arial"));
}

void TDM_Graph::PF_LFontSizeSetText(TObject* Sender, const String& Text, bool& UseDefaultProc) {
    BlankStores(Sender, Text, UseDefaultProc, "FontSize", Integer(10));
}

void TDM_Graph::PF_LFontNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer, Integer,
                                     Integer, Integer) {
    PF_LFontNameHelp(Sender, OnSetText, Text);
}

void TDM_Graph::PF_LFontNameHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text) {
    String Name = Trim(Text);
    // The dialog edits Name in place, and the choice reaches the field through OnSetText, not by a
    // direct write.
    if (SelectFontNameDialog() && SelectFontNameDialog()(Name, false) && OnSetText) OnSetText(Sender, Name);
}

// ---- layer services ----

TLayer* TDM_Graph::ShowLayersDialog(TObjectCollection* Layers, TObjectCollection* StandardLayers, Byte Mode, TLayer* Layer,
                                    TVectPicture* Picture) {
    std::unique_ptr<TF_Layers, TFreeObject> F(Create<TF_Layers>(nullptr, Layers, StandardLayers, Layer, Mode));
    F->Picture = Picture;
    // Without a pick the layer it started on comes back, unless it was removed meanwhile.
    F->ShowModal();
    return dynamic_cast<TLayer*>(F->CurrentLayer);
}

// The dialog works on a temporary list, and the new order is then written back to the drawing.
// Mode 0 starts at the active layer; another mode starts at the user layer called LayerName, or at
// none if no name matches.
TLayer* TDM_Graph::EditPictureLayers(TVectPicture* Picture, const String& LayerName, Integer Mode) {
    if (!Picture) return nullptr;
    TLayer* Start = Mode != 0 ? nullptr : Picture->ActiveLayer;
    if (Mode != 0)
        for (TLayer* L : Picture->Layers)
            if (L->UserLayer() && L->GetName() == LayerName) {
                Start = L;
                break;
            }
    // Start was picked with the caller's Mode, but from here on Mode may differ. Mode 0 on a
    // result picture becomes 4, or 3 under SystemEdit, so the last step then leaves the active
    // layer alone.
    if (Picture->SystemEdit)
        Mode = 3;
    else if (Picture->ResultPicture && Mode < 3)
        Mode = 4;
    // The dialog edits a list of the drawing's user layers; its order goes back to the drawing.
    TObjectCollection List(Integer(Picture->Layers.size()) + 4);
    // The list borrows layers the drawing owns. DeleteAll has to empty it before it is destroyed,
    // on the throwing path too, without freeing the layers, which are used again below.
    for (TLayer* L : Picture->Layers)
        if (L->UserLayer()) List.Insert(L);
    TLayer* Result = nullptr;
    try {
        Result = ShowLayersDialog(&List, nullptr, Byte(std::clamp(Mode, 0, 6)), Start, Picture);
    } catch (...) {
        List.DeleteAll();
        throw;
    }
    std::vector<TLayer*> Order;
    for (TObject* O : List)
        if (auto* L = dynamic_cast<TLayer*>(O); L && L->Picture == Picture) Order.push_back(L);
    List.DeleteAll();
    // User layers keep the dialog's order in the places user layers took in the drawing.
    size_t Next = 0;
    // With S not a user layer, a drawing of S, A, B, C and a dialog order of C, A, B becomes S, C,
    // A, B. A user layer absent from Order stays where it is, and the Next test stops reading past
    // the end.
    for (TLayer*& L : Picture->Layers)
        if (L->UserLayer() && std::find(Order.begin(), Order.end(), L) != Order.end() && Next < Order.size()) L = Order[Next++];
    Picture->FillLayerCombo();
    Picture->RepaintWindows();
    if (Mode == 0 && Result) Picture->SetActiveLayer(Result);
    return Result;
}

// ---- plot record ----

void TDM_Graph::AttachPrinterLookUps() {
    TDM_System* S = DM_System();
    if (!S || !R_PLO_Plot) return;
    S->CreatePrinterLookUps();
    if (auto* F = dynamic_cast<TCustomQVField*>(R_PLO_Plot->FindField(QStringLiteral("PF_PrinterIndex")))) F->SetLookUp(S->LUp_Printers);
    if (auto* F = dynamic_cast<TCustomQVField*>(R_PLO_Plot->FindField(QStringLiteral("PF_PaperSize")))) F->SetLookUp(S->LUp_PaperSize);
    if (auto* F = dynamic_cast<TCustomQVField*>(R_PLO_Plot->FindField(QStringLiteral("PF_PaperSource")))) F->SetLookUp(S->LUp_PaperSource);
}

void TDM_Graph::DetachPrinterLookUps() {
    // The fields let go of the lookups first, because FreePrinterLookUps would leave them pointing
    // at freed ones.
    for (const char* N : {"PF_PrinterIndex", "PF_PaperSize", "PF_PaperSource"})
        if (auto* F = dynamic_cast<TCustomQVField*>(R_PLO_Plot ? R_PLO_Plot->FindField(QString::fromLatin1(N)) : nullptr))
            F->SetLookUp(nullptr);
    if (TDM_System* S = DM_System()) S->FreePrinterLookUps();
}

void TDM_Graph::UpdatePaperLookUps() {
    if (!R_PLO_Plot) return;
    auto Field = [this](const char* N) { return dynamic_cast<TCustomQVField*>(R_PLO_Plot->FindField(QString::fromLatin1(N))); };
    TCustomQVField *Printer = Field("PF_PrinterIndex"), *Size = Field("PF_PaperSize"), *Source = Field("PF_PaperSource");
    if (!Printer || !Size || !Source) return;
    const Integer Index = Printer->GetAsInteger();
    if (Index < -1) return;
    // Both values are read before either lookup changes printer. Going through EmptyInt makes the
    // second assignment a real change even when the paper number is the same as before.
    const Integer SizeValue = Size->GetAsInteger(), SourceValue = Source->GetAsInteger();
    if (auto* L = dynamic_cast<TPrinterPartLookUp*>(Size->LookUp())) L->SetPrinterIndex(Index);
    Size->SetAsInteger(EmptyInt);
    Size->SetAsInteger(SizeValue);
    if (auto* L = dynamic_cast<TPrinterPartLookUp*>(Source->LookUp())) L->SetPrinterIndex(Index);
    Source->SetAsInteger(EmptyInt);
    Source->SetAsInteger(SourceValue);
}

void TDM_Graph::PF_PrinterIndexChange(TObject*) { UpdatePaperLookUps(); }

void TDM_Graph::PF_OrientationChange(TObject*) {
    // Portrait and landscape are two views of the one Orientation value, so a change to either has
    // to refresh both controls.
    for (const char* N : {"PF_Portrait", "PF_Landscape"})
        if (auto* F = dynamic_cast<TCustomQVField*>(R_PLO_Plot ? R_PLO_Plot->FindField(QString::fromLatin1(N)) : nullptr))
            F->UpdateControls(false);
}

namespace {
TPageLayOut* PlotLayOut(TQVDBRecord* R) { return R ? dynamic_cast<TPageLayOut*>(R->LinkObject()) : nullptr; }
}  // namespace

void TDM_Graph::PF_PortraitGetValue(TObject*, bool& Value) {
    TPageLayOut* L = PlotLayOut(R_PLO_Plot);
    // Without a layout, or with an Orientation other than 1 and 2, both fields read false.
    Value = L && L->Orientation == 1;
}

void TDM_Graph::PF_PortraitSetValue(TObject*, bool Value) {
    // Clearing one choice selects the other: false here stores 2, which PF_LandscapeGetValue then
    // reads as true.
    if (TPageLayOut* L = PlotLayOut(R_PLO_Plot)) L->Orientation = Value ? 1 : 2;
    PF_OrientationChange(nullptr);
}

void TDM_Graph::PF_LandscapeGetValue(TObject*, bool& Value) {
    TPageLayOut* L = PlotLayOut(R_PLO_Plot);
    Value = L && L->Orientation == 2;
}

void TDM_Graph::PF_LandscapeSetValue(TObject*, bool Value) {
    if (TPageLayOut* L = PlotLayOut(R_PLO_Plot)) L->Orientation = Value ? 2 : 1;
    PF_OrientationChange(nullptr);
}

void TDM_Graph::PF_PlotToFileNameGetText(TObject*, String& Text, bool, bool& UseDefaultProc) {
    // The file name is not kept in the record: LastPlotFileName() returns a reference that this
    // handler reads and PF_PlotToFileNameSetText assigns, so the default path is off in both.
    Text = LastPlotFileName();
    UseDefaultProc = false;
}

void TDM_Graph::PF_PlotToFileNameSetText(TObject*, const String& Text, bool& UseDefaultProc) {
    LastPlotFileName() = Text;
    UseDefaultProc = false;
}

void TDM_Graph::PF_PlotToFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer,
                                          Integer, Integer, Integer) {
    String Name = Text;
    if (SelectPlotFileName(Name) && OnSetText) OnSetText(Sender, Name);
}

// Builds a getter and setter pair per flag by token pasting, so PF_PlotPipeInsul yields
// PF_PlotPipeInsulGetValue and PF_PlotPipeInsulSetValue. They work on the flag variable itself,
// not on the plot layout.
#define ARD_PLOT_FLAG(Field, Flag)                                          \
    void TDM_Graph::Field##GetValue(TObject*, bool& Value) { Value = Flag; } \
    void TDM_Graph::Field##SetValue(TObject*, bool Value) { Flag = Value; }

ARD_PLOT_FLAG(PF_PlotPipeFlowDir, PlotPipeFlowDir)
ARD_PLOT_FLAG(PF_PlotPipeInsul, PlotPipeInsul)
ARD_PLOT_FLAG(PF_PlotCritItems, PlotCritItems)
#undef ARD_PLOT_FLAG
