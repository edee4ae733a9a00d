// Actions, action lists, action links, and the shortcut helpers.
#include "platform/controls/ActnList.h"

#include "platform/core/Filer.h"
#include "platform/forms/Forms.h"

#include <algorithm>

// ---- Shortcuts ----

TShortCut ShortCut(Word Key, TShiftState Shift) {
    // A key code above one byte would spill into the modifier bits and be read back as another
    // key, so 0x100 and higher give scNone. ShortCutToKey relies on this when it takes the low
    // byte as the key.
    if (Key & 0xFF00) return scNone;
    TShortCut R = Key;
    if (Shift.Contains(ssShift)) R |= scShift;
    if (Shift.Contains(ssCtrl)) R |= scCtrl;
    if (Shift.Contains(ssAlt)) R |= scAlt;
    return R;
}

// Overwrites both outputs. For scNone the key is 0 as long as no low bits are set, so a caller
// needs no initial values.
void ShortCutToKey(TShortCut SC, Word& Key, TShiftState& Shift) {
    Key = SC & 0xFF;
    Shift = TShiftState();
    if (SC & scShift) Shift.Include(ssShift);
    if (SC & scCtrl) Shift.Include(ssCtrl);
    if (SC & scAlt) Shift.Include(ssAlt);
}

namespace {
// One row of the table that KeyName searches in order. The name is also what TextToShortCut must
// find again, so changing a text stops shortcuts saved under the old one from being parsed.
struct TKeyName {
    Word Key;
    const char* Name;
};
// Names of the keys that are not a letter or digit.
const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"}, {VK_HOME, "Home"}, {VK_LEFT, "Left"},
    {VK_UP, "Up"}, {VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
    {VK_ADD, "Num +"}, {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"},
};

// Serves both directions: ShortCutToText prints the result, and TextToShortCut compares against it
// for each code. An empty result means the key has no text form. Two keys must not share a name,
// since parsing would then give the lower code for both.
String KeyName(Word Key) {
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return QString(QChar(char16_t(Key)));
    // F5 is VK_F1 + 4, so the subtraction gives 4 and the + 1 makes it "F5". The numeric pad below
    // starts at 0 and needs no such correction.
    if (Key >= VK_F1 && Key <= VK_F12) return QStringLiteral("F%1").arg(Key - VK_F1 + 1);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return QStringLiteral("Num %1").arg(Key - VK_NUMPAD0);
    for (const TKeyName& N : KeyNames)
        if (N.Key == Key) return QString::fromLatin1(N.Name);
    // These characters are fixed per key code; the active keyboard layout is not asked.
    switch (Key) {
    case 0xBA: return QStringLiteral(";");
    case 0xBB: return QStringLiteral("=");
    case 0xBC: return QStringLiteral(",");
    case 0xBD: return QStringLiteral("-");
    case 0xBE: return QStringLiteral(".");
    case 0xBF: return QStringLiteral("/");
    case 0xC0: return QStringLiteral("`");
    case 0xDB: return QStringLiteral("[");
    case 0xDC: return QStringLiteral("\\");
    case 0xDD: return QStringLiteral("]");
    case 0xDE: return QStringLiteral("'");
    default: return QString();
    }
}
}  // namespace

// Modifiers come out in the fixed order Shift, Ctrl, Alt, for example "Shift+Ctrl+S". A key
// without a name yields an empty string, even when modifiers are set, so a bare "Ctrl+" is never
// produced.
String ShortCutToText(TShortCut SC) {
    const String Name = KeyName(Word(SC & 0xFF));
    if (Name.isEmpty()) return String();
    String R;
    if (SC & scShift) R += QStringLiteral("Shift+");
    if (SC & scCtrl) R += QStringLiteral("Ctrl+");
    if (SC & scAlt) R += QStringLiteral("Alt+");
    return R + Name;
}

// Inverse of ShortCutToText, but more tolerant: outer spaces, letter case and the order of the
// modifiers don't matter. "ctrl+shift+s" loses "ctrl+", then "shift+", and the remaining "s" is
// matched to the key 'S'. Text that names no known key gives scNone.
TShortCut TextToShortCut(const String& Text) {
    String T = Text.trimmed();
    TShortCut Shift = 0;
    for (;;) {
        // Only whole prefixes including their plus sign are removed, so the key name "Num +"
        // survives: "Ctrl+Num +" becomes "Num +" and then matches VK_ADD.
        if (T.startsWith(QLatin1String("Shift+"), Qt::CaseInsensitive)) Shift |= scShift, T = T.mid(6);
        else if (T.startsWith(QLatin1String("Ctrl+"), Qt::CaseInsensitive)) Shift |= scCtrl, T = T.mid(5);
        else if (T.startsWith(QLatin1String("Alt+"), Qt::CaseInsensitive)) Shift |= scAlt, T = T.mid(4);
        else break;
    }
    if (T.isEmpty()) return scNone;
    // Tries each code through KeyName rather than keeping a second table, so both directions agree
    // by construction. It costs up to 248 name lookups per call, which IsShortCut pays for each
    // secondary shortcut.
    for (int Key = 0x08; Key <= 0xFF; ++Key) {
        const String N = KeyName(Word(Key));
        if (!N.isEmpty() && N.compare(T, Qt::CaseInsensitive) == 0) return TShortCut(Key) | Shift;
    }
    return scNone;
}

// Builds the shortcut from a key message plus the modifier state. GetKeyState returns a negative
// value while a key is down, because the high bit is set. Alt is taken from either the message's
// own flag or the key state.
TShortCut ShortCutOfMessage(const TMessage& M) {
    TShiftState S;
    if (GetKeyState(VK_SHIFT) < 0) S.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) S.Include(ssCtrl);
    if ((M.LParam & AltMask) || GetKeyState(VK_MENU) < 0) S.Include(ssAlt);
    return ShortCut(Word(M.WParam), S);
}

