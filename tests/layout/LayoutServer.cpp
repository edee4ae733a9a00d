#include "LayoutServer.h"

#include "SampleCatalogs.h"

#include "platform/core/DataModule.h"
#include "platform/windows/TestServices.h"
#include "server/ServerMain.h"
#include "server/ServerPaths.h"

#include <algorithm>

TLayoutServer& TLayoutServer::Get() {
    static TLayoutServer S;
    return S;
}

TLayoutServer::TLayoutServer() {
    FSample = MakeSampleCatalogs(FDir);
    if (FSample.isEmpty()) return;
    // As the server started with --catalogs on the sample folder.
    CatDir = FSample;
    DocDir = CatDir + QStringLiteral("Documentation/");
    for (const char* Name : ServerDataModules)
        if (TClass C = GetClass(QLatin1String(Name)); C && C->InheritsFrom(TDataModule::StaticClass()) && C->ComponentFactory)
            C->ComponentFactory(Application);
    FForm = Create<TF_DO16_32Server>(Application);
    for (int I = 0; I < 2; ++I)
        if (PrepareBlocks) PrepareBlocks();
    FForm->DDECatView32TopicOpen(FForm);
}

QString TLayoutServer::Command(const QStringList& Lines) {
    TStringList L;
    for (const QString& S : Lines) L.Add(S);
    FForm->DDECatView32Topic->ExecuteMacro(&L);
    return FForm->DDECatView32Item->Lines()->Text();
}

int TLayoutServer::Opening(const std::function<void()>& Open, const std::function<void(TCustomForm*, int)>& Inspect,
                           const std::function<int(TCustomForm*)>& Answer) {
    int Seen = 0;
    std::vector<TObject*> Done;
    SetModalHook([&](const TModalEvent& E) {
        // A message box and a common dialog (a colour, a font) are cancelled.
        if (E.Kind == TModalKind::MessageBox || E.Kind == TModalKind::CommonDialog) {
            E.Close(IDCANCEL);
            return;
        }
        if (E.Kind != TModalKind::Form) return;
        // A form opening is new even where an earlier one stood at the same address (the optimised
        // build's allocator gives it back at once).
        if (E.Phase == TModalPhase::Opened) Done.erase(std::remove(Done.begin(), Done.end(), E.Form), Done.end());
        if (std::find(Done.begin(), Done.end(), E.Form) != Done.end()) return;
        Done.push_back(E.Form);
        auto* F = dynamic_cast<TCustomForm*>(E.Form);
        if (F) {
            ++Seen;
            Inspect(F, E.Level);
        }
        E.Close(Answer ? Answer(F) : mrCancel);
    });
    Open();
    SetModalHook(nullptr);
    Application->ProcessMessages();
    return Seen;
}

QString WindowName(TCustomForm* Form) {
    const QString C = Form->Caption();
    return C.isEmpty() ? Form->ClassName() : C;
}
