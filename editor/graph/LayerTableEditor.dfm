object F_Layers: TF_Layers
  Left = 200
  Top = 150
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSizeable
  Caption = 'Warstwy rysunku'
  ClientHeight = 330
  ClientWidth = 920
  Color = clBtnFace
  Constraints.MinHeight = 184
  Constraints.MinWidth = 724
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62190
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  object P_Buttons: TPanel
    Left = 0
    Top = 262
    Width = 920
    Height = 68
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 1
    object S_SampleRect: TQVShape
      Left = 8
      Top = 6
      Width = 56
      Height = 26
    end
    object S_SampleLine: TQVShape
      Left = 8
      Top = 40
      Width = 56
      Height = 20
      Shape = stLineH
    end
    object L_Sample: TLabel
      Left = 72
      Top = 10
      Width = 60
      Height = 40
      AutoSize = False
      Caption = 'Abcd'
    end
    object SBtn_Up: TSpeedButton
      Left = 140
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Przesuń w górę|Przesuwa w górę bieżącą warstwę.'
      Caption = '▲'
      ParentShowHint = False
      ShowHint = True
      OnClick = SBtn_UpClick
    end
    object SBtn_Down: TSpeedButton
      Left = 140
      Top = 36
      Width = 25
      Height = 25
      Hint = 'Przesuń w dół|Przesuwa w dół bieżącą warstwę.'
      Caption = '▼'
      ParentShowHint = False
      ShowHint = True
      OnClick = SBtn_DownClick
    end
    object Btn_Add: TBitBtn
      Left = 172
      Top = 6
      Width = 86
      Height = 25
      Hint = 'Dodawanie nowej warstwy'
      Caption = '&Dodaj'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 0
      OnClick = Btn_AddClick
    end
    object Btn_Remove: TBitBtn
      Left = 172
      Top = 36
      Width = 86
      Height = 25
      Hint = 'Usuwanie wskazanej warstwy'
      Caption = '&Usuń'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 1
      OnClick = Btn_RemoveClick
    end
    object Btn_StandardLayers: TBitBtn
      Left = 264
      Top = 6
      Width = 100
      Height = 25
      Hint = 'Przywraca standardowe ustawienia warstw rysunku. W przypadku rysunków DXF lub DWG są to oryginalne ustawienia.'
      Caption = 'Standardowe'
      ParentShowHint = False
      ShowHint = True
      TabOrder = 2
      OnClick = Btn_StandardLayersClick
    end
    object Btn_LayerStyles: TBitBtn
      Left = 264
      Top = 36
      Width = 140
      Height = 25
      Caption = 'Katalog stylów warstw'
      TabOrder = 3
      Visible = False
    end
    object Btn_Select: TBitBtn
      Left = 484
      Top = 36
      Width = 86
      Height = 25
      Caption = '&Wybierz'
      TabOrder = 4
      Kind = bkOK
      ModalResult = 0
      OnClick = Btn_SelectClick
    end
    object Btn_Ok: TBitBtn
      Left = 484
      Top = 6
      Width = 86
      Height = 25
      Caption = 'Ok'
      TabOrder = 5
      Visible = False
      Kind = bkOK
      ModalResult = 0
      OnClick = Btn_SelectClick
    end
    object Btn_Cancel: TBitBtn
      Left = 576
      Top = 6
      Width = 86
      Height = 25
      Caption = 'Anuluj'
      TabOrder = 6
      Visible = False
      Kind = bkCancel
    end
    object Btn_Close: TBitBtn
      Left = 576
      Top = 36
      Width = 86
      Height = 25
      Caption = '&Zamknij'
      TabOrder = 7
      Kind = bkClose
    end
    object Btn_Help: TBitBtn
      Left = 668
      Top = 36
      Width = 86
      Height = 25
      Caption = 'Pomo&c'
      TabOrder = 8
      Kind = bkHelp
    end
  end
  object Tab1: TTab
    Left = 0
    Top = 0
    Width = 920
    Height = 262
    Align = alClient
    TabData = TD_Layers
    ShowFormatBtn = False
    HeaderColor = clBtnFace
    BackGroundColor = clWindow
    TabOrder = 0
  end
  object TD_Layers: TDBTabData
    OnGetCount = TD_LayersGetCount
    OnInsRow = TD_LayersInsRow
    OnDelRow = TD_LayersDelRow
    OnCellEnter = TD_LayersCellEnter
    OnGetRecordLinkedObject = TD_LayersGetRecordLinkedObject
  end
end
