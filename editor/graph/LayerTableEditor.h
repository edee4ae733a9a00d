#pragma once
// TF_Layers, "Warstwy rysunku": a list of layers as a table over the editor module's layer record, with
// buttons to add, remove and move layers, pick one, or restore standard settings. The mode given at
// creation decides what is offered:
//   0 edit a drawing's layers and pick the active one, 1 pick a layer by name, 2 edit, 3 a block's
//   drawing, 4 a results drawing, 5 view only, 6 the layers of an imported DWG/DXF drawing.
//
// Ownership: the layer lists are the caller's; removing a layer frees it (a TLayer leaves its drawing
// first). While the dialog exists the module's LayerList is its Layers.
#include "components/BarForm.h"

class TBitBtn;
class TSpeedButton;
class TLabel;
class TPanel;
class TQVShape;
class TTab;
class TDBTabData;
class TObjectCollection;
class TCustomLayer;

class TF_Layers : public TBar_Form {
    DECLARE_CLASS(TF_Layers, TBar_Form)
public:
    explicit TF_Layers(TComponent* AOwner) : TF_Layers(AOwner, nullptr, nullptr, nullptr, 0) {}
    TF_Layers(TComponent* AOwner, TObjectCollection* ALayers, TObjectCollection* AStandardLayers,
              TCustomLayer* ACurrentLayer, Byte AMode);
    ~TF_Layers() override;

    TPanel* P_Buttons = nullptr;
    TTab* Tab1 = nullptr;
    TDBTabData* TD_Layers = nullptr;
    TBitBtn *Btn_Add = nullptr, *Btn_Remove = nullptr, *Btn_StandardLayers = nullptr, *Btn_LayerStyles = nullptr,
            *Btn_Select = nullptr, *Btn_Ok = nullptr, *Btn_Cancel = nullptr, *Btn_Close = nullptr, *Btn_Help = nullptr;
    TSpeedButton *SBtn_Up = nullptr, *SBtn_Down = nullptr;
    TQVShape *S_SampleRect = nullptr, *S_SampleLine = nullptr;
    TLabel* L_Sample = nullptr;

    TObjectCollection* Layers = nullptr;
    TObjectCollection* StandardLayers = nullptr;
    TCustomLayer* CurrentLayer = nullptr;
    // The drawing whose layers the list holds (nil: none): a layer added to an empty list joins it.
    class TVectPicture* Picture = nullptr;
    Byte Mode = 0;
    TObjectCollection* SavedLayerList = nullptr;

    // The layer of the table's current row (nil without one).
    TCustomLayer* RowLayer(Integer Row) const;

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void Btn_AddClick(TObject* Sender);
    void Btn_RemoveClick(TObject* Sender);
    void SBtn_UpClick(TObject* Sender);
    void SBtn_DownClick(TObject* Sender);
    void Btn_SelectClick(TObject* Sender);
    void Btn_StandardLayersClick(TObject* Sender);
    void TD_LayersGetCount(TObject* Sender, Integer& Count);
    void TD_LayersGetRecordLinkedObject(TObject* Sender, Integer Row, TObject*& Obj);
    void TD_LayersCellEnter(TObject* Sender, Integer Row, Integer Col);
    void TD_LayersInsRow(TObject* Sender, Integer Row, bool& IsOk);
    void TD_LayersDelRow(TObject* Sender, Integer Row, bool& IsOk);

private:
    void MoveCurrent(Integer Delta);
    // The modes that offer adding and removing layers (0 to 3).
    bool EditsRows() const { return Mode <= 3; }
};
