#pragma once
// The drawing frame of the picture dialogs (scaling and properties): a drawing of its own with one
// window, rulers and scroll bars inside the panel P_Draw, laid out around the zoom button.
class TComponent;
class TDrawWnd;
class TDrawWndConfig;
class TDrawWndScrollBar;
class TPanel;
class TPullDownSBtn;
class TQVRuler;
class TVectPicture;

struct TPictureFrame {
    TPanel* P_Draw = nullptr;
    TPullDownSBtn* Btn_Zoom = nullptr;
    TDrawWnd* DrawWnd = nullptr;
    TDrawWndConfig* DrawWndConfig = nullptr;
    TVectPicture* VectPicture = nullptr;  // owned
    TQVRuler *H_Ruler = nullptr, *V_Ruler = nullptr;
    TDrawWndScrollBar *ScrollBarH = nullptr, *ScrollBarV = nullptr;

    // Makes the window, its configuration, rulers and bars (owned by Owner) and the drawing.
    void Build(TComponent* Owner, TPanel* Panel, TPullDownSBtn* Zoom);
    // The controls around the zoom button, to the panel's size.
    void Layout();
    // Lets go of the window and frees the drawing.
    void Free();
};