// Removes the accelerator marks of a caption: a single & disappears and a doubled one becomes a
// literal &. "&Save && Exit" gives "Save & Exit". A lone & at the very end is dropped, and the
// length test keeps the look-ahead inside the string.
String StripHotkey(const String& Text) {
    String R;
    R.reserve(Text.size());
    for (int I = 0; I < Text.length(); ++I) {
        if (Text[I] == QLatin1Char('&')) {
            if (I + 1 < Text.length() && Text[I + 1] == QLatin1Char('&')) {
                R += QLatin1Char('&');
                ++I;
            }
            continue;
        }
        R += Text[I];
    }
    return R;
}

// A hint may hold two texts separated by the first '|': "Open|Opens a file" has the short part
// "Open" and the long part "Opens a file". Without a bar, both functions return the whole text.
String GetShortHint(const String& Hint) {
    const int I = int(Hint.indexOf(QLatin1Char('|')));
    return I < 0 ? Hint : Hint.left(I);
}

// Later bars stay in the long part, since only the first one separates. "Open|" gives an empty
// long hint, not the short one.
String GetLongHint(const String& Hint) {
    const int I = int(Hint.indexOf(QLatin1Char('|')));
    return I < 0 ? Hint : Hint.mid(I + 1);
}

// ---- TBasicActionLink ----

TBasicActionLink::TBasicActionLink(TObject* AClient) : FClient(AClient) {}

// The action holds a plain pointer to each registered link, so a link has to sign off before it
// goes. FAction is already null if the action was destroyed first.
TBasicActionLink::~TBasicActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

// Moves the registration from the old action to the new one without raising OnChange;
// SetClientAction therefore passes the new action's values on itself.
void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = Value;
    if (Value) Value->RegisterChanges(this);
}

// Runs the action with AComponent recorded as the component that set it off, and clears that
// record afterwards, on an exception as well.
bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!FAction) return false;
    FAction->SetActionComponent(AComponent);
    bool R = false;
    try {
        R = FAction->Execute();
    } catch (...) {
        // FAction is tested again because the handler may have destroyed the action; its
        // destructor sets the link's FAction to null. The same holds for the normal path below.
        if (FAction) FAction->SetActionComponent(nullptr);
        throw;
    }
    if (FAction) FAction->SetActionComponent(nullptr);
    return R;
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::ActionChange(TBasicAction*) { OnChange(this); }

