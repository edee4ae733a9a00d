#pragma once
// The DDE server components of the class library over the host link: a conversation topic named by the
// component and its items. A form places them in its resource as it would the DDE ones:
//
//   object Topic1: TDdeServerConv
//     OnOpen = TopicOpen
//     OnClose = TopicClose
//     OnExecuteMacro = DoMacro
//   end
//   object Item1: TDdeServerItem
//     ServerConv = Topic1
//   end
//
// The topic is offered on the host link (THostLinkServer) as the object "/" + its Name once the
// component is loaded (or Offer is called). Macro text and item lines travel as Windows-1250 bytes.
//
// Every conversation sees an item of its own: what the macros run in that conversation wrote into the
// item's Lines, else the Lines as they were when the conversation opened. A macro may run inside another
// one's dialog; Lines written meanwhile belong to the conversation of the macro that writes them.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/StringList.h"

#include <QHash>

#include <cstdint>
#include <vector>

class TDdeServerItem;

using TMacroEvent = TEvent<void(TObject* Sender, TStrings* Msg)>;

class TDdeServerConv : public TComponent {
    DECLARE_CLASS(TDdeServerConv, TComponent)
public:
    explicit TDdeServerConv(TComponent* AOwner);
    ~TDdeServerConv() override;

    // Offers the topic under the component's name (done by Loaded for components read from a resource).
    void Offer();
    bool Offered() const { return !FOffered.isEmpty(); }
    // Runs a macro as if a host had executed it (the host link calls it; tests may too), in the current
    // conversation.
    void ExecuteMacro(TStrings* Msg);
    // The conversation whose macro runs now (the innermost one when macros nest); 0 outside a host's macro.
    uint32_t Conversation() const { return FConversation; }

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TMacroEvent OnExecuteMacro;

protected:
    void Loaded() override;

private:
    friend class TDdeServerItem;
    void Withdraw();
    TDdeServerItem* FindItem(const String& Name) const;
    std::vector<TDdeServerItem*> FItems;
    String FOffered;
    uint32_t FConversation = 0;
};

class TDdeServerItem : public TComponent {
    DECLARE_CLASS(TDdeServerItem, TComponent)
public:
    explicit TDdeServerItem(TComponent* AOwner);
    ~TDdeServerItem() override;

    TStrings* Lines() const { return FLines; }
    void SetLines(TStrings* Value);
    // The item's value as a host reads it: every line in Windows-1250, each followed by CR LF.
    QByteArray Value() const;
    // The value Conversation reads (see above).
    QByteArray ValueFor(uint32_t Conversation) const;
    TDdeServerConv* ServerConv() const { return FServerConv; }
    void SetServerConv(TDdeServerConv* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDdeServerConv;
    void LinesChanged(TObject* Sender);
    TStringList* FLines;
    TDdeServerConv* FServerConv = nullptr;
    QHash<uint32_t, QByteArray> FConversationValues;  // of the open conversations
};

// Registers the two classes (for form resources).
void InitializeDdeComponents();
