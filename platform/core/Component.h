#pragma once
// TComponent: named objects with an owner, free notification, loading state and form-resource streaming.
//
// Ownership: a component created with an Owner is in the owner's list and is freed by it, last created
// first, when the owner is freed. Free components with FreeObject / FreeAndNil (or let their owner do it).
//
// Notification(C, opRemove) reaches, while C still exists as a whole:
//   - every component that asked C->FreeNotification(this) (the request is mutual: either side going
//     away removes the other from its list);
//   - C's owner, whose default Notification passes it on to every component it owns.
// Notification(C, opInsert) reaches C's new owner only: no component of the library reacts to another
// one's arrival, and passing it on made reading a form quadratic in its number of components.
// A component that keeps a pointer to another component clears it there.
#include "NameHash.h"
#include "Persistent.h"
#include "Set.h"

#include <QHash>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading,      // being read from a form resource; cleared by Loaded
    csReading,      // its own properties are being read
    csWriting,      // being written to a form resource
    csDestroying,   // being freed (set on its owned components too)
    csDesigning,    // in a form designer (never set by the system itself)
    csAncestor,     // comes from an ancestor form resource
    csUpdating,     // an inherited form resource is updating it
    csFixups,       // has references not yet resolved
    csFreeNotification,
    csInline,       // a frame placed on a form
    csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
    DECLARE_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    // The blocks of freed components are kept, per thread and size, for the next ones made: a form read
    // after another was freed takes them back instead of glibc's slow path for blocks of a control's size.
    static void* operator new(std::size_t Size);
    static void operator delete(void* P, std::size_t Size) noexcept;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;  // EListError out of range
    // Position in the owner's list; -1 without owner.
    int ComponentIndex() const;
    void SetComponentIndex(int Value);

    const String& Name() const { return FName; }
    String GetName() const { return FName; }
    // Raises EComponentError for a name that is not an identifier ("'1a' is not a valid component name")
    // and for a name another component of the same owner has ("A component named X already exists").
    virtual void SetName(const String& NewName);
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }

    TComponentState ComponentState() const { return FComponentState; }
    bool IsLoading() const { return FComponentState.Contains(csLoading); }
    bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
    bool IsDesigning() const { return FComponentState.Contains(csDesigning); }

    // The owned component of that name (ignoring case); nullptr when none or Name is empty.
    TComponent* FindComponent(const String& AName) const;
    // The same for a part of a longer text (a reference path), without copying it.
    TComponent* FindComponent(QStringView AName) const;

    // Makes AComponent owned by this one (taking it from its previous owner); RemoveComponent gives it up
    // without freeing it.
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, last first.
    void DestroyComponents();
    // Marks this component and its owned components as being destroyed.
    void Destroying();

    // Asks to be told (Notification with opRemove) when AComponent is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The parent in the form resource (a field's record, a control's parent), distinct from the Owner.
    virtual bool HasParent() const;
    virtual TComponent* GetParentComponent() const;
    virtual void SetParentComponent(TComponent* Value);
    // Calls Proc for every component to be written nested inside this one (for Root: the top level),
    // in resource order.
    virtual void GetChildren(TGetChildProc Proc, TComponent* Root);
    // Moves Child to position Order among the children GetChildren lists.
    virtual void SetChildOrder(TComponent* Child, int Order);
    // While this component's nested components are read: their parent (Reader->Parent() in their
    // ReadState) and their owner (nullptr: the form or data module being read).
    virtual TComponent* GetChildParent() { return this; }
    virtual TComponent* GetChildOwner() { return nullptr; }

    void SetDesigning(bool Value, bool SetChildren = true);
    String GetNamePath() override;

    void BeforeDestruction() override;

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called once the whole form resource is read and references are resolved; clears csLoading.
    virtual void Loaded();
    // Reads this component's part of a form resource; the default reads its properties and children.
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    // An inherited form resource starts/ends changing this existing component.
    virtual void Updating();
    virtual void Updated();
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateContainer(TComponent* AComponent);
    virtual void ValidateInsert(TComponent* AComponent);
    // Stores the new name (SetName has validated it).
    virtual void ChangeName(const String& NewName);
    TPersistent* GetOwner() override { return FOwner; }

    // Sets or clears the owner's published field named after this component.
    void SetReference(bool Enable);
    void IncludeState(TComponentStateItem Item) { FComponentState.Include(Item); }
    void ExcludeState(TComponentStateItem Item) { FComponentState.Exclude(Item); }

    friend class TReader;
    friend class TWriter;
    friend class TFormReader;
    friend class TFormWriter;

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void NotifyOwner(TOperation Operation);
    void IndexName(TComponent* AComponent, bool Add);
    void SendFreeNotifications();

    TComponent* FOwner = nullptr;
    String FName;
    Integer FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    // Owned components by name (ignoring case), kept once there are enough of them for a search to cost
    // (a form of hundreds of components checks each new name against all the others): open addressing
    // over (hash, component), the names read from the components themselves.
    struct TNameIndex;
    std::unique_ptr<TNameIndex> FNames;
    TComponent* FindByName(QStringView Name, std::size_t Hash) const;
    std::vector<TComponent*> FFreeNotifies;
    bool FNotified = false;  // removal notifications already sent
};

namespace ComponentDetail {
// The next TComponent constructed on this thread starts in csLoading (the form reader sets it, so that
// constructors see the state as the class library's NewInstance gives it to them).
void SetCreatingForLoad(bool Value);
}  // namespace ComponentDetail

// True for a valid component name: a letter or '_' followed by letters, digits and '_' (ASCII).
bool IsValidIdent(const String& Ident);