// ---- TBasicAction ----

BEGIN_CLASS(TBasicAction, TComponent)
    PROPERTY("OnExecute", &TBasicAction::OnExecute, &TBasicAction::OnExecute)
    PROPERTY("OnUpdate", &TBasicAction::OnUpdate, &TBasicAction::OnUpdate)
END_CLASS

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// Runs over a copy of the client list, because a link's OnChange may lead to another link
// unregistering and so change FClients during the loop.
TBasicAction::~TBasicAction() {
    // Links outlive the action: they forget it.
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients)) {
        // Cleared before the notification, so that a listener finds no action on the link and does
        // not reach into one that is half destroyed. The handler set by SetClientAction tests for
        // exactly this.
        L->FAction = nullptr;
        L->ActionChange(this);
    }
    FClients.clear();
}

// Asks for a free notification from the component, so that Notification can drop the pointer if
// the component is destroyed while the action still refers to it.
void TBasicAction::SetActionComponent(TComponent* Value) {
    if (FActionComponent == Value) return;
    if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
    FActionComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

// The result says whether a handler was there, not whether it achieved anything. TContainedAction
// uses it as the last stage of its chain.
bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// Registering the same link twice has no effect, so one UnRegisterChanges is enough to remove it,
// and each property change reaches it once.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    FClients.erase(std::remove(FClients.begin(), FClients.end(), Value), FClients.end());
}

// The clients heard each property through their links (which keep what the client set for itself).
void TBasicAction::Change() { OnChange(this); }

// ---- TContainedAction ----

BEGIN_CLASS(TContainedAction, TBasicAction)
    PROPERTY("Category", &TContainedAction::Category, &TContainedAction::SetCategory)
END_CLASS

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Leaves the list here so that it does not keep a pointer to a destroyed action. If the list went
// first, its destructor has already set FActionList to null.
TContainedAction::~TContainedAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

// The action list acts as the action's parent for streaming. A value that is not an action list,
// null included, leaves the action where it is.
void TContainedAction::SetParentComponent(TComponent* Value) {
    if (auto* L = dynamic_cast<TCustomActionList*>(Value)) SetActionList(L);
}

void TContainedAction::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (auto* L = dynamic_cast<TCustomActionList*>(Reader->Parent())) SetActionList(L);
}

// RemoveAction and AddAction maintain both sides, the list's vector and the action's FActionList.
// A newly added action goes to the end; null only detaches it.
void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

void TContainedAction::SetCategory(const String& Value) {
    if (FCategory == Value) return;
    FCategory = Value;
    if (FActionList) FActionList->Change();
}

int TContainedAction::Index() const {
    if (!FActionList) return -1;
    auto& L = FActionList->FActions;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : int(It - L.begin());
}

// Value is the position the action has afterwards. In A B C D, moving A to 2 first leaves B C D
// and then gives B C A D.
void TContainedAction::SetIndex(int Value) {
    if (!FActionList) return;
    auto& L = FActionList->FActions;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    // Clamped after the removal, when the list is one shorter: with four actions, an index of 9
    // becomes 3, which is the end. A negative index means the front.
    Value = std::clamp(Value, 0, int(L.size()));
    L.insert(L.begin() + Value, this);
    FActionList->Change();
}

// Offers the action in turn to the list's OnExecute, to the target chain of the active form and to
// its own OnExecute, stopping at the first that reports it handled. A list handler that sets
// Handled thus keeps the action's own handler from running.
bool TContainedAction::Execute() {
    return (FActionList && FActionList->ExecuteAction(this)) || ApplicationExecuteAction(this) || TBasicAction::Execute();
}

bool TContainedAction::Update() {
    return (FActionList && FActionList->UpdateAction(this)) || ApplicationUpdateAction(this) || TBasicAction::Update();
}

// ---- TCustomAction ----

