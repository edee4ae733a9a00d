// Stored bar layouts: the first byte chooses the store (even: an INI file, odd: the registry file of
// HKEY_CURRENT_USER), the rest is the file. Loading must never raise, and the form's bars stay usable.
#include "FuzzSupport.h"

#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarWindows.h"
#include "toolbars/Bars.h"
#include "toolbars/ToolbarsInit.h"

#include "platform/forms/Forms.h"
#include "platform/system/Registry.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeToolbars();
    RemoveBarWindows();
    SetRegistryFolder(FuzzFolder() + QStringLiteral("/registry"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    // Bit 0 decides: 0x03 selects the registry, 0x02 the INI file.
    const bool Registry = Data[0] & 1;
    const QByteArray Bytes = FuzzBytes(Data + 1, Size - 1);
    const String File = Registry ? RegistryFileName(HKEY_CURRENT_USER) : FuzzFolder() + QStringLiteral("/bars.ini");
    {
        // The block ends the file object's life, so the bytes are flushed and the file closed
        // before anything loads it.
        QFile F(File);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        F.write(Bytes);
    }
    // The registry file may just have been replaced on disk, so the registry is reloaded before
    // the layout is read.
    RegistryReload();
    auto* Form = new TForm(nullptr, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetName(QStringLiteral("F_Cat"));
    auto* M = new TBarManager(Form);
    M->SetName(QStringLiteral("BarManager"));
    auto* Sub = new TBarSubItem(Form);
    Sub->SetName(QStringLiteral("S_File"));
    Sub->AttachToManager(M);
    auto* Open = new TBarButton(Form);
    Open->SetName(QStringLiteral("B_Open"));
    Open->AttachToManager(M);
    Sub->ItemLinks()->Add()->SetItem(Open);
    for (int I = 0; I < 2; ++I) {
        TBar* B = M->Bars()->Add();
        B->SetCaption(QStringLiteral("Bar %1").arg(I));
        // Bar 0 links to the button itself and bar 1 to the submenu, which links to the same
        // button.
        B->ItemLinks()->Add()->SetItem(I ? static_cast<TBarItem*>(Sub) : Open);
        B->SetDockingStyle(dsTop);
        B->SetVisible(true);
    }
    // No handler surrounds the loaders, so an exception leaves this function instead of passing as
    // a refusal.
    if (Registry) M->LoadLayoutFromRegistry(QStringLiteral("Software\\Fuzz\\Bars"));
    else M->LoadLayoutFromIniFile(File);
    // The counts come from the manager as it is after loading, not from the two bars built above.
    for (int I = 0; I < M->Bars()->Count(); ++I) {
        TBarItemLinks* L = M->Bars()->Items(I)->ItemLinks();
        for (int J = 0; J < L->Count(); ++J) {
            FUZZ_CHECK(L->Items(J)->Item() != nullptr);
            const int W = L->Items(J)->UserWidth();
            // Zero passes as well as 20 to 600; 19 or 601 stops the run.
            FUZZ_CHECK(W == 0 || (W >= 20 && W <= 600));
        }
    }
    FreeObject(Form);
    return 0;
}
