#pragma once
// Actions and action lists, and the links that keep a client (a control or a menu item) in step with its
// action: caption, enabled, checked, hint, help context, image index, shortcut and visible. Linked
// actions are updated at idle time (OnUpdate), run on their shortcut, and run when their client is clicked.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringList.h"
#include "platform/forms/Controls.h"
#include "platform/graphics/ImgList.h"

#include <memory>
#include <vector>

// ---- Shortcuts: a virtual key with Shift, Ctrl and Alt bits ----
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+C", "Shift+Del", "F1" (the key names of the class library); empty for scNone.
String ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText (ignoring case); scNone for text that is no shortcut.
TShortCut TextToShortCut(const String& Text);
// The shortcut of a key message (CN_KEYDOWN and kin), with the shift keys held now.
TShortCut ShortCutOfMessage(const TMessage& Message);

// A caption without its '&' accelerator marks ("&&" stays one '&').
String StripHotkey(const String& Text);
// The short and long parts of a hint "short|long" (a hint without '|' is both).
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

class TBasicAction;
class TCustomActionList;

// Tells a client of an action that the action changed.
class TBasicActionLink : public TObject {
public:
    explicit TBasicActionLink(TObject* AClient);
    TBasicActionLink() = default;
    ~TBasicActionLink() override;
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    TObject* Client() const { return FClient; }
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void ActionChange(TBasicAction* Sender);
    TBasicAction* FAction = nullptr;
    TObject* FClient = nullptr;
};

class TBasicAction : public TComponent {
    DECLARE_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;
    // Runs the action (OnExecute); false when nothing handled it.
    virtual bool Execute();
    // Brings the action up to date (OnUpdate); false when nothing handled it.
    virtual bool Update();
    // Target-aware actions: whether Target is theirs, and what they do to it.
    virtual bool HandlesTarget(TObject* Target) { (void)Target; return false; }
    virtual void UpdateTarget(TObject* Target) { (void)Target; }
    virtual void ExecuteTarget(TObject* Target) { (void)Target; }
    // The component that started the action (the clicked control or item) while it runs.
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value);
    void RegisterChanges(TBasicActionLink* Value);
    void UnRegisterChanges(TBasicActionLink* Value);
    int ClientCount() const { return int(FClients.size()); }
    TBasicActionLink* Clients(int Index) const { return FClients.at(size_t(Index)); }

    TNotifyEvent OnExecute, OnUpdate, OnChange;

protected:
    friend class TCustomActionList;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void Change();
    std::vector<TBasicActionLink*> FClients;
    TComponent* FActionComponent = nullptr;
};

class TContainedAction : public TBasicAction {
    DECLARE_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner);
    ~TContainedAction() override;
    bool Execute() override;
    bool Update() override;
    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    String Category() const { return FCategory; }
    void SetCategory(const String& Value);
    int Index() const;
    void SetIndex(int Value);

    bool HasParent() const override { return FActionList != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

protected:
    friend class TCustomActionList;
    void ReadState(TReader* Reader) override;
    TCustomActionList* FActionList = nullptr;
    String FCategory;
};

class TCustomAction : public TContainedAction {
    DECLARE_CLASS(TCustomAction, TContainedAction)
public:
    explicit TCustomAction(TComponent* AOwner);
    bool Execute() override;
    bool Update() override;
    // Runs the action for its shortcut.
    virtual bool HandleShortCut() { return Execute(); }
    String Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value);
    String Hint() const { return FHint; }
    void SetHint(const String& Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    // Disabled while no OnExecute handles it (checked at each update).
    bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool Value) { FDisableIfNoHandler = Value; }
    // More shortcuts that run the action ("Shift+Ins"); owned.
    TStrings* SecondaryShortCuts() const { return FSecondaryShortCuts.get(); }
    void SetSecondaryShortCuts(TStrings* Value) { FSecondaryShortCuts->Assign(Value); }
    bool IsShortCut(TShortCut Value) const;

protected:
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    Integer FHelpContext = 0;
    String FHint;
    Integer FImageIndex = -1;
    TShortCut FShortCut = 0;
    bool FVisible = true;
    Integer FGroupIndex = 0;
    bool FAutoCheck = false;
    bool FDisableIfNoHandler = true;
    bool FChecking = false;
    std::unique_ptr<TStringList> FSecondaryShortCuts;
};

class TAction : public TCustomAction {
    DECLARE_CLASS(TAction, TCustomAction)
public:
    explicit TAction(TComponent* AOwner);
};

ENUM(TActionListState, asNormal, asSuspended, asSuspendedEnabled)
using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
    DECLARE_CLASS(TCustomActionList, TComponent)
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;
    // OnExecute / OnUpdate of the list, before the action's own.
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);
    // Runs the action whose shortcut (or secondary shortcut) the key message is; true when one did.
    virtual bool IsShortCut(TMessage& Message);
    int ActionCount() const { return int(FActions.size()); }
    TContainedAction* Actions(int Index) const { return FActions.at(size_t(Index)); }
    TContainedAction* FindAction(const String& Name) const;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TActionListState State() const { return FState; }
    void SetState(TActionListState Value);

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

    TActionEvent OnExecute, OnUpdate;
    TNotifyEvent OnChange;

