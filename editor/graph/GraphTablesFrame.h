#pragma once
// TF_GraphTables: the object-tables frame. One table view over a tab strip that switches between the
// editor module's texts, graphics and reference-point tables. While it lives it answers the module's
// OnTableKind (the table a selection change wants shown); it puts back the handler it found when it
// goes, wherever it stands in the chain of live frames.
#include "platform/forms/Forms.h"

#include <functional>

class TQVTabSet;
class TTab;
class TImageList;

class TF_GraphTables : public TForm {
    DECLARE_CLASS(TF_GraphTables, TForm)
public:
    explicit TF_GraphTables(TComponent* AOwner);
    ~TF_GraphTables() override;

    TQVTabSet* TabSet = nullptr;
    TTab* T_Data = nullptr;
    TImageList* Img_Tabs = nullptr;

    // Makes current the first tab whose object string is Kind in decimal; nothing when none is.
    void SelectTableKind(TObject* Sender, Integer Kind);
    // The table kind of the current tab (0 without one).
    Integer CurrentKind() const;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void TabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void TabSetMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    void ShowKind(Integer Kind);
    void Unchain();
    std::function<void(TObject*, Integer)> FSavedTableKind;
    bool FChained = false;
};
