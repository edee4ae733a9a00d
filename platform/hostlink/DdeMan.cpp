/*
 * Publishes a component as a host link topic and keeps a separate value of its items for each open
 * conversation. The link calls the closures built in Offer: opening seeds a value per item,
 * executing runs the macro event, requesting reads the value back, and closing drops it. While a
 * macro runs, its frame sits on the FFrames stack, and a change of an item's lines looks at the
 * top frame to decide which conversation it belongs to. When the macro ends, items it left
 * unwritten are rolled back to their earlier answer.
 */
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

// The topic goes first because its closures capture this. Clearing the back pointers then keeps an
// item that outlives the topic from reaching into FItems.
TDdeServerConv::~TDdeServerConv() {
    Withdraw();
    for (TDdeServerItem* I : FItems) I->FServerConv = nullptr;
}

void TDdeServerConv::Loaded() {
    inherited::Loaded();
    Offer();
}

void TDdeServerConv::Offer() {
    // A second call under the same name changes nothing; after a rename, the old topic is
    // withdrawn before the new one is registered.
    if (Name().isEmpty() || FOffered == Name()) return;
    Withdraw();
    FOffered = Name();
    THostTopic T;
    T.Open = [this](uint32_t Conversation) {
        // Never another host's answer: the lines the item had before any host wrote into it.
        for (TDdeServerItem* I : FItems) I->FConversationValues.insert(Conversation, {I->FStartValue, I->FStartValue});
        // The entries exist before the event fires. With no macro running, lines its handler
        // writes change only FStartValue, so this conversation keeps the values just inserted.
        OnOpen(this);
    };
    T.Close = [this](uint32_t Conversation) {
        for (TDdeServerItem* I : FItems) I->FConversationValues.remove(Conversation);
        OnClose(this);
    };
    T.Execute = [this](uint32_t Conversation, const QByteArray& Macro) -> QString {
        TStringList Msg;
        for (const QByteArray& L : SplitHostLines(Macro)) Msg.Add(AnsiDecode(L));
        // Each item's answer in this conversation as the macro starts: what it goes back to when the
        // macro itself answers nothing.
        std::vector<std::pair<TDdeServerItem*, QByteArray>> Before;
        for (TDdeServerItem* I : FItems) {
            auto It = I->FConversationValues.constFind(Conversation);
            // Answer is saved, not Shown, so the lines of an earlier refused macro are not what
            // the item returns to.
            if (It != I->FConversationValues.constEnd()) Before.emplace_back(I, It->Answer);
        }
        TMacroFrame Frame;
        Frame.Conversation = Conversation;
        // Restores the outer macro's state on every way out, exceptions included. Being declared
        // after Frame, it is destroyed first, so FFrames never keeps a pointer to a dead frame. If
        // conversation 2 runs a macro inside one of conversation 1, FConversation goes 1, 2, 1.
        struct TRestore {
            TDdeServerConv* Conv;
            uint32_t Outer;
            ~TRestore() {
                Conv->FConversation = Outer;
                Conv->FFrames.pop_back();
            }
        } Restore{this, FConversation};
        FConversation = Conversation;
        FFrames.push_back(&Frame);
        ExecuteMacro(&Msg);
        // The macro may have freed or detached items, so each saved pointer is looked up in FItems
        // before it is dereferenced.
        for (const auto& [I, Answer] : Before)
            if (std::find(FItems.begin(), FItems.end(), I) != FItems.end())
                I->MacroEnded(Conversation, Answer,
                              std::find(Frame.Written.begin(), Frame.Written.end(), I) != Frame.Written.end(),
                              !Frame.Refusal.isEmpty());
        return Frame.Refusal;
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

void TDdeServerConv::RefuseMacro(const String& Reason) {
    // An empty Refusal means the macro was accepted, so an empty reason is replaced by a text.
    // Outside a host's macro there is no frame and the call does nothing.
    if (TMacroFrame* F = CurrentFrame()) F->Refusal = Reason.isEmpty() ? QStringLiteral("refused") : Reason;
}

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

// A conversation with no entry, such as one already closed, gets the current Lines.
QByteArray TDdeServerItem::ValueFor(uint32_t Conversation) const {
    auto It = FConversationValues.constFind(Conversation);
    return It != FConversationValues.constEnd() ? It->Shown : Value();
}

// Keeps FItems and FServerConv in step: the item leaves the old list before joining the new one,
// and the early return prevents a duplicate entry.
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
    TDdeServerConv::TMacroFrame* Frame = FServerConv && !IsLoading() ? FServerConv->CurrentFrame() : nullptr;
    if (!Frame) {
        FStartValue = Value();
        return;
    }
    auto It = FConversationValues.find(Frame->Conversation);
    if (It == FConversationValues.end()) return;  // closed while its macro ran
    It->Shown = Value();
    // A refusal's lines are shown, but they are no answer that a later macro's "unchanged" keeps.
    if (Frame->Refusal.isEmpty()) {
        It->Answer = It->Shown;
        // Listed once however often the macro writes; being listed is what stops MacroEnded from
        // rolling the item back.
        if (std::find(Frame->Written.begin(), Frame->Written.end(), this) == Frame->Written.end()) Frame->Written.push_back(this);
    }
    Tell(Frame->Conversation, It->Shown);
}

// Suppose the answer was "A" and a nested macro in the same conversation wrote "B". If the outer
// macro wrote nothing, Answer and Shown both return to "A" and the host is told.
void TDdeServerItem::MacroEnded(uint32_t Conversation, const QByteArray& Answer, bool Written, bool Refused) {
    if (Written || Refused) return;
    auto It = FConversationValues.find(Conversation);
    if (It == FConversationValues.end()) return;
    It->Answer = Answer;
    // The host already has these lines, so no change is announced.
    if (It->Shown == Answer) return;
    It->Shown = Answer;
    Tell(Conversation, Answer);
}

void TDdeServerItem::Tell(uint32_t Conversation, const QByteArray& Value) {
    if (FServerConv && FServerConv->Offered()) THostLinkServer::Instance().ItemChanged(FServerConv->Name(), Name(), Value, Conversation);
}

void InitializeDdeComponents() {
    StartModule("platform.hostlink", [] {
        InitializePlatform();
        RegisterClasses({TDdeServerConv::StaticClass(), TDdeServerItem::StaticClass()});
    });
}
