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
// Every conversation sees an item of its own, and each macro's answer is its own:
// - a conversation opens with the Lines written outside any host's macro (the resource's), never with
//   another conversation's answer;
// - Lines written by a macro belong to the conversation of the macro that writes them (a macro may run
//   inside another one's dialog);
// - a macro that writes nothing leaves its conversation's item at the lines of the last macro that
//   answered there before it started: what a macro nested in it wrote goes, and so does a refusal;
// - a refused macro (RefuseMacro) shows its lines to its own conversation until the next macro there
//   ends, and the host's Execute call gets the refusal as an error, not an ordinary answer.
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
    // The macro that runs now is refused (Reason goes to the host); what it writes into the items after
    // this is shown, but answers nothing.
    void RefuseMacro(const String& Reason);

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TMacroEvent OnExecuteMacro;

protected:
    void Loaded() override;

private:
    friend class TDdeServerItem;
    // One host macro while it runs: its conversation, whether it was refused, the items it wrote.
    struct TMacroFrame {
        uint32_t Conversation = 0;
        String Refusal;
        std::vector<TDdeServerItem*> Written;
    };
    void Withdraw();
    TDdeServerItem* FindItem(const String& Name) const;
    TMacroFrame* CurrentFrame() const { return FFrames.empty() ? nullptr : FFrames.back(); }
    std::vector<TDdeServerItem*> FItems;
    std::vector<TMacroFrame*> FFrames;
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
    // A macro of Conversation ended: unless it answered or was refused, the conversation's item goes back
    // to Answer (its last answer when the macro started).
    void MacroEnded(uint32_t Conversation, const QByteArray& Answer, bool Written, bool Refused);
    void Tell(uint32_t Conversation, const QByteArray& Value);
    struct TConversationValue {
        QByteArray Shown;   // what Request reads
        QByteArray Answer;  // the lines of the last macro that answered
    };
    TStringList* FLines;
    TDdeServerConv* FServerConv = nullptr;
    QByteArray FStartValue = QByteArray("\r\n");  // the Lines written outside any host's macro
    QHash<uint32_t, TConversationValue> FConversationValues;  // of the open conversations
};

// Registers the two classes (for form resources).
void InitializeDdeComponents();
