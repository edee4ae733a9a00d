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
class TSpeedButton;
class TVectPicture;
class TWinControl;

struct TPictureFrame {
    TPanel* P_Draw = nullptr;
    TPullDownSBtn* Btn_Zoom = nullptr;
    TDrawWnd* DrawWnd = nullptr;
    TDrawWndConfig* DrawWndConfig = nullptr;
    TVectPicture* VectPicture = nullptr;  // owned
    TQVRuler *H_Ruler = nullptr, *V_Ruler = nullptr;
    TDrawWndScrollBar *ScrollBarH = nullptr, *ScrollBarV = nullptr;
    TWinControl* PrevDrawTarget = nullptr;  // the actions' drawing window before this one

    // Makes the window, its configuration, rulers and bars (owned by Owner) and the drawing. The window
    // is the actions' drawing window while the dialog lives (the one behind it is disabled meanwhile).
    void Build(TComponent* Owner, TPanel* Panel, TPullDownSBtn* Zoom);
    // Binds the seven view buttons (zoom in, out, extents, window, dynamic, pan, repaint) to the
    // application's view actions, which then act on this window; each shows its action's glyph of the
    // shared image list and no caption.
    void BindViewButtons(TSpeedButton* ZoomIn, TSpeedButton* ZoomOut, TSpeedButton* ZoomExt, TSpeedButton* ZoomWindow,
                         TSpeedButton* ZoomDynamic, TSpeedButton* Pan, TSpeedButton* Repaint);
    // The controls around the zoom button, to the panel's size.
    void Layout();
    // Escape in the dialog: its drawing window has the keyboard and takes every key, so the dialog hears
    // it first (key preview). A tool of the window's own (zoom window, dynamic zoom, pan, marking) ends
    // there as in any drawing window; with the select tool Escape presses Cancel.
    bool EscapeCancels() const;
    // Lets go of the window and frees the drawing; the drawing window before it is the actions' again.
    void Free();
};
