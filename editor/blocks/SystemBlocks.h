#pragma once
// The system block catalogues: "Bloki Systemowe" (System.sbl: the markers of the picture scaling dialog,
// the blocks drawn for reference points, "NOBlOCK" for a block object whose block is missing, the
// blocks of the underfloor printout and the valve symbols) and the drawing-correction programmes
// (Programy_Korekcji_Rysunkow.pkr), read once from the catalogue folder at start-up, silently: a missing
// or damaged file leaves its catalogue empty. Also the services the blocks give other parts: the block
// a missing one shows, the reference points' blocks and the item pictures of the catalogue dialogs.
//
// The editor data module holds the two catalogues and the block dialog in its resource and hands them to
// an instance of its own (the adopting constructor); a stand-alone instance (tools, tests) makes and owns
// its own. The references to the system blocks point into Cat_SystemBlocks.
#include "editor/blocks/Block.h"

#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "objects/ObjStream.h"

class TF_CatPictureItem;

class TSystemBlocks : public TComponent {
    DECLARE_CLASS(TSystemBlocks, TComponent)
public:
    // Makes and owns its catalogues and dialog, with their settings and handlers.
    explicit TSystemBlocks(TComponent* AOwner);
    // Works on catalogues and a dialog that another component owns and has set up.
    TSystemBlocks(TComponent* AOwner, TCat* SystemBlocksCat, TCat* RipProgCat, TCatDlg* BlocksDlg);
    ~TSystemBlocks() override;

    TCat* Cat_SystemBlocks = nullptr;
    TCat* Cat_RipProg = nullptr;
    TCatDlg* CatBlocksDlg = nullptr;

    // The system blocks by symbol; nil when the catalogue has none.
    TBlock* HAlign = nullptr;
    TBlock* VAlign = nullptr;
    TBlock* ScaleBlock = nullptr;
    TBlock* ScaleEnd = nullptr;
    TBlock* InsertionPoint = nullptr;
    TBlock* ConnectionPoint = nullptr;
    TBlock* RelativeInsertionPoint = nullptr;
    TBlock* MirrorHPoint = nullptr;
    TBlock* MirrorVPoint = nullptr;
    TBlock* RotatePoint = nullptr;
    TBlock* NoBlock = nullptr;

    // Both catalogues from Folder (ending in a separator), each resolving its links.
    void Load(const String& Folder);
    // The eleven references looked up again by exact symbol.
    void FindSystemBlocks();
    // The block drawn for a reference point of Kind (95 to 100); nil when none.
    TBlock* ReferencePointBlock(Byte Kind) const;

    // The accepted versions: "SYSBLOCK1.50" (written), "SYSBLOCK1.10", "SYSBLOCK1.00"; "H2ORIPPR1.00".
    static TFileVerInfo* BlocksVerInfo();
    static TFileVerInfo* RipProgVerInfo();

    // The block item editor of the catalogue dialog (made for the first item, then following the
    // current item); nil when none is open.
    TF_CatPictureItem* BlockForm = nullptr;
    void Cat_SystemBlocksGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem, TComponent*& Form);
    void Cat_SystemBlocksItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

// The instance in force (nil before the blocks module made it or after it went).
TSystemBlocks* SystemBlocks();
void SetSystemBlocks(TSystemBlocks* Value);

// Installs the services of the blocks: NoBlock(), the reference points' blocks and the item pictures of
// the catalogue dialogs (block items show their drawing, other items their picture block's).
void InstallBlockServices();
void RemoveBlockServices();