IMPLEMENT_CLASS(TCustomAction, TContainedAction)

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {
    // Created up front because IsShortCut reads it without a null check.
    FSecondaryShortCuts = std::make_unique<TStringList>();
}

// Refreshes the state first, so the Enabled test below uses what the update handlers have just
// decided and not a value from an earlier update.
bool TCustomAction::Execute() {
    if (FActionList && FActionList->State() != asNormal) return false;
    Update();
    if (!FEnabled) return false;
    // The check mark flips before the handlers run, so they see the new Checked value.
    if (FAutoCheck) SetChecked(!FChecked);
    return TContainedAction::Execute();
}

// Does nothing while the list is suspended, so update handlers cannot change the actions then. The
// result tells whether a list handler, a target or the action's own OnUpdate dealt with the
// update.
bool TCustomAction::Update() {
    if (FActionList && FActionList->State() != asNormal) return false;
    const bool Handled = TContainedAction::Update();
    // This step only ever disables. Once a handler is attached later, Enabled has to be set to
    // true by someone else.
    if (!Handled && FDisableIfNoHandler && !OnExecute) {
        // Nothing could run it: it shows disabled, unless a list or target handles its execution.
        if (!(FActionList && FActionList->OnExecute)) SetEnabled(false);
    }
    return Handled;
}

// The links are told before the field changes, and that order matters: TControlActionLink passes a
// value on only if its control still equals the action's old one. With the action at "Open", a
// control showing "Open" follows to "Close", while one showing "Open file" keeps its text. Storing
// first would make the comparison fail for both. The other setters that notify links keep the same
// order.
void TCustomAction::SetCaption(const String& Value) {
    if (Value == FCaption) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetCaption(Value);
    FCaption = Value;
    Change();
}

// FChecking blocks re-entry: a client that reports its new check state back to the action while
// being updated would otherwise start the change again. Such a nested call is ignored.
void TCustomAction::SetChecked(bool Value) {
    if (Value == FChecked || FChecking) return;
    FChecking = true;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetChecked(Value);
    // Stored before the group is walked and after the links are told. If A and C share group 1 and
    // C is checked, checking A sets A, unchecks C with C's own notifications, and raises A's
    // change last, when the group is consistent again.
    FChecked = Value;
    // Actions of a group: checking one unchecks the others.
    if (Value && FGroupIndex > 0 && FActionList)
        for (TContainedAction* A : std::vector<TContainedAction*>(FActionList->FActions))
            if (auto* CA = dynamic_cast<TCustomAction*>(A))
                if (CA != this && CA->FGroupIndex == FGroupIndex) CA->SetChecked(false);
    FChecking = false;
    Change();
}

void TCustomAction::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetEnabled(Value);
    FEnabled = Value;
    Change();
}

void TCustomAction::SetHelpContext(Integer Value) {
    if (Value == FHelpContext) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetHelpContext(Value);
    FHelpContext = Value;
    Change();
}

void TCustomAction::SetHint(const String& Value) {
    if (Value == FHint) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetHint(Value);
    FHint = Value;
    Change();
}

void TCustomAction::SetImageIndex(Integer Value) {
    if (Value == FImageIndex) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetImageIndex(Value);
    FImageIndex = Value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetShortCut(Value);
    FShortCut = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value) {
    if (Value == FVisible) return;
    for (TBasicActionLink* L : std::vector<TBasicActionLink*>(FClients))
        if (auto* AL = dynamic_cast<TActionLink*>(L)) AL->SetVisible(Value);
    FVisible = Value;
    Change();
}

// A checked action that joins a group wins over the members already checked there. Group 0 means
// no group, so nothing is unchecked.
void TCustomAction::SetGroupIndex(Integer Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    if (FChecked && FGroupIndex > 0 && FActionList)
        for (TContainedAction* A : std::vector<TContainedAction*>(FActionList->FActions))
            if (auto* CA = dynamic_cast<TCustomAction*>(A))
                if (CA != this && CA->FGroupIndex == FGroupIndex) CA->SetChecked(false);
    Change();
}

