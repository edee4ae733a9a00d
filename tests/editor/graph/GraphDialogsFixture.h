#pragma once
// DM_Actions and DM_Graph with settings stores of their own, and a form with drawing windows over one
// drawing, for the tests of the editor's dialogs.
#include "catalog/DMActions.h"
#include "components/Records.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/graph/DMGraph.h"
#include "editor/window/DrawWnd.h"
#include "objects/tools/Settings.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// What is wrong with the layout of Form's shown controls, measured with their own fonts as they are
// painted: a label or a check box whose caption is wider than the control, a label whose text (and a
// few pixels after it) runs into another control of its parent.
inline QStringList LayoutFaults(TWinControl* Form) {
    QStringList Faults;
    TBitmap Scratch;
    const auto TextWidth = [&](TControl* C) {
        Scratch.Canvas()->Font()->Assign(C->Font());
        return Scratch.Canvas()->TextWidth(StripHotkey(C->Caption()));
    };
    std::vector<TControl*> All;
    std::function<void(TWinControl*)> Walk = [&](TWinControl* P) {
        for (Integer I = 0; I < P->ControlCount(); ++I) {
            TControl* C = P->Controls(I);
            if (!C->Visible()) continue;
            All.push_back(C);
            if (auto* W = dynamic_cast<TWinControl*>(C)) Walk(W);
        }
    };
    Walk(Form);
    for (TControl* C : All) {
        const String Name = C->Name();
        if (auto* L = dynamic_cast<TCustomLabel*>(C)) {
            const int W = TextWidth(L);
            if (W > L->Width()) Faults << QStringLiteral("%1 cut: %2 of %3 at %4").arg(Name).arg(W).arg(L->Width()).arg(L->Left());
            const TRect Text(L->Left(), L->Top(), L->Left() + W + 4, L->Top() + L->Height());
            for (TControl* O : W == 0 ? std::vector<TControl*>() : All)
                if (O != L && O->Parent() == L->Parent() && (dynamic_cast<TWinControl*>(O) || dynamic_cast<TCustomLabel*>(O)) &&
                    !dynamic_cast<TCustomGroupBox*>(O)) {
                    const TRect R(O->Left(), O->Top(), O->Left() + O->Width(), O->Top() + O->Height());
                    if (Text.Left < R.Right && R.Left < Text.Right && Text.Top < R.Bottom && R.Top < Text.Bottom)
                        Faults << QStringLiteral("%1 runs into %2 at %3").arg(Name, O->Name()).arg(O->Left());
                }
        } else if (dynamic_cast<TButtonControl*>(C) && !dynamic_cast<TButton*>(C)) {
            // A check box or radio button: its box and a gap before the caption.
            const int W = TextWidth(C) + 20;
            if (W > C->Width()) Faults << QStringLiteral("%1 cut: %2 of %3").arg(Name).arg(W).arg(C->Width());
        }
    }
    return Faults;
}

class GraphDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        SetRegistryFolder(Registry.path());
        CreateSettingsStores();
        CatDir = QStringLiteral("/nonexistent/folder/");
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
        GlobalDrawConfig()->SetDefaults();
        Graph->R_GlobalDrawConfig->SetLinkObject(GlobalDrawConfig());
        Host = new TForm(Application, TCustomForm::TCreateNew{});
        Host->AfterConstruction();
        Host->SetBounds(0, 0, 900, 700);
        Pic = new TVectPicture();
        for (const char* Name : {"A", "B"}) {
            auto* L = new TLayer();
            L->SetName(QString::fromLatin1(Name));
            L->Id = -int(Pic->Layers.size()) - 10;
            Pic->AddLayer(L);
        }
        // A layer that may not be removed stays off the list.
        auto* Fixed = new TLayer();
        Fixed->SetName(QStringLiteral("Stała"));
        Fixed->Id = -20;
        Fixed->SetCanRemove(false);
        Pic->AddLayer(Fixed);
        for (int I = 0; I < 2; ++I) {
            Cfg[I] = new TDrawWndConfig(Host);
            W[I] = new TDrawWnd(Host);
            W[I]->SetParent(Host);
            W[I]->SetBounds(I * 420, 0, 400, 300);
            W[I]->SetDrawConfig(Cfg[I]);
            W[I]->SetPicture(Pic);
        }
        Host->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        SetModalHook({});
        FreeObject(Host);
        Application->ProcessMessages();
        delete Pic;
        FreeObject(Graph);
        FreeObject(Actions);
        GlobalDrawConfig()->SetDefaults();
        FreeSettingsStores();
        SetRegistryFolder(QString());
        CatDir = SavedCatDir;
        ResetTestServices();
    }
    // A hook for the next modal form of class T: Act fills it in when it opens, and its loop then closes
    // it with Result (so that the close query runs, as a button press would).
    template <class T>
    void OnForm(const std::function<void(T*)>& Act, int Result) {
        SetModalHook([Act, Result](const TModalEvent& E) {
            auto* F = dynamic_cast<T*>(E.Form);
            if (!F) return;
            if (E.Phase == TModalPhase::Opened) Act(F);
            else E.Close(Result);
        });
    }

    QTemporaryDir Registry;
    String SavedCatDir = CatDir;
    TDM_Actions* Actions = nullptr;
    TDM_Graph* Graph = nullptr;
    TForm* Host = nullptr;
    TVectPicture* Pic = nullptr;
    TDrawWndConfig* Cfg[2] = {};
    TDrawWnd* W[2] = {};
};