protected:
    friend class TContainedAction;
    friend class TCustomAction;
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void Change();
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
    TActionListState FState = asNormal;
    std::unique_ptr<TChangeLink> FImageChangeLink;
};

class TActionList : public TCustomActionList {
    DECLARE_CLASS(TActionList, TCustomActionList)
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// What a client of an action offers its link. Controls and menu items that have an Action property
// implement it; the idle-time update calls InitiateAction on every visible client of a form.
class TActionClient {
public:
    virtual ~TActionClient() = default;
    virtual TBasicAction* Action() const = 0;
    virtual void SetAction(TBasicAction* Value) = 0;
    // Updates the linked action (its OnUpdate and then this client).
    virtual void InitiateAction() = 0;
    // The action's values taken over by the client (all of them, or only where the client has its
    // defaults when CheckDefaults).
    virtual void ActionChange(TBasicAction* Sender, bool CheckDefaults) = 0;
    // Properties a link sets that not every client has.
    virtual void SetActionChecked(bool Value) { (void)Value; }
    virtual void SetActionImageIndex(Integer Value) { (void)Value; }
    virtual void SetActionShortCut(TShortCut Value) { (void)Value; }
    virtual bool ActionChecked() const { return false; }
    virtual Integer ActionImageIndex() const { return -1; }
    virtual TShortCut ActionShortCut() const { return scNone; }

protected:
    // For the client's Loaded: the action named in the form file gives its values where the client
    // kept its defaults.
    void ActionLoaded() {
        if (TBasicAction* A = Action()) ActionChange(A, true);
    }
    // For the client's Notification: an action being freed is unlinked.
    void ActionRemoved(TComponent* AComponent, TOperation Operation) {
        if (Operation == opRemove && AComponent && AComponent == Action()) SetAction(nullptr);
    }
};

// A link of a client to a TCustomAction: passes the action's changes to the client where the client
// still shows what the action showed.
class TActionLink : public TBasicActionLink {
public:
    using TBasicActionLink::TBasicActionLink;
    virtual bool IsCaptionLinked() const;
    virtual bool IsCheckedLinked() const;
    virtual bool IsEnabledLinked() const;
    virtual bool IsHelpContextLinked() const;
    virtual bool IsHintLinked() const;
    virtual bool IsImageIndexLinked() const;
    virtual bool IsShortCutLinked() const;
    virtual bool IsVisibleLinked() const;
    virtual bool IsOnExecuteLinked() const;
    virtual void SetCaption(const String& Value) { (void)Value; }
    virtual void SetChecked(bool Value) { (void)Value; }
    virtual void SetEnabled(bool Value) { (void)Value; }
    virtual void SetHelpContext(Integer Value) { (void)Value; }
    virtual void SetHint(const String& Value) { (void)Value; }
    virtual void SetImageIndex(Integer Value) { (void)Value; }
    virtual void SetShortCut(TShortCut Value) { (void)Value; }
    virtual void SetVisible(bool Value) { (void)Value; }

protected:
    TCustomAction* CustomAction() const;
};

// The link of a control: its Caption, Enabled, Hint, HelpContext, Visible and OnClick, and through
// TActionClient its checked state, image and shortcut where it has them.
class TControlActionLink : public TActionLink {
public:
    TControlActionLink() = default;
    explicit TControlActionLink(TControl* AClient);
    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHelpContextLinked() const override;
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsVisibleLinked() const override;
    void SetCaption(const String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(Integer Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;

protected:
    TControl* FControl = nullptr;
    TActionClient* ClientIntf() const { return dynamic_cast<TActionClient*>(FControl); }
};

// Sets a client's action through its link (making the link when needed); nullptr unlinks. The client
// takes the action's values where it still has its defaults.
void SetClientAction(TComponent* Client, std::unique_ptr<TControlActionLink>& Link, TBasicAction* Value);
// The caption, enabled state, help context, hint and visibility a control takes from its action (only
// where it still has its defaults when CheckDefaults).
void TakeActionValues(TControl* Control, TCustomAction* Action, bool CheckDefaults);

// Moves an owner's change link and free notification from the image list it has to Value and stores
// Value there.
void LinkImageList(TComponent* Owner, TCustomImageList*& Images, TChangeLink* Link, TCustomImageList* Value);

// The application's part in running and updating actions: the active form and its active control may
// handle a target-aware action (HandlesTarget / UpdateTarget / ExecuteTarget).
bool ApplicationExecuteAction(TBasicAction* Action);
bool ApplicationUpdateAction(TBasicAction* Action);