// scNone has to be refused first: a secondary text that cannot be parsed also converts to scNone
// and would otherwise count as a match.
bool TCustomAction::IsShortCut(TShortCut Value) const {
    if (Value == scNone) return false;
    if (FShortCut == Value) return true;
    for (int I = 0; I < FSecondaryShortCuts->Count(); ++I)
        if (TextToShortCut(FSecondaryShortCuts->Strings(I)) == Value) return true;
    return false;
}

// ---- TAction ----

BEGIN_CLASS(TAction, TCustomAction)
    PROPERTY("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck) DEFAULT(false)
    PROPERTY("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
    PROPERTY("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked) DEFAULT(false)
    PROPERTY("DisableIfNoHandler", &TCustomAction::DisableIfNoHandler, &TCustomAction::SetDisableIfNoHandler) DEFAULT(true)
    PROPERTY("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled) DEFAULT(true)
    PROPERTY("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex) DEFAULT(0)
    PROPERTY("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext) DEFAULT(0)
    PROPERTY("Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
    PROPERTY("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex) DEFAULT(-1)
    PROPERTY("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut) DEFAULT(0)
    PROPERTY("SecondaryShortCuts", &TCustomAction::SecondaryShortCuts, &TCustomAction::SetSecondaryShortCuts)
    PROPERTY("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible) DEFAULT(true)
END_CLASS

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) { FDisableIfNoHandler = true; }

// ---- TCustomActionList ----

IMPLEMENT_CLASS(TCustomActionList, TComponent)

BEGIN_CLASS(TActionList, TCustomActionList)
    PROPERTY("Images", &TCustomActionList::Images, &TCustomActionList::SetImages)
    PROPERTY("State", &TCustomActionList::State, &TCustomActionList::SetState) DEFAULT(asNormal)
    PROPERTY("OnChange", &TCustomActionList::OnChange, &TCustomActionList::OnChange)
    PROPERTY("OnExecute", &TCustomActionList::OnExecute, &TCustomActionList::OnExecute)
    PROPERTY("OnUpdate", &TCustomActionList::OnUpdate, &TCustomActionList::OnUpdate)
END_CLASS

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) { Change(); };
}

// The actions may outlive the list, so they are only detached, not deleted. The image list must
// forget the change link before the member that owns the link is destroyed.
TCustomActionList::~TCustomActionList() {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    for (TContainedAction* A : FActions) A->FActionList = nullptr;
    FActions.clear();
}

// Does not look for duplicates or a previous list; SetActionList takes care of both before calling
// it. The free notification lets the list drop an action that is destroyed.
void TCustomActionList::AddAction(TContainedAction* Action) {
    FActions.push_back(Action);
    Action->FActionList = this;
    Action->FreeNotification(this);
}

// An action that is not in the list is ignored, so the call may come from both the action's
// destructor and Notification.
void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto It = std::find(FActions.begin(), FActions.end(), Action);
    if (It == FActions.end()) return;
    FActions.erase(It);
    Action->FActionList = nullptr;
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Without this the destructor would unregister its link from an image list that no longer
    // exists.
    if (AComponent == FImages) FImages = nullptr;
    if (auto* A = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(A);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    LinkImageList(this, FImages, FImageChangeLink.get(), Value);
    Change();
}

void TCustomActionList::SetState(TActionListState Value) {
    if (FState == Value) return;
    FState = Value;
    // Enables each custom action at once and does not remember the former values.
    // TCustomAction::Update returns early in this state, so the update cycle does not disable them
    // again.
    if (Value == asSuspendedEnabled)
        for (TContainedAction* A : FActions)
            if (auto* CA = dynamic_cast<TCustomAction*>(A)) CA->SetEnabled(true);
}

void TCustomActionList::Change() {
    OnChange(this);
    // The actions' clients show the list's images: they hear of it as a change of each action.
    for (TContainedAction* A : std::vector<TContainedAction*>(FActions)) A->Change();
}

// Handled starts as false, so a listener that leaves it alone lets the action go on to the next
// stage.
bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    bool Handled = false;
    if (OnExecute) OnExecute(Action, Handled);
    return Handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool Handled = false;
    if (OnUpdate) OnUpdate(Action, Handled);
    return Handled;
}

// The first action with the shortcut decides: its result is returned even when false, and later
// actions with the same shortcut are not tried. The order set through SetIndex therefore matters.
bool TCustomActionList::IsShortCut(TMessage& Message) {
    const TShortCut SC = ShortCutOfMessage(Message);
    if (SC == scNone) return false;
    for (TContainedAction* A : std::vector<TContainedAction*>(FActions))
        if (auto* CA = dynamic_cast<TCustomAction*>(A))
            if (CA->IsShortCut(SC)) return CA->HandleShortCut();
    return false;
}

TContainedAction* TCustomActionList::FindAction(const String& Name) const {
    for (TContainedAction* A : FActions)
        if (A->Name().compare(Name, Qt::CaseInsensitive) == 0) return A;
    return nullptr;
}

// Passes on only the actions owned by Root, leaving out those in the list that belong to another
// owner.
void TCustomActionList::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TContainedAction* A : FActions)
        if (A->Owner() == Root) Proc(A);
}

void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
    if (auto* A = dynamic_cast<TContainedAction*>(Child)) A->SetIndex(Order);
}

// ---- TActionLink ----

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }

// These base tests only ask whether the action has such properties at all. TControlActionLink adds
// the comparison of values and relies on this null check coming first.
bool TActionLink::IsCaptionLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() const { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return CustomAction() != nullptr; }
// Any action will do here, since OnExecute already exists in TBasicAction.
bool TActionLink::IsOnExecuteLinked() const { return FAction != nullptr; }

// ---- TControlActionLink ----

TControlActionLink::TControlActionLink(TControl* AClient) : TActionLink(AClient), FControl(AClient) {}

// Being linked is not stored but worked out on each call from equal values. A control given its
// own caption drops out, and follows the action again once both texts are the same.
bool TControlActionLink::IsCaptionLinked() const {
    return TActionLink::IsCaptionLinked() && FControl->Caption() == CustomAction()->Caption();
}
// Checked, image index and shortcut are not read from the control itself but through the client
// interface; a client without it counts as not linked.
bool TControlActionLink::IsCheckedLinked() const {
    auto* I = ClientIntf();
    return TActionLink::IsCheckedLinked() && I && I->ActionChecked() == CustomAction()->Checked();
}
bool TControlActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && FControl->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHelpContextLinked() const {
    return TActionLink::IsHelpContextLinked() && FControl->HelpContext() == CustomAction()->HelpContext();
}
bool TControlActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && FControl->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsImageIndexLinked() const {
    auto* I = ClientIntf();
    return TActionLink::IsImageIndexLinked() && I && I->ActionImageIndex() == CustomAction()->ImageIndex();
}
bool TControlActionLink::IsShortCutLinked() const {
    auto* I = ClientIntf();
    return TActionLink::IsShortCutLinked() && I && I->ActionShortCut() == CustomAction()->ShortCut();
}
bool TControlActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && FControl->Visible() == CustomAction()->Visible();
}

void TControlActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FControl->SetCaption(Value);
}
void TControlActionLink::SetChecked(bool Value) {
    // ClientIntf() needs no check of its own, because IsCheckedLinked is false without it. The
    // same goes for the image index and the shortcut.
    if (IsCheckedLinked()) ClientIntf()->SetActionChecked(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FControl->SetEnabled(Value);
}
void TControlActionLink::SetHelpContext(Integer Value) {
    if (IsHelpContextLinked()) FControl->SetHelpContext(Value);
}
void TControlActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FControl->SetHint(Value);
}
void TControlActionLink::SetImageIndex(Integer Value) {
    if (IsImageIndexLinked()) ClientIntf()->SetActionImageIndex(Value);
}
void TControlActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) ClientIntf()->SetActionShortCut(Value);
}
void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FControl->SetVisible(Value);
}

