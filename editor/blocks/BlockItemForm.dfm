object F_CatPictureItem: TF_CatPictureItem
  Left = 200
  Top = 120
  BorderIcons = [biMaximize, biHelp]
  BorderStyle = bsNone
  Caption = 'Charakterystyka bloku'
  ClientHeight = 500
  ClientWidth = 760
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 760
    Height = 26
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object BarDockControl1: TBarDockControl
      Left = 0
      Top = 0
      Width = 760
      Height = 26
      Align = dalTop
      BarManager = BarManager1
    end
  end
  object oxSplit: ToxSplit
    Left = 0
    Top = 26
    Width = 760
    Height = 474
    Align = alClient
    BarWidth = 5
    Orientation = oxsVert
    Style = oxsInset
    Options = [oxsHideInvisible, oxsSaveAsPercent]
    PercentX = 40
    PercentY = 70
    TabOrder = 1
    object oxP_Properties: ToxScrollPane
      Color = clBtnFace
      OnResize = oxP_PropertiesResize
      object L_Symbol: TQVDBCaptionLabel
        Left = 4
        Top = 4
        Width = 70
        Height = 13
      end
      object ED_Symbol: TQVDBEdit
        Left = 4
        Top = 20
        Width = 242
        Height = 21
        TabOrder = 0
      end
      object L_Description: TQVDBCaptionLabel
        Left = 4
        Top = 46
        Width = 70
        Height = 13
      end
      object MB_Description: TQVDBMemo
        Left = 4
        Top = 62
        Width = 242
        Height = 36
        TabOrder = 1
      end
      object L_Typ: TQVDBCaptionLabel
        Left = 4
        Top = 102
        Width = 70
        Height = 13
      end
      object CB_BlockTyp: TQVDBLookUpComboBox
        Left = 4
        Top = 118
        Width = 242
        Height = 21
        TabOrder = 2
      end
      object L_DefaulLayerId: TQVDBCaptionLabel
        Left = 4
        Top = 142
        Width = 90
        Height = 13
      end
      object CB_DefaulLayerId: TQVDBLookUpComboBox
        Left = 4
        Top = 158
        Width = 242
        Height = 21
        Hint = '|Domyślna warstwa, na której jest umieszczany obiekt.'
        TabOrder = 3
      end
      object CB_Predefinied: TQVDBCheckBox
        Left = 4
        Top = 186
        Width = 120
        Height = 17
        Hint = '|Predefiniowany blok'
        ShowHint = True
        TabOrder = 4
      end
      object CB_System: TQVDBCheckBox
        Left = 128
        Top = 186
        Width = 120
        Height = 17
        Hint = '|Blok systemowy wykorzystywany przez podstawowe elementy programu. Daje możliwość rysowania elementów graficznych na wszystkich warstwach rysunku.'
        ShowHint = True
        TabOrder = 5
      end
      object CB_HasMirrorV: TQVDBCheckBox
        Left = 4
        Top = 206
        Width = 120
        Height = 17
        Hint = '|Blok ma lustrzane odbicie względem osi pionowej przechodzącej przez punkt wstawiania.'
        ShowHint = True
        TabOrder = 6
      end
      object CB_HasMirrorH: TQVDBCheckBox
        Left = 128
        Top = 206
        Width = 120
        Height = 17
        Hint = '|Blok ma lustrzane odbicie względem osi poziomej przechodzącej przez punkt wstawiania.'
        ShowHint = True
        TabOrder = 7
      end
      object CB_DrawByLayer: TQVDBCheckBox
        Left = 4
        Top = 226
        Width = 120
        Height = 17
        TabOrder = 8
      end
      object QVDBCheckBox1: TQVDBCheckBox
        Left = 128
        Top = 226
        Width = 120
        Height = 17
        TabOrder = 9
      end
      object QVDBCheckBox2: TQVDBCheckBox
        Left = 4
        Top = 246
        Width = 120
        Height = 17
        TabOrder = 10
      end
      object QVDBCheckBox3: TQVDBCheckBox
        Left = 128
        Top = 246
        Width = 120
        Height = 17
        TabOrder = 11
      end
      object CB_SmoothRotation: TQVDBCheckBox
        Left = 4
        Top = 266
        Width = 120
        Height = 17
        TabOrder = 12
      end
      object CB_PrecDistCalc: TQVDBCheckBox
        Left = 128
        Top = 266
        Width = 120
        Height = 17
        TabOrder = 13
      end
      object PF_AutoScale: TCheckBox
        Left = 4
        Top = 286
        Width = 120
        Height = 17
        Caption = 'Skaluj automatycznie'
        Checked = True
        State = cbChecked
        TabOrder = 14
        OnClick = PF_AutoScaleClick
      end
      object Sbtn_ScaleBlock: TButton
        Left = 4
        Top = 290
        Width = 118
        Height = 25
        Caption = 'Skaluj blok'
        TabOrder = 15
        OnClick = Sbtn_ScaleBlockClick
      end
      object Btn_Rename: TButton
        Left = 128
        Top = 290
        Width = 118
        Height = 25
        Caption = 'Zmień symbol'
        TabOrder = 16
        OnClick = Btn_RenameClick
      end
      object L_AvaiableBlocks: TLabel
        Left = 4
        Top = 322
        Width = 80
        Height = 13
        Caption = 'Dostępne bloki'
      end
      object CB_SelAvaiableBlocksTyp: TTypesComboBox
        Left = 3
        Top = 338
        Width = 244
        Height = 21
        Hint = '|Wybierz z listy typ urządzeń.'
        TabOrder = 17
      end
      object LB_Blocks: TCatListBox
        Left = 3
        Top = 362
        Width = 244
        Height = 100
        DragMode = dmAutomatic
        TabOrder = 18
      end
    end
    object oxP_DrawRight: ToxScrollPane
      Color = clBtnFace
    end
    object oxP_Tab: ToxScrollPane
      Color = clBtnFace
    end
  end
  object BarManager1: TBarManager
    Font.Charset = EASTEUROPE_CHARSET
    Font.Height = -11
    Font.Name = 'Tahoma'
    Images = DM_Actions.ImageList
    Bars = <
      item
        AllowClose = False
        AllowCustomizing = False
        AllowQuickCustomizing = False
        BorderStyle = bbsNone
        Caption = 'Toolbar'
        DockControl = BarDockControl1
        DockedDockControl = BarDockControl1
        DockedLeft = 0
        DockedTop = 0
        FloatLeft = 0
        FloatTop = 0
        FloatClientWidth = 0
        FloatClientHeight = 0
        ItemLinks = <
          item
            Item = M_EditExUndo
            Visible = True
          end
          item
            Item = M_EditExRedo
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_EditExCut
            Visible = True
          end
          item
            Item = M_EditExCopy
            Visible = True
          end
          item
            Item = M_EditExPaste
            Visible = True
          end
          item
            Item = M_EditExDelete
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_DrawSelect
            Visible = True
          end
          item
            Item = M_DrawPoint
            Visible = True
          end
          item
            Item = M_DrawLine
            Visible = True
          end
          item
            Item = M_DrawTriangle
            Visible = True
          end
          item
            Item = M_DrawRect
            Visible = True
          end
          item
            Item = M_DrawPolyLine
            Visible = True
          end
          item
            Item = M_DrawPolyBezier
            Visible = True
          end
          item
            Item = M_DrawArc
            Visible = True
          end
          item
            Item = M_DrawArc2
            Visible = True
          end
          item
            Item = M_DrawEllipse
            Visible = True
          end
          item
            Item = M_DrawText
            Visible = True
          end
          item
            Item = M_DrawTextlabel
            Visible = True
          end
          item
            Item = M_DrawInsertBlock
            Visible = True
          end
          item
            Item = M_DrawInsertPicture
            Visible = True
          end
          item
            BeginGroup = True
            Item = SB_InsertionPoint
            Visible = True
          end
          item
            Item = SB_ConnectionPoint
            Visible = True
          end
          item
            Item = SB_RelativePoint
            Visible = True
          end
          item
            Item = SB_MirrorVPoint
            Visible = True
          end
          item
            Item = SB_MirrorHPoint
            Visible = True
          end
          item
            Item = SB_RotatePoint
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_DrawGroup
            Visible = True
          end
          item
            Item = M_DrawUnGroup
            Visible = True
          end
          item
            BeginGroup = True
            Item = CB_Layers
            Visible = True
          end
          item
            Item = M_ViewEditLayers
            Visible = True
          end
          item
            Item = M_DrawChangeLayer
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_DrawCutObject
            Visible = True
          end
          item
            Item = M_DrawGlueObject
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_DrawMirrorL
            Visible = True
          end
          item
            Item = M_DrawMirrorR
            Visible = True
          end
          item
            Item = M_DrawMirrorT
            Visible = True
          end
          item
            Item = M_DrawMirrorB
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_FileSaveEMF
            Visible = True
          end
          item
            Item = M_FileSaveDXF
            Visible = True
          end
          item
            Item = M_FileCopyEMFToClipboard
            Visible = True
          end>
        MultiLine = True
        Name = 'Toolbar'
        OneOnRow = True
        Row = 0
        UseOwnFont = False
        Visible = True
        WholeRow = True
      end>
    Categories.Strings = (
      'Default')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    StretchGlyphs = False
    UseSystemFont = False
    object M_EditExUndo: TBarButton
      Action = DM_Actions.act_EditExUndo
      Category = 0
      Visible = ivAlways
    end
    object M_EditExRedo: TBarButton
      Action = DM_Actions.act_EditExRedo
      Category = 0
      Visible = ivAlways
    end
    object M_EditExCut: TBarButton
      Action = DM_Actions.act_EditExCut
      Category = 0
      Visible = ivAlways
    end
    object M_EditExCopy: TBarButton
      Action = DM_Actions.act_EditExCopy
      Category = 0
      Visible = ivAlways
    end
    object M_EditExPaste: TBarButton
      Action = DM_Actions.act_EditExPaste
      Category = 0
      Visible = ivAlways
    end
    object M_EditExDelete: TBarButton
      Action = DM_Actions.act_EditExDelete
      Category = 0
      Visible = ivAlways
    end
    object M_DrawSelect: TBarButton
      Action = DM_Graph.act_DrawSelect
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
    end
    object M_DrawPoint: TPullDownBarButton
      Action = DM_Graph.act_DrawPoint
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawLine: TPullDownBarButton
      Action = DM_Graph.act_DrawLine
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawTriangle: TPullDownBarButton
      Action = DM_Graph.act_DrawTriangle
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawRect: TPullDownBarButton
      Action = DM_Graph.act_DrawRect
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawPolyLine: TPullDownBarButton
      Action = DM_Graph.act_DrawPolyLine
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawPolyBezier: TPullDownBarButton
      Action = DM_Graph.act_DrawPolyBezier
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawArc: TPullDownBarButton
      Action = DM_Graph.act_DrawArc
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawArc2: TPullDownBarButton
      Action = DM_Graph.act_DrawArc2
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawEllipse: TPullDownBarButton
      Action = DM_Graph.act_DrawEllipse
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawText: TPullDownBarButton
      Action = DM_Graph.act_DrawText
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawTextlabel: TBarButton
      Action = DM_Graph.act_DrawTextlabel
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
    end
    object M_DrawInsertBlock: TPullDownBarButton
      Action = DM_Graph.act_DrawInsertBlock
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnPullDown = ActionPullDown
    end
    object M_DrawInsertPicture: TPullDownBarButton
      Category = 0
      Caption = 'Wstaw Rysunek'
      Hint = 'Wstaw Rysunek|Wstawianie rysunku ze schowka z pliku lub skanowanie.'
      ImageIndex = 207
      Visible = ivAlways
      OnClick = M_DrawInsertPictureClick
      OnPullDown = M_DrawInsertPicturePullDown
    end
    object SB_InsertionPoint: TBarButton
      Category = 0
      Caption = 'Punkt wstawiania'
      Hint = 'Punkt wstawiania|Punkt wstawiania bloku.'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnClick = ReferencePointToolClick
    end
    object SB_ConnectionPoint: TBarButton
      Category = 0
      Caption = 'New Item'
      Hint = 'New Item'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnClick = ReferencePointToolClick
    end
    object SB_RelativePoint: TBarButton
      Category = 0
      Caption = 'New Item'
      Hint = 'New Item'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnClick = ReferencePointToolClick
    end
    object SB_MirrorVPoint: TBarButton
      Category = 0
      Caption = 'New Item'
      Hint = 'New Item'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnClick = ReferencePointToolClick
    end
    object SB_MirrorHPoint: TBarButton
      Category = 0
      Caption = 'Punkt selektora odbicia w pionie'
      Hint = 'Punkt selektora odbicia w pionie (względem osi X)'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnClick = ReferencePointToolClick
    end
    object SB_RotatePoint: TBarButton
      Category = 0
      Caption = 'New Item'
      Hint = 'New Item'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      OnClick = ReferencePointToolClick
    end
    object M_DrawGroup: TBarButton
      Action = DM_Actions.act_DrawGroup
      Category = 0
      Visible = ivAlways
    end
    object M_DrawUnGroup: TBarButton
      Action = DM_Actions.act_DrawUnGroup
      Category = 0
      Visible = ivAlways
    end
    object CB_Layers: TBarCombo
      Category = 0
      Hint = 'Wybieranie bieżącej warstwy rysunku oraz edycja warstw.'
      Visible = ivAlways
      Width = 121
      ShowEditor = False
      OnChange = CB_LayersChange
      OnDropDown = CB_LayersDropDown
      OnDrawItem = CB_LayersDrawItem
      DropDownCount = 16
      ItemHeight = 18
    end
    object M_ViewEditLayers: TBarButton
      Action = DM_Actions.act_ViewEditLayers
      Category = 0
      Visible = ivAlways
    end
    object M_DrawChangeLayer: TBarButton
      Action = DM_Actions.act_DrawChangeLayer
      Category = 0
      Visible = ivAlways
    end
    object M_DrawCutObject: TBarButton
      Action = DM_Graph.act_DrawCutObject
      Category = 0
      Visible = ivAlways
    end
    object M_DrawGlueObject: TBarButton
      Action = DM_Graph.act_DrawGlueObject
      Category = 0
      Visible = ivAlways
    end
    object M_DrawMirrorL: TBarButton
      Action = DM_Actions.act_DrawMirrorL
      Category = 0
      Visible = ivAlways
    end
    object M_DrawMirrorR: TBarButton
      Action = DM_Actions.act_DrawMirrorR
      Category = 0
      Visible = ivAlways
    end
    object M_DrawMirrorT: TBarButton
      Action = DM_Actions.act_DrawMirrorT
      Category = 0
      Visible = ivAlways
    end
    object M_DrawMirrorB: TBarButton
      Action = DM_Actions.act_DrawMirrorB
      Category = 0
      Visible = ivAlways
    end
    object M_FileSaveEMF: TBarButton
      Action = DM_Graph.act_FileSaveEMF
      Category = 0
      Visible = ivAlways
    end
    object M_FileSaveDXF: TBarButton
      Action = DM_Graph.act_FileSaveDXF
      Category = 0
      Visible = ivAlways
    end
    object M_FileCopyEMFToClipboard: TBarButton
      Action = DM_Graph.act_FileCopyEMFToClipboard
      Category = 0
      Visible = ivAlways
    end
    object M_DrawFilePicture: TBarButton
      Action = DM_Graph.act_DrawFilePicture
      Category = 0
      Visible = ivAlways
    end
    object M_DrawCipboardWMFPicture: TBarButton
      Action = DM_Graph.act_DrawCipboardWMFPicture
      Category = 0
      Visible = ivAlways
    end
    object M_DrawCipboardEMFPicture: TBarButton
      Action = DM_Graph.act_DrawCipboardEMFPicture
      Category = 0
      Visible = ivAlways
    end
    object M_DrawCipboardTIFPicture: TBarButton
      Action = DM_Graph.act_DrawCipboardTIFPicture
      Category = 0
      Visible = ivAlways
    end
  end
  object PM_InsertPicture: TBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = M_DrawFilePicture
        Visible = True
      end
      item
        Item = M_DrawCipboardWMFPicture
        Visible = True
      end
      item
        Item = M_DrawCipboardEMFPicture
        Visible = True
      end
      item
        Item = M_DrawCipboardTIFPicture
        Visible = True
      end>
    UseOwnFont = False
  end
  object R_Block: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = '|Symbol bloku. Pole może pozostać puste.'
      Required = False
      MaxLength = 32
      CharCase = ecUpperCase
      DisplayLength = 32
      TabDisplayLength = 32
      BtnStyle = btnsArrowDown
      LookUpReturnStr = rsIdStr
      ValueProperty = 'Symbol'
      OnChange = PF_SymbolChange
    end
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      Hint = 'Typ bloku'
      ValueProperty = 'Typ'
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Hint = '|Opis bloku. Pole może pozostać puste.'
      Required = False
      ValueProperty = 'Description'
    end
    object PF_Predefinied: TPropertyBooleanField
      Caption = 'Predefiniowany'
      ValueProperty = 'Predefinied'
    end
    object PF_DrawByLayer: TPropertyBooleanField
      Caption = 'Maluj jak warstwa'
      ValueProperty = 'DrawByLayer'
    end
    object PF_System: TPropertyBooleanField
      Caption = 'Systemowy'
      ValueProperty = 'System'
    end
    object PF_PrecDistCalc: TPropertyBooleanField
      Caption = 'Precyzyjna odległość'
      ValueProperty = 'PrecDistCalc'
    end
    object PF_HasMirrorV: TPropertyBooleanField
      Caption = 'Ma lutrz. odbicie V'
      ValueProperty = 'HasMirrorV'
    end
    object PF_HasMirrorH: TPropertyBooleanField
      Caption = 'Ma lutrz. odbicie H'
      ValueProperty = 'HasMirrorH'
    end
    object PF_SmoothRotation: TPropertyBooleanField
      Caption = 'Płynne obracanie'
      ValueProperty = 'SmoothRotation'
    end
    object PF_DefaulLayerId: TPropertyLookUpField
      Caption = 'Domyślna warstwa'
      ValueProperty = 'DefaulLayerId'
    end
    object PF_DrawGrayed: TPropertyBooleanField
      Caption = 'Maluj na szaro niepodł.'
      ValueProperty = 'DrawGrayed'
    end
    object PF_ForDiagram: TPropertyBooleanField
      Caption = 'Na rozwinięciu'
      ValueProperty = 'ForDiagram'
    end
    object PF_ForPlan: TPropertyBooleanField
      Caption = 'Na rzucie'
      ValueProperty = 'ForPlan'
    end
  end
end
