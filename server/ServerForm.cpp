#include "server/ServerForm.h"

#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"
#include "platform/core/Codec.h"
#include "platform/hostlink/HostLink.h"
#include "platform/system/MessageBox.h"
#include "server/ServerPaths.h"

#include <QFileInfo>

#include <optional>

TTypeFilter TypeFilterSet;
const TTypeFilter* TypeFilter = nullptr;

BEGIN_CLASS(TF_DO16_32Server, TForm)
    PUBLISHED_FIELD("DDECatView32Topic", &TF_DO16_32Server::DDECatView32Topic)
    PUBLISHED_FIELD("DDECatView32Item", &TF_DO16_32Server::DDECatView32Item)
    PUBLISHED_METHOD("FormCreate", &TF_DO16_32Server::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_DO16_32Server::FormDestroy)
    PUBLISHED_METHOD("FormCloseQuery", &TF_DO16_32Server::FormCloseQuery)
    PUBLISHED_METHOD("FormClose", &TF_DO16_32Server::FormClose)
    PUBLISHED_METHOD("FormActivate", &TF_DO16_32Server::FormActivate)
    PUBLISHED_METHOD("DDECatView32TopicOpen", &TF_DO16_32Server::DDECatView32TopicOpen)
    PUBLISHED_METHOD("DDECatView32TopicClose", &TF_DO16_32Server::DDECatView32TopicClose)
    PUBLISHED_METHOD("doMacro", &TF_DO16_32Server::doMacro)
END_CLASS

BEGIN_MESSAGE_MAP(TF_DO16_32Server, TForm)
    MESSAGE_HANDLER(WM_COPYDATA, WMCopyData)
END_MESSAGE_MAP

// In the order doMacro tests them; the third column: the command opens a dialog.
const TF_DO16_32Server::TCommandEntry TF_DO16_32Server::Commands[] = {
    {"SelectRad", &TF_DO16_32Server::SelectRad, true},
    {"ViewRad", &TF_DO16_32Server::ViewRad, true},
    {"InfoRad", &TF_DO16_32Server::InfoRad, true},
    {"SelectDzt", &TF_DO16_32Server::SelectDzt, true},
    {"ViewDzt", &TF_DO16_32Server::ViewDzt, true},
    {"InfoDzt", &TF_DO16_32Server::InfoDzt, true},
    {"SelectPipe", &TF_DO16_32Server::SelectPipe, true},
    {"ViewPipe", &TF_DO16_32Server::ViewPipe, true},
    {"InfoPipe", &TF_DO16_32Server::InfoPipe, true},
    {"SelectProd", &TF_DO16_32Server::SelectProd, true},
    {"ViewProd", &TF_DO16_32Server::ViewProd, true},
    {"InfoProd", &TF_DO16_32Server::InfoProd, true},
    {"LoadCatDoc", &TF_DO16_32Server::LoadCatDoc, false},
    {"CalcUFRad", &TF_DO16_32Server::CalcUFRad, true},
    {"VipImageLoadFromFile", &TF_DO16_32Server::VipImageLoadFromFile, true},
    {"VipImageEdit", &TF_DO16_32Server::VipImageEdit, true},
    {"CloseEnabled", &TF_DO16_32Server::CloseEnabledCmd, false},
};

namespace {
// While a catalogue loads at start-up or for LoadCatDoc, its messages (a missing or damaged file) go
// to the log and are answered with their default button: the hidden server has nobody to close a box
// at start-up, and during LoadCatDoc the host waits for the answer behind it.
class TLoadMessagesToLog {
public:
    TLoadMessagesToLog() {
        FSink.SetAnswerer([](const TMessageBoxRequest& Box) {
            HostLog(QStringLiteral("%1: %2").arg(Box.Caption, Box.Text));
            return Box.DefaultButton();
        });
    }

private:
    TMessageBoxTestSink FSink;
};

struct TCount {
    int& N;
    explicit TCount(int& Counter) : N(Counter) { ++N; }
    ~TCount() { --N; }
};
}  // namespace

String MacroLine(TStrings* Msg, int Index) { return Msg && Index < Msg->Count() ? Msg->Strings(Index) : String(); }

TF_DO16_32Server::TF_DO16_32Server(TComponent* AOwner) : TForm(AOwner) {}

TF_DO16_32Server::~TF_DO16_32Server() {
    FCopyDataObjects.clear();
    delete FAnswer;
}

