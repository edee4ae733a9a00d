#pragma once
// The document types and levels of document entries: captions and images that typed entries take.
#include "components/LookUps.h"
#include "platform/graphics/ImgList.h"

#include "platform/core/DataModule.h"

class TDM_DocItem : public TDataModule {
    DECLARE_CLASS(TDM_DocItem, TDataModule)
public:
    explicit TDM_DocItem(TComponent* AOwner) : TDataModule(AOwner) {}
    ~TDM_DocItem() override;
    TLookUp* LUp_Level = nullptr;
    TLookUp* LUp_Types = nullptr;
    // The document-type images: 0 closed folder, 1 open folder, 2 document, 3 web page, 4 price list.
    TImageList* Glyphs = nullptr;

    // The caption and image of a document type code ("" and -1 without such a row).
    String TypeCaption(Integer Code);
    Integer TypeImageIndex(Integer Code);

protected:
    void DoCreate() override;
};

TDM_DocItem* DM_DocItem();
