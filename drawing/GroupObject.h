#pragma once
// TGroupObject: binds drawing objects so that they are selected, moved, mirrored and copied together.
// The group lives on the drawing's group layer "G" and draws nothing; its members stay on their own
// layers and stand in its Dependents (not owned), each with the group as OwnerGroup. A group may hold
// groups.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/VectPicture.h"

#include <vector>

class TGroupObject : public TGraphObject, public IGroupMembers {
    DECLARE_CLASS(TGroupObject, TGraphObject)
    DECLARE_REG_CODE(DrawRegCode::GroupObject)
public:
    // An empty group (the stream's constructor).
    TGroupObject();
    // A group of those of Members that belong to no group and can be copied; its box encloses them.
    explicit TGroupObject(const std::vector<TGraphObject*>& Members);

    Integer Width = 0, Height = 0;
    // The member numbers a record carried, until the drawing resolves them.
    std::vector<Integer> MemberIndexes;
    std::vector<Integer>& StoredMembers() override { return MemberIndexes; }
    // The members in list order.
    std::vector<TGraphObject*> Members() const;
    // The box made again around the members, as making the group makes it.
    void FitToMembers();

    void Load(TObjectStream& S) override;
    void LoadEx(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void StoreEx(TObjectStream& S) override;
    void Paint(HDC, double) override {}
    void GetHint(String& S) override;
    void Unlink() override;
    void Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) override;
    void MarkSelected() override;
    void Select() override;
    void Unselect() override;
    void MirrorX(Integer A) override { X = 2 * A - X - Width; }
    void MirrorY(Integer A) override { Y = 2 * A - Y - Height; }
    void MoveBy(Integer DX, Integer DY) override;
    void DragBy(Integer PX, Integer PY, Integer DX, Integer DY) override;
    bool CanDelete() override;
    bool InsideRect(Integer L, Integer T, Integer R, Integer B) override;
    bool TouchesRect(Integer L, Integer T, Integer R, Integer B) override;
    void AddToRegion(TUpdateRegion* Region) override;

private:
    void Adopt(const std::vector<TGraphObject*>& Members);
    void LoadOwn(TObjectStream& S);
    void StoreOwn(TObjectStream& S);
};

// A group of the selected top-level objects (the maker GroupSelection calls); nil when none can join.
TGraphObject* MakeGroupObjectFromSelection(TVectPicture* Picture);

// Registers the group class and makes it the maker of groups from the selection.
void RegisterGroupObjects();