// Images is the owner's own field, passed by reference and replaced here. The owner must clear it
// in its Notification when the image list is destroyed, as TCustomActionList does.
void LinkImageList(TComponent* Owner, TCustomImageList*& Images, TChangeLink* Link, TCustomImageList* Value) {
    if (Images) {
        Images->UnRegisterChanges(Link);
        Images->RemoveFreeNotification(Owner);
    }
    Images = Value;
    if (Value) {
        Value->RegisterChanges(Link);
        Value->FreeNotification(Owner);
    }
}

// With CheckDefaults, only properties still at their default are taken over: a control with the
// caption "Go" keeps it, an empty one gets the action's. A control that is already disabled or
// hidden stays so, whatever the action says.
void TakeActionValues(TControl* C, TCustomAction* A, bool CheckDefaults) {
    if (!CheckDefaults || C->Caption().isEmpty()) C->SetCaption(A->Caption());
    if (!CheckDefaults || C->Enabled()) C->SetEnabled(A->Enabled());
    if (!CheckDefaults || C->HelpContext() == 0) C->SetHelpContext(A->HelpContext());
    if (!CheckDefaults || C->Hint().isEmpty()) C->SetHint(A->Hint());
    if (!CheckDefaults || C->Visible()) C->SetVisible(A->Visible());
}

