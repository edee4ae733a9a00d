#pragma once
// The hidden server form: the process's main form and its only link to the host. It owns the topic
// through which the host executes the seventeen commands and reads the answer item, the exchange
// objects of the host windows' data blocks, the registered activation message, and the rule by which
// the process ends (CloseEnabled has come, no command runs, the last conversation closes).
#include "platform/forms/Forms.h"
#include "platform/hostlink/DdeMan.h"
#include "server/CatalogModules.h"
#include "server/CopyData.h"
#include "server/TypeFilter.h"

#include <memory>
#include <vector>

// The answer a command writes when the module it needs is not built into this server.
inline constexpr char NotAvailableAnswer[] = "NotAvailable";
// What LoadCatDoc answers when it loaded nothing: a dialog is open, or the folder cannot be read.
inline constexpr char LoadBusyAnswer[] = "LoadBusy";
inline constexpr char LoadErrorAnswer[] = "LoadError";
// What a command that opens a dialog answers while another dialog is open: it opened nothing.
inline constexpr char BusyAnswer[] = "Busy";

// The filter the last Select or View built (null: all types).
extern const TTypeFilter* TypeFilter;
extern TTypeFilter TypeFilterSet;

class TF_DO16_32Server : public TForm {
    DECLARE_CLASS(TF_DO16_32Server, TForm)
    DECLARE_MESSAGE_MAP
public:
    explicit TF_DO16_32Server(TComponent* AOwner);
    ~TF_DO16_32Server() override;

    TDdeServerConv* DDECatView32Topic = nullptr;
    TDdeServerItem* DDECatView32Item = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
    void DDECatView32TopicOpen(TObject* Sender);
    void DDECatView32TopicClose(TObject* Sender);
    void doMacro(TObject* Sender, TStrings* Msg);

    // State, for the tests and the modules.
    bool Busy() const { return FBusy > 0; }
    bool InDialog() const { return FInDialog > 0; }
    // A command's dialog or another modal window is open.
    bool DialogOpen() const;
    bool CloseEnabled() const { return FCloseEnabled; }
    bool CatLoaded() const { return FCatLoaded; }
    int ConvCount() const { return FConvCount; }
    UINT ActivateMsg() const { return FActivateMsg; }
    const String& Command() const { return FCommand; }
    // The exchange object of the window Wnd of the host connection Peer, null when it has sent no block
    // (or is gone).
    TCopyDataObject* FindCopyDataObject(const QString& Peer, uint32_t Wnd) const;
    // How many times the form was raised for the host (the activation message with wParam 1).
    int RaiseCount() const { return FRaiseCount; }

protected:
    void WndProc(TMessage& Message) override;

private:
    void WMCopyData(TMessage& M);
    using TCommand = void (TF_DO16_32Server::*)(TStrings* Msg);
    struct TCommandEntry {
        const char* Name;
        TCommand Run;
        bool OpensDialog;
    };
    static const TCommandEntry Commands[];

    void Select(TCatalogRole Role, TStrings* Msg, bool ValveRemap);
    void View(TCatalogRole Role, TStrings* Msg, bool ValveRemap);
    void Info(TCatalogRole Role, TStrings* Msg);
    void SelectRad(TStrings* Msg) { Select(TCatalogRole::Radiators, Msg, false); }
    void ViewRad(TStrings* Msg) { View(TCatalogRole::Radiators, Msg, false); }
    void InfoRad(TStrings* Msg) { Info(TCatalogRole::Radiators, Msg); }
    void SelectDzt(TStrings* Msg) { Select(TCatalogRole::Valves, Msg, true); }
    void ViewDzt(TStrings* Msg) { View(TCatalogRole::Valves, Msg, true); }
    void InfoDzt(TStrings* Msg) { Info(TCatalogRole::Valves, Msg); }
    void SelectPipe(TStrings* Msg) { Select(TCatalogRole::Pipes, Msg, false); }
    void ViewPipe(TStrings* Msg) { View(TCatalogRole::Pipes, Msg, false); }
    void InfoPipe(TStrings* Msg) { Info(TCatalogRole::Pipes, Msg); }
    void SelectProd(TStrings* Msg) { Select(TCatalogRole::Producers, Msg, false); }
    void ViewProd(TStrings* Msg) { View(TCatalogRole::Producers, Msg, false); }
    void InfoProd(TStrings* Msg) { Info(TCatalogRole::Producers, Msg); }
    void LoadCatDoc(TStrings* Msg);
    void CalcUFRad(TStrings* Msg);
    void VipImageLoadFromFile(TStrings* Msg);
    void VipImageEdit(TStrings* Msg);
    void CloseEnabledCmd(TStrings* Msg);
    void PictureCommand(TStrings* Msg, bool Edit);

    void RunMacro(TStrings* Msg);
    void Broadcast();
    void Publish();
    void AnswerNotAvailable(const Exception& E);
    void BuildTypeFilter(TStrings* Msg, bool ValveRemap);
    TCopyDataObject* WindowObject(TStrings* Msg);
    void DropGoneObjects();
    // The close a last conversation asked for while a host request ran, once none runs.
    void CloseIfAsked();

    TStringList* FAnswer = nullptr;
    String FCommand;
    // Counters where a flag would be cleared by a command nested in another's dialog. FBusy counts every
    // host request being handled (macros and blocks): block 16 holds its dialog as a macro does.
    int FBusy = 0;
    int FInDialog = 0;
    bool FCloseEnabled = false;
    bool FCatLoaded = false;
    int FConvCount = 0;
    UINT FActivateMsg = 0;
    std::vector<std::unique_ptr<TCopyDataObject>> FCopyDataObjects;
    int FRaiseCount = 0;
};

// Line Index of a macro, empty when the macro is shorter.
String MacroLine(TStrings* Msg, int Index);
