/*
 * Shows one of the module's three object tables in a single view and keeps the drawing state's
 * edited list on the same kind. Each tab carries its kind as a decimal string, and tab changes,
 * repeated clicks and the module's OnTableKind all end in ShowKind. Frames form a chain: each
 * saves the OnTableKind handler it replaces, and Unchain relinks the neighbours when one goes.
 */
#include "GraphTablesFrame.h"
#include "platform/windows/Resources.h"

#include "DMGraph.h"

#include "components/TabSets.h"
#include "drawing/DrawState.h"
#include "objects/Collections.h"
#include "platform/graphics/ImgList.h"
#include "tables/DBTab.h"
#include "tables/TabView.h"

#include <algorithm>
#include <vector>

BEGIN_CLASS(TF_GraphTables, TForm)
    PUBLISHED_FIELD("TabSet", &TF_GraphTables::TabSet)
    PUBLISHED_FIELD("T_Data", &TF_GraphTables::T_Data)
    PUBLISHED_FIELD("Img_Tabs", &TF_GraphTables::Img_Tabs)
    PUBLISHED_METHOD("FormCreate", &TF_GraphTables::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_GraphTables::FormDestroy)
    PUBLISHED_METHOD("TabSetChange", &TF_GraphTables::TabSetChange)
    PUBLISHED_METHOD("TabSetMouseDown", &TF_GraphTables::TabSetMouseDown)
END_CLASS

namespace {
// The live frames in the order they were made: the last one answers the module's OnTableKind.
std::vector<TF_GraphTables*>& LiveFrames() {
    static std::vector<TF_GraphTables*> V;
    return V;
}

const char* const TabTexts[] = {"Teksty|Teksty|Tabela służąca do edycji tekstów.",
                                "Grafika|Grafika|Tabela służąca do edycji elementów graficznych.",
                                "Punkty referencyjne|Punkty referencyjne|Punkty łączenia i wstawiania obiektów"};
}  // namespace

TF_GraphTables::TF_GraphTables(TComponent* AOwner) : TForm(AOwner) {}

TF_GraphTables::~TF_GraphTables() { Unchain(); }

void TF_GraphTables::FormCreate(TObject*) {
    // The tabs' glyphs: texts, graphics, reference points (tools/make_resource_images.py).
    ImageListGetResource(Img_Tabs, QStringLiteral("TABGLYPHS"), 16, clFuchsia);
    TabSet->Tabs()->Clear();
    for (Integer I = 0; I < 3; ++I) {
        TabSet->Tabs()->Add(QString::fromUtf8(TabTexts[I]));
        if (TTabObject* T = TabSet->GetTabObject(I)) {
            T->Data = String::number(I + 1);
            T->SetImageIndex(I);
        }
    }
    TabSet->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { TabSetMouseDown(S, B, Sh, X, Y); };
    if (TDM_Graph* G = DM_Graph()) {
        FSavedTableKind = G->OnTableKind;
        G->OnTableKind = [this](TObject* S, Integer K) { SelectTableKind(S, K); };
        // Pushed right after the handler is installed, so that the list order equals the chain
        // order; Unchain relies on this to find who saved whose handler.
        LiveFrames().push_back(this);
        FChained = true;
    }
    TabSet->SetTabIndex(0);
    ShowKind(1);
}

void TF_GraphTables::FormDestroy(TObject*) { Unchain(); }

void TF_GraphTables::Unchain() {
    // Both FormDestroy and the destructor come here; the flag turns the second call into a no-op.
    if (!FChained) return;
    FChained = false;
    auto& L = LiveFrames();
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    // With frames A, B, C alive, removing B gives C the handler of A; removing C later then puts
    // A's handler back in the module.
    if (It + 1 == L.end()) {
        if (TDM_Graph* G = DM_Graph()) G->OnTableKind = FSavedTableKind;
    } else {
        // A later frame saved this one's handler: it gets what this one saved instead.
        (*(It + 1))->FSavedTableKind = FSavedTableKind;
    }
    L.erase(It);
    if (T_Data) T_Data->SetTabData(nullptr);
}

Integer TF_GraphTables::CurrentKind() const {
    const Integer I = TabSet ? TabSet->TabIndex() : -1;
    TTabObject* T = I >= 0 ? TabSet->GetTabObject(I) : nullptr;
    return T ? T->Data.toInt() : 0;
}

void TF_GraphTables::SelectTableKind(TObject*, Integer Kind) {
    const String Key = String::number(Kind);
    for (Integer I = 0; I < TabSet->Tabs()->Count(); ++I)
        if (TTabObject* T = TabSet->GetTabObject(I); T && T->Data == Key) {
            if (TabSet->TabIndex() != I) TabSet->SetTabIndex(I);
            ShowKind(Kind);
            return;
        }
}

void TF_GraphTables::ShowKind(Integer Kind) {
    TDM_Graph* G = DM_Graph();
    if (!G || Kind < 1 || Kind > 3) return;
    // The outgoing table's editors are closed while it is still attached to the view.
    if (TCustomTabData* D = T_Data->TabData()) D->CloseEditors(true);
    T_Data->SetTabData(G->TableOfKind(Kind));
    DrawState().EditedObjectList = G->TableList(Kind);
}

// Takes the kind from NewTab, not from CurrentKind, because the strip's index may not have moved
// yet. AllowChange is left alone, so no change is refused here.
void TF_GraphTables::TabSetChange(TObject*, Integer NewTab, bool&) {
    TTabObject* T = NewTab >= 0 ? TabSet->GetTabObject(NewTab) : nullptr;
    if (T) ShowKind(T->Data.toInt());
}

void TF_GraphTables::TabSetMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    const Integer I = TabSet->TabAtPos(X, Y);
    // A click on the current tab loads its table again.
    if (I >= 0 && I == TabSet->TabIndex()) ShowKind(CurrentKind());
}
