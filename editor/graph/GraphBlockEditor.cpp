// What the block item editor (editor/blocks) takes from the editor module: its frames, the drawing-window
// configuration record and the handlers of an edited drawing. Installed by DM_Graph's creation.
#include "GraphBlockEditor.h"

#include "DMGraph.h"
#include "GraphDrawWnd.h"
#include "GraphFactory.h"
#include "GraphTablesFrame.h"

#include "drawing/VectPicture.h"
#include "editor/blocks/BlockEditorHost.h"
#include "editor/window/DrawWnd.h"

namespace {
// Both frames are created for the caller's Owner and shown in its Parent, then handed back as
// plain TWinControl, so the block editor works with them without knowing their classes.
class TGraphBlockEditorHost : public IBlockEditorHost {
public:
    TWinControl* CreateDrawFrame(TComponent* Owner, TWinControl* Parent, const String& Name, TDrawWnd*& Window) override {
        auto* F = Create<TF_GraphDrawWnd>(Owner);
        F->SetName(Name);
        F->SetParent(Parent);
        F->SetAlign(alClient);
        // The window is made in the frame's FormCreate, so it can be read only after Create has
        // returned.
        Window = F->DrawWindow;
        return F;
    }
    TWinControl* CreateTablesFrame(TComponent* Owner, TWinControl* Parent, const String& Name) override {
        auto* F = Create<TF_GraphTables>(Owner);
        F->SetName(Name);
        F->SetParent(Parent);
        F->SetAlign(alClient);
        return F;
    }
    void SelectTableKind(TWinControl* TablesFrame, Integer Kind) override {
        // A null frame or one of another class fails the cast and the call does nothing.
        if (auto* F = dynamic_cast<TF_GraphTables*>(TablesFrame)) F->SelectTableKind(F, Kind);
    }
    // Null while the data module does not exist, so the caller has to test it.
    TCustomQVDBRecord* DrawWndConfigRecord() override { return DM_Graph() ? DM_Graph()->R_DrawWndConfig : nullptr; }
    // The selection and layer handlers are set only where the picture has none, so its own stay in
    // force; the other three are replaced on each call. G is captured as a pointer and must
    // outlive the picture's use of these handlers.
    void BindPicture(TVectPicture* P) override {
        TDM_Graph* G = DM_Graph();
        if (!P || !G) return;
        if (!P->OnObjectSelChange)
            P->OnObjectSelChange = [G](TVectPicture* Pic, TGraphObject* O, bool S) { G->ObjectSelChange(Pic, O, S); };
        P->OnGetNewGraphObject = CreateNewGraphObject;
        P->OnBeginMulSelect = [G](TObject* S) { G->BeginMulSelect(S); };
        P->OnEndMulSelect = [G](TObject* S) { G->EndMulSelect(S); };
        // The layer editor of the combo's last entry and of the layer action: the module's dialog.
        if (!P->OnEditLayers)
            P->OnEditLayers = [P](TObject*, const String& Name, Integer Mode, bool& UseDefault, TLayer*& Layer) {
                // Looked up again at each call, unlike G above; without the module UseDefault and
                // Layer keep the caller's values.
                TDM_Graph* M = DM_Graph();
                if (!M) return;
                UseDefault = false;
                Layer = M->EditPictureLayers(P, Name, Mode);
            };
    }
};

// One host for the whole program; its address is what the removal below compares.
TGraphBlockEditorHost& Host() {
    static TGraphBlockEditorHost H;
    return H;
}
}  // namespace

void InstallGraphBlockEditorHost() { SetBlockEditorHost(&Host()); }

void RemoveGraphBlockEditorHost() {
    // A host that someone else has installed since then is left in place.
    if (BlockEditorHost() == &Host()) SetBlockEditorHost(nullptr);
}
