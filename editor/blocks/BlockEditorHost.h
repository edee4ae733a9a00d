#pragma once
// What the block item editor takes from the drawing editor's module: the drawing-window frame and the
// object tables frame it embeds, the record that loads and saves drawing-window configurations, and the
// editor's handlers of a drawing (selection routing and the object factory). The editor module builds
// on the blocks, so it installs this when it is made and removes it when it goes. Without it (tools and
// tests that have no editor module) the form shows a plain drawing window with a small factory of its
// own and no tables.
//
// The toolbar needs no seam: its buttons name the actions of DM_Graph and DM_Actions in the form's
// resource, and the references are resolved when those modules exist.
#include "platform/core/Types.h"

class TComponent;
class TCustomQVDBRecord;
class TDrawWnd;
class TVectPicture;
class TWinControl;

class IBlockEditorHost {
public:
    virtual ~IBlockEditorHost() = default;
    // A drawing-window frame named Name, owned by Owner, placed client-aligned in Parent; Window is its
    // drawing window.
    virtual TWinControl* CreateDrawFrame(TComponent* Owner, TWinControl* Parent, const String& Name,
                                         TDrawWnd*& Window) = 0;
    // An object tables frame named Name, owned by Owner, placed client-aligned in Parent.
    virtual TWinControl* CreateTablesFrame(TComponent* Owner, TWinControl* Parent, const String& Name) = 0;
    // Makes the table of Kind (1 texts, 2 graphics, 3 reference points) current in a tables frame.
    virtual void SelectTableKind(TWinControl* TablesFrame, Integer Kind) = 0;
    // The record over a drawing-window configuration (LoadComponentFromRegistry / SaveComponentToRegistry).
    virtual TCustomQVDBRecord* DrawWndConfigRecord() = 0;
    // The editor's events of a drawing being edited: the selection routing (OnObjectSelChange only when
    // none is set), OnBeginMulSelect, OnEndMulSelect, the object factory and the layer editor (when none
    // is set).
    virtual void BindPicture(TVectPicture* Picture) = 0;
};

IBlockEditorHost* BlockEditorHost();
// Installs Host (nil: none).
void SetBlockEditorHost(IBlockEditorHost* Host);
