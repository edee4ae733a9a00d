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
    T.Open = [this](uint32_t Conversation) {
        for (TDdeServerItem* I : FItems) I->FConversationValues.insert(Conversation, I->Value());
        OnOpen(this);
    };
    T.Close = [this](uint32_t Conversation) {
        for (TDdeServerItem* I : FItems) I->FConversationValues.remove(Conversation);
        OnClose(this);
    };
    T.Execute = [this](uint32_t Conversation, const QByteArray& Macro) {
        TStringList Msg;
        for (const QByteArray& L : SplitHostLines(Macro)) Msg.Add(AnsiDecode(L));
        struct TRestore {
            uint32_t& Current;
            uint32_t Outer;
            ~TRestore() { Current = Outer; }
        } Restore{FConversation, FConversation};
        FConversation = Conversation;
        ExecuteMacro(&Msg);
    };
    T.Request = [this](uint32_t Conversation, const QString& Item, bool& Known) {
        TDdeServerItem* I = FindItem(Item);
        Known = I != nullptr;
        return I ? I->ValueFor(Conversation) : QByteArray();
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

QByteArray TDdeServerItem::ValueFor(uint32_t Conversation) const {
    auto It = FConversationValues.constFind(Conversation);
    return It != FConversationValues.constEnd() ? *It : Value();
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
    // Lines written outside a host's macro are what conversations opened later start from.
    if (!FServerConv || IsLoading() || FServerConv->Conversation() == 0) return;
    const uint32_t Conversation = FServerConv->Conversation();
    auto It = FConversationValues.find(Conversation);
    if (It == FConversationValues.end()) return;  // closed while its macro ran
    *It = Value();
    if (FServerConv->Offered()) THostLinkServer::Instance().ItemChanged(FServerConv->Name(), Name(), *It, Conversation);
}

void InitializeDdeComponents() {
    StartModule("platform.hostlink", [] {
        InitializePlatform();
        RegisterClasses({TDdeServerConv::StaticClass(), TDdeServerItem::StaticClass()});
    });
}
