object F_CatPictureItem: TF_CatPictureItem
  Left = 200
  Top = 120
  BorderIcons = [biMaximize, biHelp]
  BorderStyle = bsNone
  Caption = 'Charakterystyka bloku'
  ClientHeight = 460
  ClientWidth = 720
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 720
    Height = 26
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object SB_InsertionPoint: TSpeedButton
      Left = 2
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Punkt wstawiania|Punkt wstawiania bloku.'
      GroupIndex = 1
      Caption = 'W'
      ParentShowHint = False
      ShowHint = True
      OnClick = ReferencePointToolClick
    end
    object SB_ConnectionPoint: TSpeedButton
      Left = 26
      Top = 2
      Width = 23
      Height = 22
      Hint = 'New Item'
      GroupIndex = 1
      Caption = 'P'
      ParentShowHint = False
      ShowHint = True
      OnClick = ReferencePointToolClick
    end
    object SB_RelativePoint: TSpeedButton
      Left = 50
      Top = 2
      Width = 23
      Height = 22
      Hint = 'New Item'
      GroupIndex = 1
      Caption = 'R'
      ParentShowHint = False
      ShowHint = True
      OnClick = ReferencePointToolClick
    end
    object SB_MirrorVPoint: TSpeedButton
      Left = 74
      Top = 2
      Width = 23
      Height = 22
      Hint = 'New Item'
      GroupIndex = 1
      Caption = 'V'
      ParentShowHint = False
      ShowHint = True
      OnClick = ReferencePointToolClick
    end
    object SB_MirrorHPoint: TSpeedButton
      Left = 98
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Punkt selektora odbicia w pionie (względem osi X)'
      GroupIndex = 1
      Caption = 'H'
      ParentShowHint = False
      ShowHint = True
      OnClick = ReferencePointToolClick
    end
    object SB_RotatePoint: TSpeedButton
      Left = 122
      Top = 2
      Width = 23
      Height = 22
      Hint = 'New Item'
      GroupIndex = 1
      Caption = 'O'
      ParentShowHint = False
      ShowHint = True
      OnClick = ReferencePointToolClick
    end
    object SB_DrawSelect: TSpeedButton
      Tag = 112
      Left = 154
      Top = 2
      Width = 23
      Height = 22
      GroupIndex = 1
      Caption = 'S'
      OnClick = DrawToolClick
    end
    object SB_DrawLine: TSpeedButton
      Tag = 5
      Left = 178
      Top = 2
      Width = 23
      Height = 22
      GroupIndex = 1
      Caption = 'L'
      OnClick = DrawToolClick
    end
    object SB_DrawRect: TSpeedButton
      Tag = 15
      Left = 202
      Top = 2
      Width = 23
      Height = 22
      GroupIndex = 1
      Caption = 'P'
      OnClick = DrawToolClick
    end
    object SB_DrawPolyLine: TSpeedButton
      Tag = 20
      Left = 226
      Top = 2
      Width = 23
      Height = 22
      GroupIndex = 1
      Caption = 'W'
      OnClick = DrawToolClick
    end
  end
  object oxP_Properties: TPanel
    Left = 0
    Top = 26
    Width = 250
    Height = 434
    Align = alLeft
    BevelOuter = bvNone
    TabOrder = 1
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
    object CB_Predefinied: TQVDBCheckBox
      Left = 4
      Top = 104
      Width = 120
      Height = 17
      Hint = '|Predefiniowany blok'
      ShowHint = True
    end
    object CB_System: TQVDBCheckBox
      Left = 128
      Top = 104
      Width = 120
      Height = 17
      Hint = '|Blok systemowy wykorzystywany przez podstawowe elementy programu. Daje możliwość rysowania elementów graficznych na wszystkich warstwach rysunku.'
      ShowHint = True
    end
    object CB_HasMirrorV: TQVDBCheckBox
      Left = 4
      Top = 124
      Width = 120
      Height = 17
      Hint = '|Blok ma lustrzane odbicie względem osi pionowej przechodzącej przez punkt wstawiania.'
      ShowHint = True
    end
    object CB_HasMirrorH: TQVDBCheckBox
      Left = 128
      Top = 124
      Width = 120
      Height = 17
      Hint = '|Blok ma lustrzane odbicie względem osi poziomej przechodzącej przez punkt wstawiania.'
      ShowHint = True
    end
    object CB_DrawByLayer: TQVDBCheckBox
      Left = 4
      Top = 144
      Width = 120
      Height = 17
    end
    object QVDBCheckBox1: TQVDBCheckBox
      Left = 128
      Top = 144
      Width = 120
      Height = 17
    end
    object QVDBCheckBox2: TQVDBCheckBox
      Left = 4
      Top = 164
      Width = 120
      Height = 17
    end
    object QVDBCheckBox3: TQVDBCheckBox
      Left = 128
      Top = 164
      Width = 120
      Height = 17
    end
    object CB_SmoothRotation: TQVDBCheckBox
      Left = 4
      Top = 184
      Width = 120
      Height = 17
    end
    object CB_PrecDistCalc: TQVDBCheckBox
      Left = 128
      Top = 184
      Width = 120
      Height = 17
    end
    object Sbtn_ScaleBlock: TButton
      Left = 4
      Top = 208
      Width = 118
      Height = 25
      Caption = 'Skaluj blok'
      TabOrder = 12
      OnClick = Sbtn_ScaleBlockClick
    end
    object Btn_Rename: TButton
      Left = 128
      Top = 208
      Width = 118
      Height = 25
      Caption = 'Zmień symbol'
      TabOrder = 13
      OnClick = Btn_RenameClick
    end
    object L_AvaiableBlocks: TLabel
      Left = 4
      Top = 240
      Width = 80
      Height = 13
      Caption = 'Dostępne bloki'
    end
    object LB_Blocks: TCatListBox
      Left = 3
      Top = 256
      Width = 244
      Height = 174
      TabOrder = 14
    end
  end
  object oxP_DrawRight: TPanel
    Left = 250
    Top = 26
    Width = 470
    Height = 434
    Align = alClient
    BevelOuter = bvLowered
    TabOrder = 2
  end
  object R_Block: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = '|Symbol bloku. Pole może pozostać puste.'
      Required = False
      MaxLength = 32
      CharCase = ecUpperCase
      TabDisplayLength = 32
      ValueProperty = 'Symbol'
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
