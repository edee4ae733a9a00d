#include "DMDocItem.h"

#include "catalog/DocItems.h"
#include "server/ServerPaths.h"

#include "platform/core/Reflection.h"

namespace {
TDM_DocItem* Instance = nullptr;
}

BEGIN_CLASS(TDM_DocItem, TDataModule)
    PUBLISHED_FIELD("LUp_Level", &TDM_DocItem::LUp_Level)
    PUBLISHED_FIELD("LUp_Types", &TDM_DocItem::LUp_Types)
END_CLASS

TDM_DocItem* DM_DocItem() { return Instance; }

TDM_DocItem::~TDM_DocItem() {
    if (Instance != this) return;
    Instance = nullptr;
    DocItemHooks() = TDocItemHooks();
}

void TDM_DocItem::DoCreate() {
    Instance = this;
    DocItemHooks().TypeCaption = [this](Integer Code) { return TypeCaption(Code); };
    DocItemHooks().TypeImageIndex = [this](Integer Code) { return TypeImageIndex(Code); };
    DocItemHooks().FamilyDocDir = [] { return FamilyDocDir; };
    TDataModule::DoCreate();
}

String TDM_DocItem::TypeCaption(Integer Code) {
    TCustomLookUpItem* Row = LUp_Types->FindItemById(Code);
    return Row ? Row->GetCaption() : String();
}

Integer TDM_DocItem::TypeImageIndex(Integer Code) {
    TCustomLookUpItem* Row = LUp_Types->FindItemById(Code);
    return Row ? Row->GetImageIndex() : -1;
}
