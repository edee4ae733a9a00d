object F_PlotFormat: TF_PlotFormat
  Left = 300
  Top = 150
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Format plotowania'
  ClientHeight = 372
  ClientWidth = 420
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62240
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object L_Printer: TLabel
    Left = 8
    Top = 8
    Width = 100
    Height = 13
    Caption = '&Ploter'
    FocusControl = CB_Printer
  end
  object CB_Printer: TLookUpComboBox
    Left = 120
    Top = 4
    Width = 292
    Height = 21
    TabOrder = 0
  end
  object L_PaperSize: TLabel
    Left = 8
    Top = 34
    Width = 100
    Height = 13
    Caption = '&Rozmiar papieru'
    FocusControl = CB_PaperSize
  end
  object CB_PaperSize: TLookUpComboBox
    Left = 120
    Top = 30
    Width = 292
    Height = 21
    TabOrder = 1
  end
  object L_PaperSource: TLabel
    Left = 8
    Top = 60
    Width = 100
    Height = 13
    Caption = 'Pod&awanie papieru'
    FocusControl = CB_PaperSource
  end
  object CB_PaperSource: TLookUpComboBox
    Left = 120
    Top = 56
    Width = 292
    Height = 21
    TabOrder = 2
  end
  object GB_Margins: TGroupBox
    Left = 8
    Top = 84
    Width = 196
    Height = 130
    Caption = 'Marginesy'
    TabOrder = 3
    object L_MargT: TLabel
      Left = 8
      Top = 24
      Width = 100
      Height = 13
      Caption = '&Górny margines'
      FocusControl = ED_MargT
    end
    object ED_MargT: TNumEdit
      Left = 120
      Top = 20
      Width = 64
      Height = 21
      TabOrder = 0
      ValMin = 0
      ValMax = 100
      NumFP = 2
      Increment = 0.1
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
    object L_MargB: TLabel
      Left = 8
      Top = 50
      Width = 100
      Height = 13
      Caption = '&Dolny margines'
      FocusControl = ED_MargB
    end
    object ED_MargB: TNumEdit
      Left = 120
      Top = 46
      Width = 64
      Height = 21
      TabOrder = 1
      ValMin = 0
      ValMax = 100
      NumFP = 2
      Increment = 0.1
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
    object L_MargL: TLabel
      Left = 8
      Top = 76
      Width = 100
      Height = 13
      Caption = '&Lewy margines'
      FocusControl = ED_MargL
    end
    object ED_MargL: TNumEdit
      Left = 120
      Top = 72
      Width = 64
      Height = 21
      TabOrder = 2
      ValMin = 0
      ValMax = 100
      NumFP = 2
      Increment = 0.1
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
    object L_MargR: TLabel
      Left = 8
      Top = 102
      Width = 100
      Height = 13
      Caption = '&Prawy margines'
      FocusControl = ED_MargR
    end
    object ED_MargR: TNumEdit
      Left = 120
      Top = 98
      Width = 64
      Height = 21
      TabOrder = 3
      ValMin = 0
      ValMax = 100
      NumFP = 2
      Increment = 0.1
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
  end
  object GB_Orientation: TGroupBox
    Left = 212
    Top = 84
    Width = 200
    Height = 60
    Caption = 'Orientacja papieru'
    TabOrder = 4
    object Img_Portrait: TOrientationPicture
      Left = 10
      Top = 14
      Width = 16
      Height = 22
      BevelOuter = bvLowered
      Caption = ''
      Color = clWindow
      OnClick = Img_PortraitClick
    end
    object RB_Portrait: TRadioButton
      Left = 34
      Top = 17
      Width = 110
      Height = 17
      Caption = 'W pionie'
      TabOrder = 0
    end
    object Img_Landscape: TOrientationPicture
      Left = 7
      Top = 40
      Width = 22
      Height = 16
      BevelOuter = bvLowered
      Caption = ''
      Color = clWindow
      OnClick = Img_LandscapeClick
    end
    object RB_Landscape: TRadioButton
      Left = 34
      Top = 39
      Width = 110
      Height = 17
      Caption = 'W poziomie'
      TabOrder = 1
    end
  end
  object GB_Scale: TGroupBox
    Left = 212
    Top = 148
    Width = 200
    Height = 66
    Caption = 'Skala rysunku'
    TabOrder = 5
    object L_Scale: TLabel
      Left = 8
      Top = 24
      Width = 12
      Height = 13
      Caption = '1:'
      FocusControl = ED_PlotScale
    end
    object ED_PlotScale: TNumEdit
      Left = 24
      Top = 20
      Width = 64
      Height = 21
      TabOrder = 0
      ValMin = 10
      ValMax = 1000
      NumFP = 0
      Increment = 5
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
    object CB_StandardScale: TComboBox
      Left = 94
      Top = 20
      Width = 100
      Height = 21
      Style = csDropDownList
      TabOrder = 1
      Items.Strings = (
        '1:10'
        '1:20'
        '1:50'
        '1:100'
        '1:200'
        '1:500'
        '1:1000'
        'Skala użytkownika'
        'Wypełnij kartkę')
      OnChange = CB_StandardScaleChange
    end
  end
  object GB_Plot: TGroupBox
    Left = 8
    Top = 220
    Width = 404
    Height = 100
    Caption = 'Plotuj'
    TabOrder = 6
    object RB_PlotAll: TRadioButton
      Left = 12
      Top = 20
      Width = 200
      Height = 17
      Caption = 'Cały rysunek'
      TabOrder = 0
    end
    object RB_PlotWindow: TRadioButton
      Left = 12
      Top = 42
      Width = 200
      Height = 17
      Caption = 'Fragment widoczny w oknie'
      TabOrder = 1
    end
    object L_ColorMode: TLabel
      Left = 12
      Top = 72
      Width = 120
      Height = 13
      Caption = 'Odwzorowanie kolorów'
      FocusControl = CB_ColorMode
    end
    object CB_ColorMode: TComboBox
      Left = 160
      Top = 68
      Width = 232
      Height = 21
      Style = csDropDownList
      TabOrder = 2
      Items.Strings = (
        'W kolorze'
        'W odcieniach szarości'
        'W odcieniach szarości ciemniej'
        'Czarno biało')
    end
  end
  object Btn_Ok: TButton
    Left = 62
    Top = 334
    Width = 92
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 7
  end
  object Btn_Cancel: TButton
    Left = 164
    Top = 334
    Width = 92
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 8
  end
  object Btn_Help: TButton
    Left = 266
    Top = 334
    Width = 92
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 9
    OnClick = HelpClick
  end
end
