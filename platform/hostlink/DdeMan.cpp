#include "platform/hostlink/DdeMan.h"

#include "platform/core/Codec.h"
#include "platform/core/Modules.h"
#include "platform/core/Reflection.h"
#include "platform/hostlink/HostLink.h"

#include <algorithm>

BEGIN_CLASS(TDdeServerConv, TComponent)
    EVENT("OnOpen", &TDdeServerConv::OnOpen)
    EVENT("OnClose", &TDdeServerConv::OnClose)
    EVENT("OnExecuteMacro", &TDdeServerConv::OnExecuteMacro)
END_CLASS

BEGIN_CLASS(TDdeServerItem, TComponent)
    PROPERTY("Lines", &TDdeServerItem::Lines, &TDdeServerItem::SetLines)
    PROPERTY("ServerConv", &TDdeServerItem::ServerConv, &TDdeServerItem::SetServerConv)
END_CLASS

TDdeServerConv::TDdeServerConv(TComponent* AOwner) : TComponent(AOwner) {}

TDdeServerConv::~TDdeServerConv() {
    Withdraw();
    for (TDdeServerItem* I : FItems) I->FServerConv = nullptr;
}

void TDdeServerConv::Loaded() {
    inherited::Loaded();
    Offer();
}

void TDdeServerConv::Offer() {
    if (Name().isEmpty() || FOffered == Name()) return;
    Withdraw();
    FOffered = Name();
    THostTopic T;
    T.Open = [this](uint32_t) { OnOpen(this); };
    T.Close = [this](uint32_t) { OnClose(this); };
    T.Execute = [this](const QByteArray& Macro) {
        TStringList Msg;
        for (const QByteArray& L : SplitHostLines(Macro)) Msg.Add(AnsiDecode(L));
        ExecuteMacro(&Msg);
    };
    T.Request = [this](const QString& Item, bool& Known) {
        TDdeServerItem* I = FindItem(Item);
        Known = I != nullptr;
        return I ? I->Value() : QByteArray();
    };
    THostLinkServer::Instance().RegisterTopic(FOffered, std::move(T));
}

void TDdeServerConv::Withdraw() {
    if (FOffered.isEmpty()) return;
    THostLinkServer::Instance().UnregisterTopic(FOffered);
    FOffered.clear();
}

void TDdeServerConv::ExecuteMacro(TStrings* Msg) { OnExecuteMacro(this, Msg); }

TDdeServerItem* TDdeServerConv::FindItem(const String& Name) const {
    for (TDdeServerItem* I : FItems)
        if (I->Name().compare(Name, Qt::CaseInsensitive) == 0) return I;
    return nullptr;
}

TDdeServerItem::TDdeServerItem(TComponent* AOwner) : TComponent(AOwner), FLines(new TStringList) {
    FLines->OnChange.Bind(this, &TDdeServerItem::LinesChanged);
}

TDdeServerItem::~TDdeServerItem() {
    SetServerConv(nullptr);
    delete FLines;
}

void TDdeServerItem::SetLines(TStrings* Value) { FLines->Assign(Value); }

QByteArray TDdeServerItem::Value() const {
    QList<QByteArray> L;
    for (Integer I = 0; I < FLines->Count(); ++I) L.push_back(AnsiEncode(FLines->Strings(I)));
    return JoinHostLines(L);
}

void TDdeServerItem::SetServerConv(TDdeServerConv* Value) {
    if (Value == FServerConv) return;
    if (FServerConv) {
        auto& L = FServerConv->FItems;
        L.erase(std::remove(L.begin(), L.end(), this), L.end());
        FServerConv->RemoveFreeNotification(this);
    }
    FServerConv = Value;
    if (Value) {
        Value->FItems.push_back(this);
        Value->FreeNotification(this);
    }
}

void TDdeServerItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FServerConv) FServerConv = nullptr;
}

void TDdeServerItem::LinesChanged(TObject*) {
    if (FServerConv && FServerConv->Offered() && !IsLoading())
        THostLinkServer::Instance().ItemChanged(FServerConv->Name(), Name(), Value());
}

void InitializeDdeComponents() {
    StartModule("platform.hostlink", [] {
        InitializePlatform();
        RegisterClasses({TDdeServerConv::StaticClass(), TDdeServerItem::StaticClass()});
    });
}