// Attaches a client to an action, or detaches it when Value is null. The link is created on first
// use, kept when the action is exchanged and freed on detaching, which also unregisters it.
void SetClientAction(TComponent* Client, std::unique_ptr<TControlActionLink>& Link, TBasicAction* Value) {
    auto* Intf = dynamic_cast<TActionClient*>(Client);
    auto* C = dynamic_cast<TControl*>(Client);
    if (!Value) {
        // Has to come before the reset, since the link is what still knows the action.
        if (Link && Link->Action()) Link->Action()->RemoveFreeNotification(Client);
        Link.reset();
        return;
    }
    if (!Link) Link = std::make_unique<TControlActionLink>(C);
    if (Link->Action()) Link->Action()->RemoveFreeNotification(Client);
    Link->SetAction(Value);
    Link->OnChange = [Intf](TObject* Sender) {
        // The test for an action matters when the action is being destroyed: the link is told
        // after its FAction was cleared, and nothing is passed on.
        if (auto* L = dynamic_cast<TBasicActionLink*>(Sender); L && L->Action()) Intf->ActionChange(L->Action(), false);
    };
    // SetAction raises no event, so the client receives the values here. While it is loading, the
    // flag is true, which lets values read from the stream take precedence over the action's.
    if (Intf) Intf->ActionChange(Value, Client->IsLoading());
    Value->FreeNotification(Client);
}

// ---- The application's part ----

namespace {
// Looks for a target from the active control outwards and stops at the first that HandlesTarget
// accepts. For an edit on a panel it asks the edit, the panel, then the form. Execute and Update
// share this walk, so both follow the same order.
bool TargetChain(TBasicAction* Action, bool Execute) {
    if (!Screen) return false;
    TCustomForm* Form = Screen->ActiveCustomForm();
    if (!Form) return false;
    // The active control, the controls it sits in, then the form.
    for (TControl* C = Screen->ActiveControl(); C; C = C->Parent()) {
        // The active control may belong to a form other than the active one; the walk is then
        // given up and only the active form is asked.
        if (GetParentForm(C) != Form && C != Form) break;
        if (Action->HandlesTarget(C)) {
            if (Execute) Action->ExecuteTarget(C);
            else Action->UpdateTarget(C);
            return true;
        }
        // The form has just been asked as the last parent, so the separate question below is
        // skipped. That one serves the cases without an active control or with one outside the
        // form.
        if (C == Form) return false;
    }
    if (Action->HandlesTarget(Form)) {
        if (Execute) Action->ExecuteTarget(Form);
        else Action->UpdateTarget(Form);
        return true;
    }
    return false;
}
}  // namespace

bool ApplicationExecuteAction(TBasicAction* Action) { return TargetChain(Action, true); }
bool ApplicationUpdateAction(TBasicAction* Action) { return TargetChain(Action, false); }