void TF_DO16_32Server::FormCreate(TObject*) {
    FCopyDataObjects.reserve(1);
    // No task-bar button for the process.
    SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    FAnswer = new TStringList;
    FActivateMsg = RegisterWindowMessage(QStringLiteral("WM_COApplActivated"));
    THostLinkServer::Instance().ExportMessage(QStringLiteral("WM_COApplActivated"));
    THostLinkServer::Instance().SetCopyDataTarget(Handle());
    // A host that leaves the bus takes its windows with it.
    THostLinkServer::Instance().SetPeerGone([this](const QString& Peer) {
        for (const auto& O : FCopyDataObjects)
            if (O->Peer() == Peer) O->SetGone();
        DropGoneObjects();
    });
    SetLeft(-1500);
    SetTop(-1500);
    Show();
    SetCaption(QStringLiteral("ArdDO16_32Server"));
    // The producers index of the starting folder; a missing module has nothing to load.
    TLoadMessagesToLog ToLog;
    try {
        CatalogModule(TCatalogRole::Producers).LoadIndex();
    } catch (const ECatalogNotAvailable&) {
    } catch (const std::exception& E) {
        HostLog(QStringLiteral("Start-up: %1").arg(QString::fromUtf8(E.what())));
    }
}

void TF_DO16_32Server::FormActivate(TObject*) {
    SetLeft(-1500);
    SetTop(-1500);
}

void TF_DO16_32Server::FormDestroy(TObject*) {
    if (HandleAllocated() && THostLinkServer::Instance().CopyDataTarget() == Handle()) {
        THostLinkServer::Instance().SetCopyDataTarget(nullptr);
        THostLinkServer::Instance().SetPeerGone(nullptr);
    }
    FCopyDataObjects.clear();
    delete FAnswer;
    FAnswer = nullptr;
}

void TF_DO16_32Server::FormCloseQuery(TObject*, bool& CanClose) { CanClose = FBusy == 0 && FCloseEnabled; }

void TF_DO16_32Server::FormClose(TObject*, TCloseAction&) {}

void TF_DO16_32Server::DDECatView32TopicOpen(TObject*) { ++FConvCount; }

void TF_DO16_32Server::DDECatView32TopicClose(TObject*) {
    --FConvCount;
    if (FConvCount < 1) Close();
}

void TF_DO16_32Server::doMacro(TObject*, TStrings* Msg) {
    {
        TCount Busy(FBusy);
        RunMacro(Msg);
    }
    CloseIfAsked();
}

void TF_DO16_32Server::CloseIfAsked() {
    // The last conversation closed while a request ran (its host went away during a dialog): the close it
    // asked for happens now, or the process would wait for a close that never comes.
    if (FBusy == 0 && FCloseEnabled && FConvCount < 1) Close();
}

void TF_DO16_32Server::RunMacro(TStrings* Msg) {
    // Each command writes an answer of its own: one run inside another command's dialog leaves the
    // outer command's answer as it was, and its name (for the log) and type filter (which its open
    // dialog reads) as they were before.
    TStringList Answer;
    struct TRestore {
        TStringList*& Current;
        TStringList* Outer;
        String& Command;
        String OuterCommand;
        TTypeFilter OuterFilterSet;
        const TTypeFilter* OuterFilter;
        bool Nested;
        ~TRestore() {
            Current = Outer;
            if (!Nested) return;
            Command = OuterCommand;
            TypeFilterSet = OuterFilterSet;
            TypeFilter = OuterFilter;
        }
    } Restore{FAnswer, FAnswer, FCommand, FCommand, TypeFilterSet, TypeFilter, FBusy > 1};
    FAnswer = &Answer;
    if (!Msg || Msg->Count() < 1) return;
    FCommand = Msg->Strings(0);
    for (const TCommandEntry& C : Commands) {
        if (FCommand != QLatin1String(C.Name)) continue;
        if (C.OpensDialog && DialogOpen()) {
            // A dialog opened inside another's modal loop would wait behind it, and so would both host
            // calls: the command is refused at once. No broadcast, which tells that a dialog has closed.
            HostLog(QStringLiteral("%1: a dialog is open, refused").arg(FCommand));
            // The host's Execute gets the refusal too: "Busy" alone could be an old answer.
            DDECatView32Topic->RefuseMacro(QStringLiteral("%1: a dialog is open").arg(QLatin1String(BusyAnswer)));
            FAnswer->Clear();
            FAnswer->Add(QLatin1String(BusyAnswer));
            Publish();
            return;
        }
        try {
            (this->*C.Run)(Msg);
        } catch (const ECatalogNotAvailable& E) {
            AnswerNotAvailable(E);
        } catch (const std::exception& E) {
            // The command ends without an answer and without the broadcast.
            HostLog(QStringLiteral("%1 failed: %2").arg(FCommand, QString::fromUtf8(E.what())));
        }
        return;
    }
}

bool TF_DO16_32Server::DialogOpen() const { return FInDialog > 0 || (Application && Application->ModalForm()); }

void TF_DO16_32Server::Publish() { DDECatView32Item->Lines()->Assign(FAnswer); }

