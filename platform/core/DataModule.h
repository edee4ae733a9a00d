#pragma once
// TDataModule: a non-visual container of components described by a form resource.
//
// A descendant TDM_Foo has its resource in a .dfm beside its source (`object DM_Foo: TDM_Foo ...`) and is
// created with Create<TDM_Foo>(Owner) (or through its metaclass): AfterConstruction adds it to the
// process's list of data modules, reads the resources of its class and its ancestors, resolves
// references and calls Loaded, then fires OnCreate. A descendant without a resource raises EResNotFound.
#include "Component.h"
#include "Event.h"

class TDataModule : public TComponent {
    DECLARE_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
    // CreateNew: a module that does not read a form resource.
    struct TCreateNew {};
    TDataModule(TComponent* AOwner, TCreateNew) : TComponent(AOwner), FCreateNew(true) {}

    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The components without a parent component, in creation order: what the resource lists at top level.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    // Kept for resources that carry it; OnCreate always comes after the resource is read.
    bool OldCreateOrder = false;

    // Where the module was placed in the designer; kept so that its resource is written back unchanged.
    Integer DesignLeft = 0, DesignTop = 0, DesignWidth = 0, DesignHeight = 0;

protected:
    void DefineProperties(TFiler* Filer) override;
    virtual void DoCreate();
    virtual void DoDestroy();

private:
    bool FCreateNew = false;
    bool FCreated = false;
};
