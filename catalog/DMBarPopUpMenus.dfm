object DM_BarPopUpMenus: TDM_BarPopUpMenus
  OldCreateOrder = False
  Left = 240
  Top = 160
  Height = 300
  Width = 400
  object PMC_Edit: TPopupMenu
    Images = DM_Actions.ImageList
    OnChange = PMC_EditChange
    OnPopup = PMC_Popup
    object MEdit_Help: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object MEdit_Undo: TMenuItem
      Action = DM_Actions.act_EditExUndo
    end
    object MEdit_UndoSep: TMenuItem
      Caption = '-'
    end
    object MEdit_Cut: TMenuItem
      Action = DM_Actions.act_EditExCut
    end
    object MEdit_Copy: TMenuItem
      Action = DM_Actions.act_EditExCopy
    end
    object MEdit_Paste: TMenuItem
      Action = DM_Actions.act_EditExPaste
    end
    object MEdit_Delete: TMenuItem
      Action = DM_Actions.act_EditExDelete
    end
    object MEdit_VarSep: TMenuItem
      Caption = '-'
    end
    object MEdit_Var: TMenuItem
      Action = DM_Actions.act_EditExVar
    end
    object MEdit_Cut1: TMenuItem
      Visible = False
    end
    object MEdit_Copy1: TMenuItem
      Visible = False
    end
    object MEdit_Paste1: TMenuItem
      Visible = False
    end
  end
  object PMC_Tab: TPopupMenu
    Images = DM_Actions.ImageList
    OnChange = PMC_TabChange
    OnPopup = PMC_Popup
    object MTab_Help: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object N2: TMenuItem
      Caption = '-'
    end
    object MTab_Undo: TMenuItem
      Action = DM_Actions.act_EditExUndo
    end
    object MTab_UndoSep: TMenuItem
      Caption = '-'
    end
    object MTab_Cut: TMenuItem
      Action = DM_Actions.act_EditExCut
    end
    object MTab_Copy: TMenuItem
      Action = DM_Actions.act_EditExCopy
    end
    object MTab_Paste: TMenuItem
      Action = DM_Actions.act_EditExPaste
    end
    object MTab_Delete: TMenuItem
      Action = DM_Actions.act_EditExDelete
    end
    object MTab_RowsSep: TMenuItem
      Caption = '-'
    end
    object MTab_InsRow: TMenuItem
      Action = DM_Actions.act_EditExInsRow
    end
    object MTab_DelRow: TMenuItem
      Action = DM_Actions.act_EditExDelRow
    end
    object N3: TMenuItem
      Caption = '-'
    end
    object MTab_Search: TMenuItem
      Action = DM_Actions.act_EditExSearch
    end
    object MTab_Replace: TMenuItem
      Action = DM_Actions.act_EditExReplace
    end
    object MTab_SearchNext: TMenuItem
      Action = DM_Actions.act_EditExSearchNext
    end
    object MTab_FormatSep: TMenuItem
      Caption = '-'
    end
    object MTab_Format: TMenuItem
      Action = DM_Actions.act_ViewEditFormat
    end
    object MTab_Sort: TMenuItem
      Action = DM_Actions.act_ViewSort
    end
    object MTab_Cut1: TMenuItem
      Caption = 'Wy&tnij'
      ShortCut = 8238
      Visible = False
      OnClick = MCutClick
    end
    object MTab_Copy1: TMenuItem
      Caption = '&Kopiuj'
      ShortCut = 16429
      Visible = False
      OnClick = MCopyClick
    end
    object MTab_Paste1: TMenuItem
      Caption = '&Wklej'
      ShortCut = 8237
      Visible = False
      OnClick = MPasteClick
    end
    object MTab_Replace1: TMenuItem
      Caption = 'Zas&tąp ...'
      ShortCut = 16456
      Visible = False
      OnClick = MReplaceClick
    end
  end
  object PMC_PrnPrev: TPopupMenu
    Images = DM_Actions.ImageList
    OnChange = PMC_PrnPrevChange
    OnPopup = PMC_Popup
    object M_PrintPrevHelp: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object N4: TMenuItem
      Caption = '-'
    end
    object M_PrintPrevPageUp: TMenuItem
      Action = DM_Actions.act_PrintPrevPageUp
    end
    object M_PrintPrevPageDown: TMenuItem
      Action = DM_Actions.act_PrintPrevPageDown
    end
    object M_PrintPrevFirstPage: TMenuItem
      Action = DM_Actions.act_PrintPrevFirstPage
    end
    object M_PrintPrevLastPage: TMenuItem
      Action = DM_Actions.act_PrintPrevLastPage
    end
    object M_PrintPrevGoToPage: TMenuItem
      Action = DM_Actions.act_PrintPrevGoToPage
    end
    object M_PrintPrevSep: TMenuItem
      Caption = '-'
    end
    object M_PrintPrevPrint: TMenuItem
      Action = DM_Actions.act_PrintPrevPrint
    end
    object M_PrintPrevFormat: TMenuItem
      Action = DM_Actions.act_PrintPrevFormat
    end
  end
  object PMC_ErrList: TPopupMenu
    Images = DM_Actions.ImageList
    OnPopup = PMC_Popup
    object MErrList_Help: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object MErrList_ShowError: TMenuItem
      Caption = 'Wskaż błąd'
      Hint = 'Otwiera rozwinięcie z danymi i pokazuje miejsce występowania błędu aktualnie wskazanego w liście.'
      ShortCut = 13
      OnClick = MErrList_ShowErrorClick
    end
  end
  object PMC_EditKat: TPopupMenu
    Images = DM_Actions.ImageList
    OnPopup = PMC_Popup
    object MEditKat_Help: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object N5: TMenuItem
      Caption = '-'
    end
    object MEditKat_Insert: TMenuItem
      Action = DM_Actions.act_EditKatLBInsert
    end
    object MEditKat_Delete: TMenuItem
      Action = DM_Actions.act_EditKatLBDelete
    end
    object N6: TMenuItem
      Caption = '-'
    end
    object MEditKat_SelectAll: TMenuItem
      Action = DM_Actions.act_EditKatLBSelectAll
    end
    object N7: TMenuItem
      Caption = '-'
    end
    object MEditKat_Open: TMenuItem
      Action = DM_Actions.act_EditKatLBOpen
    end
    object MEditKat_Save: TMenuItem
      Action = DM_Actions.act_EditKatLBSave
    end
  end
  object PMC_Draw: TPopupMenu
    Images = DM_Actions.ImageList
    OnChange = PMC_DrawChange
    OnPopup = PMC_Popup
    object MDraw_Help: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object N8: TMenuItem
      Caption = '-'
    end
    object MDraw_Undo: TMenuItem
      Action = DM_Actions.act_EditExUndo
    end
    object MDraw_UndoSep: TMenuItem
      Caption = '-'
    end
    object MDraw_Cut: TMenuItem
      Action = DM_Actions.act_EditExCut
    end
    object MDraw_Copy: TMenuItem
      Action = DM_Actions.act_EditExCopy
    end
    object MDraw_Paste: TMenuItem
      Action = DM_Actions.act_EditExPaste
    end
    object MDraw_Delete: TMenuItem
      Action = DM_Actions.act_EditExDelete
    end
    object N9: TMenuItem
      Caption = '-'
    end
    object MDraw_ZoomIn: TMenuItem
      Action = DM_Actions.act_ViewZoomIn
    end
    object MDraw_ZoomOut: TMenuItem
      Action = DM_Actions.act_ViewZoomOut
    end
    object MDraw_ZoomExt: TMenuItem
      Action = DM_Actions.act_ViewZoomExt
    end
    object MDraw_ZoomAll: TMenuItem
      Action = DM_Actions.act_ViewZoomAll
    end
    object MDraw_ZoomWindow: TMenuItem
      Action = DM_Actions.act_ViewZoomWindow
    end
    object MDraw_ZoomDynamic: TMenuItem
      Action = DM_Actions.act_ViewZoomDynamic
    end
    object MDraw_ZoomPrev: TMenuItem
      Action = DM_Actions.act_ViewZoomPrev
    end
    object MDraw_Pan: TMenuItem
      Action = DM_Actions.act_ViewPan
    end
    object MDraw_Repaint: TMenuItem
      Action = DM_Actions.act_ViewRepaint
    end
    object MDraw_ZoomSep: TMenuItem
      Caption = '-'
    end
    object MDraw_Plot: TMenuItem
      Action = DM_Actions.act_FilePlot
    end
    object MDraw_PlotFormat: TMenuItem
      Action = DM_Actions.act_FilePlotFormat
    end
    object MDraw_PlotPrev: TMenuItem
      Action = DM_Actions.act_FilePlotPrev
    end
    object MDraw_PlotSep: TMenuItem
      Caption = '-'
    end
    object MDraw_Layers: TMenuItem
      Action = DM_Actions.act_ViewEditLayers
    end
    object MDraw_Labels: TMenuItem
      Action = DM_Actions.act_ViewEditLabels
    end
    object MDraw_Properties: TMenuItem
      Action = DM_Actions.act_ViewDrawProperties
    end
    object MDraw_Cut1: TMenuItem
      Caption = 'Wy&tnij'
      ShortCut = 8238
      Visible = False
      OnClick = MCutClick
    end
    object MDraw_Copy1: TMenuItem
      Caption = '&Kopiuj'
      ShortCut = 16429
      Visible = False
      OnClick = MCopyClick
    end
    object MDraw_Paste1: TMenuItem
      Caption = '&Wklej'
      ShortCut = 8237
      Visible = False
      OnClick = MPasteClick
    end
    object MDraw_Redo1: TMenuItem
      Caption = 'Ponów'
      ShortCut = 49160
      Visible = False
      OnClick = MRedoClick
    end
  end
  object PMC_PlotPrev: TPopupMenu
    Images = DM_Actions.ImageList
    OnChange = PMC_PlotPrevChange
    OnPopup = PMC_Popup
    object MPlotPrev_Help: TMenuItem
      Action = DM_Actions.act_HelpOnHelp
    end
    object N10: TMenuItem
      Caption = '-'
    end
    object MPlotPrev_ZoomIn: TMenuItem
      Action = DM_Actions.act_ViewZoomIn
    end
    object MPlotPrev_ZoomOut: TMenuItem
      Action = DM_Actions.act_ViewZoomOut
    end
    object MPlotPrev_ZoomAll: TMenuItem
      Action = DM_Actions.act_ViewZoomAll
    end
    object MPlotPrev_Repaint: TMenuItem
      Action = DM_Actions.act_ViewRepaint
    end
    object N11: TMenuItem
      Caption = '-'
    end
    object MPlotPrev_ShowPagination: TMenuItem
      Caption = 'Pokaż podział na strony'
      Checked = True
      Hint = 'Pokazywanie podziału na strony.'
      OnClick = MPlotPrev_ShowPaginationClick
    end
    object MPlotPrev_ShowPageNumbers: TMenuItem
      Caption = 'Pokaż numery stron'
      Checked = True
      Hint = 'Pokazywanie numerów stron.'
      OnClick = MPlotPrev_ShowPageNumbersClick
    end
    object MPlotPrev_PlotSep: TMenuItem
      Caption = '-'
    end
    object MPlotPrev_Plot: TMenuItem
      Action = DM_Actions.act_FilePlot
    end
    object MPlotPrev_PlotFormat: TMenuItem
      Action = DM_Actions.act_FilePlotFormat
    end
    object MPlotPrev_SepFormat: TMenuItem
      Caption = '-'
    end
    object MPlotPrev_Layers: TMenuItem
      Action = DM_Actions.act_ViewEditLayers
    end
    object MPlotPrev_Labels: TMenuItem
      Action = DM_Actions.act_ViewEditLabels
    end
    object MPlotPrev_ScrollLeft: TMenuItem
      Action = DM_Actions.act_ViewScrollLeft
    end
    object MPlotPrev_ScrollRight: TMenuItem
      Action = DM_Actions.act_ViewScrollRight
    end
    object MPlotPrev_ScrollUp: TMenuItem
      Action = DM_Actions.act_ViewScrollUp
    end
    object MPlotPrev_ScrollDown: TMenuItem
      Action = DM_Actions.act_ViewScrollDown
    end
  end
end
