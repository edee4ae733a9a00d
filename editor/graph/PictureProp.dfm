object F_PictureProp: TF_PictureProp
  Left = 200
  Top = 100
  BorderIcons = [biSystemMenu, biMaximize, biHelp]
  Caption = 'Właściwości rysunku'
  ClientHeight = 520
  ClientWidth = 720
  Color = clBtnFace
  Constraints.MinHeight = 400
  Constraints.MinWidth = 600
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  ShowHint = True
  OnActivate = FormActivate
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  object P_Tools: TPanel
    Left = 0
    Top = 0
    Width = 720
    Height = 26
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object M_DrawSelect: TSpeedButton
      Left = 2
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Przerywa aktualnie wybrane polecenie.'
      Caption = 'S'
    end
    object M_ZoomIn: TSpeedButton
      Left = 26
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Powiększ'
      Caption = '+'
    end
    object M_ZoomOut: TSpeedButton
      Left = 50
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Pomniejsz'
      Caption = '-'
    end
    object M_ZoomExt: TSpeedButton
      Left = 74
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Cały rysunek'
      Caption = 'E'
    end
    object M_ZoomWindow: TSpeedButton
      Left = 98
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Powiększ okno'
      Caption = 'W'
    end
    object M_ZoomDynamic: TSpeedButton
      Left = 122
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Powiększanie dynamiczne'
      Caption = 'Z'
    end
    object M_Pan: TSpeedButton
      Left = 146
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Przesuń'
      Caption = 'P'
    end
    object M_Repaint: TSpeedButton
      Left = 170
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Odśwież'
      Caption = 'R'
    end
    object M_Scale: TLabel
      Left = 200
      Top = 6
      Width = 40
      Height = 13
      Caption = '100 %'
    end
  end
  object P_Props: TPanel
    Left = 0
    Top = 26
    Width = 720
    Height = 96
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 1
    object L_PicFormatNameCaption: TLabel
      Left = 8
      Top = 6
      Width = 150
      Height = 13
      Caption = 'Typ rysunku'
    end
    object L_PicFormatName: TQVDBTextLabel
      Left = 196
      Top = 6
      Width = 200
      Height = 13
    end
    object L_PictureFileNameCaption: TLabel
      Left = 8
      Top = 24
      Width = 150
      Height = 13
      Caption = 'Wczytany z pliku'
    end
    object L_PictureFileName: TQVDBTextLabel
      Left = 196
      Top = 24
      Width = 330
      Height = 13
    end
    object L_FormScaner: TLabel
      Left = 196
      Top = 24
      Width = 100
      Height = 13
      Caption = '(Zeskanowany)'
    end
    object L_DateTimeCaption: TLabel
      Left = 8
      Top = 42
      Width = 150
      Height = 13
      Caption = 'Data i czas utworzenia rysunku'
    end
    object L_DateTime: TQVDBTextLabel
      Left = 196
      Top = 42
      Width = 200
      Height = 13
      FieldAlignment = False
    end
    object L_PictureColorMode: TLabel
      Left = 8
      Top = 68
      Width = 110
      Height = 13
      Caption = 'Odwzorowanie kolorów'
    end
    object CB_PictureColorMode: TQVDBLookUpComboBox
      Left = 124
      Top = 64
      Width = 170
      Height = 21
      TabOrder = 0
    end
    object CB_RipPaintMode: TQVDBLookUpComboBox
      Left = 300
      Top = 64
      Width = 150
      Height = 21
      TabOrder = 1
    end
    object ED_MonoColor: TQVDBEdit
      Left = 456
      Top = 64
      Width = 110
      Height = 21
      TabOrder = 2
    end
    object CB_PctureFilled: TQVDBCheckBox
      Left = 574
      Top = 66
      Width = 140
      Height = 17
      Caption = 'Maluj z wypełnieniem'
      TabOrder = 3
    end
  end
  object P_Buttons: TPanel
    Left = 0
    Top = 486
    Width = 720
    Height = 34
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 3
    object Btn_CropRotate: TButton
      Left = 2
      Top = 5
      Width = 110
      Height = 25
      Caption = 'Skaluj rysunek ...'
      TabOrder = 0
      OnClick = Btn_CropRotateClick
    end
    object Btn_Open: TButton
      Left = 115
      Top = 5
      Width = 70
      Height = 25
      Caption = 'Otwórz'
      TabOrder = 1
      OnClick = Btn_OpenClick
    end
    object Btn_Save: TButton
      Left = 188
      Top = 5
      Width = 70
      Height = 25
      Caption = 'Zachowaj'
      TabOrder = 2
      OnClick = Btn_SaveClick
    end
    object Btn_Update: TButton
      Left = 261
      Top = 5
      Width = 70
      Height = 25
      Caption = 'Aktualizuj'
      TabOrder = 3
      OnClick = Btn_UpdateClick
    end
    object Btn_Corect: TButton
      Left = 334
      Top = 5
      Width = 70
      Height = 25
      Caption = 'Koryguj'
      TabOrder = 4
    end
    object Btn_EditLayers: TButton
      Left = 334
      Top = 5
      Width = 90
      Height = 25
      Caption = 'Edytuj warstwy'
      TabOrder = 5
      OnClick = Btn_EditLayersClick
    end
    object Btn_Ok: TButton
      Left = 480
      Top = 5
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      TabOrder = 6
      OnClick = Btn_OkClick
    end
    object Btn_Cancel: TButton
      Left = 560
      Top = 5
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Anuluj'
      ModalResult = 2
      TabOrder = 7
    end
    object Btn_Help: TButton
      Left = 640
      Top = 5
      Width = 75
      Height = 25
      Caption = 'Pomo&c'
      TabOrder = 8
    end
  end
  object P_Draw: TPanel
    Left = 0
    Top = 122
    Width = 720
    Height = 364
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 2
    object Btn_Zoom: TPullDownSBtn
      Left = 1
      Top = 1
      Width = 30
      Height = 18
      Caption = '100'
      QuickPullDown = True
    end
    object PullDownSBtn1: TPullDownSBtn
      Left = 1
      Top = 20
      Width = 0
      Height = 0
      Visible = False
    end
    object P_Converting: TPanel
      Left = 200
      Top = 150
      Width = 280
      Height = 40
      Caption = 'Aktualizacja rysunku. Proszę czekać.'
      TabOrder = 0
      Visible = False
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 200
    OnTimer = Timer1Timer
  end
end