void TF_DO16_32Server::Broadcast() { SendMessage(HWND_BROADCAST, FActivateMsg, 2, 0); }

void TF_DO16_32Server::AnswerNotAvailable(const Exception& E) {
    HostLog(QStringLiteral("%1: %2").arg(FCommand, E.Message()));
    FAnswer->Clear();
    FAnswer->Add(QLatin1String(NotAvailableAnswer));
    Publish();
    Broadcast();
}

void TF_DO16_32Server::BuildTypeFilter(TStrings* Msg, bool ValveRemap) {
    TypeFilter = ::BuildTypeFilter(AnsiEncode(MacroLine(Msg, 2)), ValveRemap, TypeFilterSet) ? &TypeFilterSet : nullptr;
}

void TF_DO16_32Server::Select(TCatalogRole Role, TStrings* Msg, bool ValveRemap) {
    BuildTypeFilter(Msg, ValveRemap);
    FAnswer->Clear();
    String Result;
    {
        TCount D(FInDialog);
        Result = CatalogModule(Role).Select(MacroLine(Msg, 1), TypeFilter);
    }
    FAnswer->Add(Result);
    Publish();
    Broadcast();
}

void TF_DO16_32Server::View(TCatalogRole Role, TStrings* Msg, bool ValveRemap) {
    BuildTypeFilter(Msg, ValveRemap);
    {
        TCount D(FInDialog);
        CatalogModule(Role).View(MacroLine(Msg, 1), TypeFilter);
    }
    Broadcast();
}

void TF_DO16_32Server::Info(TCatalogRole Role, TStrings* Msg) {
    {
        TCount D(FInDialog);
        CatalogModule(Role).Info(nullptr, MacroLine(Msg, 1));
    }
    Broadcast();
}

void TF_DO16_32Server::LoadCatDoc(TStrings* Msg) {
    HostMode = true;
    if (FCatLoaded) return;
    FAnswer->Clear();
    if (DialogOpen()) {
        // Loading would free the catalogue items an open dialog shows: the host sends it again later.
        HostLog(QStringLiteral("LoadCatDoc: a dialog is open, nothing loaded"));
        FAnswer->Add(QLatin1String(LoadBusyAnswer));
        Publish();
        return;
    }
    // An empty folder line keeps the folder the server started with.
    const String Folder = HostFolderToLocal(MacroLine(Msg, 3));
    const String Dir = Folder.isEmpty() ? CatDir : Folder;
    if (const QFileInfo Info(Dir); !Info.isDir() || !Info.isReadable() || !Info.isExecutable()) {
        // The catalogues would all stay empty: the host is told, and a later LoadCatDoc may name another.
        HostLog(QStringLiteral("LoadCatDoc: the catalogue folder \"%1\" (%2) cannot be read, nothing loaded")
                    .arg(MacroLine(Msg, 3), Dir));
        FAnswer->Add(QLatin1String(LoadErrorAnswer));
        FAnswer->Add(Dir);
        Publish();
        return;
    }
    CatDir = Dir;
    DocDir = CatDir + QStringLiteral("Documentation/");
    FamilyDocDir = CommonFilesDir() + QStringLiteral("/Zaldrix/Documentation/");
    using TLoad = void (TCatalogModule::*)();
    const std::pair<TCatalogRole, TLoad> Steps[] = {
        {TCatalogRole::Producers, &TCatalogModule::LoadIndex},   {TCatalogRole::Radiators, &TCatalogModule::LoadIndex},
        {TCatalogRole::Valves, &TCatalogModule::LoadIndex},      {TCatalogRole::Pipes, &TCatalogModule::LoadIndex},
        {TCatalogRole::Documentation, &TCatalogModule::LoadIndex}, {TCatalogRole::Valves, &TCatalogModule::LoadDocIndex},
        {TCatalogRole::Producers, &TCatalogModule::LoadDocIndex}, {TCatalogRole::Radiators, &TCatalogModule::LoadDocIndex},
        {TCatalogRole::Pipes, &TCatalogModule::LoadDocIndex},
    };
    TLoadMessagesToLog ToLog;
    for (const auto& [Role, Load] : Steps) {
        try {
            (CatalogModule(Role).*Load)();
        } catch (const std::exception& E) {
            // A catalogue that cannot be loaded stays empty; loading goes on.
            HostLog(QStringLiteral("LoadCatDoc: %1").arg(QString::fromUtf8(E.what())));
        }
    }
    FAnswer->Clear();
    FAnswer->Add(QStringLiteral("LoadOK"));
    Publish();
    FCatLoaded = true;
}

