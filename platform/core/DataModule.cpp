/*
 * Runs a data module's life cycle: construction registers it, loads its form resource if it needs
 * one and fires OnCreate, while destruction fires OnDestroy and then unregisters it. FCreated
 * links the two ends. GetChildren and DefineProperties supply the top-level components and the
 * designer bounds for streaming.
 */
#include "DataModule.h"

#include "Filer.h"
#include "FormResources.h"
#include "Reflection.h"

BEGIN_CLASS(TDataModule, TComponent)
    PROPERTY("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::OldCreateOrder) DEFAULT(false)
    EVENT("OnCreate", &TDataModule::OnCreate)
    EVENT("OnDestroy", &TDataModule::OnDestroy)
END_CLASS

void TDataModule::AfterConstruction() {
    inherited::AfterConstruction();
    RegisterGlobalRoot(this);
    if (!FCreateNew && ClassType() != TDataModule::StaticClass() && !IsDesigning())
        if (!InitInheritedComponent(this, TDataModule::StaticClass()))
            throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ClassName()));
    // Set only once loading has succeeded, so a module whose resource failed to load gets no
    // OnDestroy.
    FCreated = true;
    DoCreate();
}

void TDataModule::BeforeDestruction() {
    if (FCreated) {
        FCreated = false;
        DoDestroy();
    }
    UnregisterGlobalRoot(this);
    inherited::BeforeDestruction();
}

void TDataModule::DoCreate() { OnCreate(this); }

void TDataModule::DoDestroy() { OnDestroy(this); }

void TDataModule::GetChildren(TGetChildProc Proc, TComponent*) {
    for (int I = 0; I < ComponentCount(); ++I)
        if (!Components(I)->HasParent()) Proc(Components(I));
}

void TDataModule::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    auto* Ancestor = dynamic_cast<TDataModule*>(Filer->Ancestor());
    auto Define = [&](const char* Name, Integer TDataModule::*Field) {
        // With an ancestor a difference decides: an ancestor Left of 40 and an own Left of 0
        // stores the 0, which is left out when there is no ancestor.
        const bool HasData = Ancestor ? Ancestor->*Field != this->*Field : this->*Field != 0;
        Filer->DefineProperty(
            QString::fromLatin1(Name), [this, Field](TReader* R) { this->*Field = R->ReadInteger(); },
            [this, Field](TWriter* W) { W->WriteInteger(this->*Field); }, HasData);
    };
    Define("Left", &TDataModule::DesignLeft);
    Define("Top", &TDataModule::DesignTop);
    Define("Height", &TDataModule::DesignHeight);
    Define("Width", &TDataModule::DesignWidth);
}