static bool ReadWindowLine(TStrings* Msg, LongWord& Wnd) {
    // A line that is no number makes the command do nothing but its broadcast: no message for it.
    const bool Saved = MessagesEnabled;
    MessagesEnabled = false;
    const bool Ok = EvaluateLongWord(MacroLine(Msg, 1), Wnd);
    MessagesEnabled = Saved;
    return Ok;
}

TCopyDataObject* TF_DO16_32Server::WindowObject(TStrings* Msg) {
    LongWord Wnd = 0;
    if (!ReadWindowLine(Msg, Wnd)) return nullptr;
    return FindCopyDataObject(THostLinkServer::Instance().CurrentPeer(), Wnd);
}

void TF_DO16_32Server::CalcUFRad(TStrings* Msg) {
    if (TCopyDataObject* O = WindowObject(Msg)) {
        TCount D(FInDialog);
        O->RunUnderfloorCalc();
    }
    DropGoneObjects();
    Broadcast();
}

void TF_DO16_32Server::PictureCommand(TStrings* Msg, bool Edit) {
    LongWord Wnd = 0;
    if (ReadWindowLine(Msg, Wnd)) {
        FAnswer->Clear();
        if (TCopyDataObject* O = FindCopyDataObject(THostLinkServer::Instance().CurrentPeer(), Wnd)) {
            bool Ok;
            {
                TCount D(FInDialog);
                Ok = Edit ? O->EditPicture() : O->LoadPictureFromFile();
            }
            if (Ok) FAnswer->Add(QStringLiteral("OK"));
            Publish();
        }
    }
    DropGoneObjects();
    Broadcast();
}

void TF_DO16_32Server::VipImageLoadFromFile(TStrings* Msg) { PictureCommand(Msg, false); }
void TF_DO16_32Server::VipImageEdit(TStrings* Msg) { PictureCommand(Msg, true); }

void TF_DO16_32Server::CloseEnabledCmd(TStrings*) { FCloseEnabled = true; }

TCopyDataObject* TF_DO16_32Server::FindCopyDataObject(const QString& Peer, uint32_t Wnd) const {
    for (const auto& O : FCopyDataObjects)
        if (O->Wnd() == Wnd && O->Peer() == Peer && !O->Gone()) return O.get();
    return nullptr;
}

void TF_DO16_32Server::DropGoneObjects() {
    // An object whose window said it is gone goes once none of its calls is running.
    std::erase_if(FCopyDataObjects, [](const std::unique_ptr<TCopyDataObject>& O) { return O->Gone() && !O->Busy(); });
}

void TF_DO16_32Server::WMCopyData(TMessage& M) {
    const auto* Cds = reinterpret_cast<const COPYDATASTRUCT*>(M.LParam);
    M.Result = -1;
    if (!Cds) return;
    // Window ids are the hosts' own numbers: the same id from two hosts names two windows.
    const auto Wnd = uint32_t(M.WParam);
    const QString Peer = THostLinkServer::Instance().CurrentPeer();
    TCopyDataObject* O = FindCopyDataObject(Peer, Wnd);
    if (!O) {
        FCopyDataObjects.push_back(std::make_unique<TCopyDataObject>(Wnd, nullptr, Peer));
        O = FCopyDataObjects.back().get();
    }
    const QByteArray Block(static_cast<const char*>(Cds->lpData), qsizetype(Cds->cbData));
    if (const auto Code = int32_t(Cds->dwData); (Code == 16 || Code == -16) && DialogOpen()) {
        // The calculation's dialog would open inside the open one, as CalcUFRad would (refused there too).
        HostLog(QStringLiteral("block 16 from window %1 refused: a dialog is open").arg(Wnd));
        return;
    }
    {
        // A block holds the process as a macro does: block 16's dialog is on the screen until it answers.
        TCount Busy(FBusy);
        std::optional<TCount> Dialog;
        if (const auto Code = int32_t(Cds->dwData); Code == 16 || Code == -16) Dialog.emplace(FInDialog);
        M.Result = O->HandleCopyData(int32_t(Cds->dwData), Block);
    }
    DropGoneObjects();
    CloseIfAsked();
}

void TF_DO16_32Server::WndProc(TMessage& Message) {
    if (FInDialog > 0 && FActivateMsg != 0 && Message.Msg == FActivateMsg && Message.WParam == 1) {
        // The host asks for the open dialog: to the front, and active.
        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, Width(), Height(), SWP_NOMOVE | SWP_SHOWWINDOW);
        SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, Width(), Height(), SWP_NOMOVE | SWP_SHOWWINDOW);
        SetActiveWindow(Handle());
        if (TCustomForm* Modal = Application ? Application->ModalForm() : nullptr) {
            SetWindowPos(Modal->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            SetActiveWindow(Modal->Handle());
        }
        ++FRaiseCount;
        return;
    }
    inherited::WndProc(Message);
}
