object F_Cat: TF_Cat
  Left = 200
  Top = 150
  Width = 680
  Height = 400
  BorderIcons = [biSystemMenu]
  Caption = 'Katalog'
  Color = clBtnFace
  Constraints.MinHeight = 400
  Constraints.MinWidth = 680
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnCreate = FormCreate
  OnResize = FormResize
  object QVTabControl: TQVTabControl
    Left = 0
    Top = 0
    Width = 672
    Height = 24
    Align = alTop
    Style = tsFlatButtons
    TabOrder = 0
    OnChange = QVTabControlChange
  end
  object SymboleItems: TLabel
    Left = 4
    Top = 28
    Width = 50
    Height = 13
    Caption = '&Symbole:'
    FocusControl = LB_Items
  end
  object Label2: TLabel
    Left = 10
    Top = 60
    Width = 180
    Height = 30
    Caption = 'Wczytywanie katalogu proszę czekać'
    WordWrap = True
  end
  object LB_Items: TCatListBox
    Left = 4
    Top = 44
    Width = 200
    Height = 300
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    PopupMenu = PopupMenu1
    TabOrder = 1
    Visible = False
    OnClick = LB_ItemsClick
    OnDblClick = LB_ItemsDblClick
  end
  object Label5: TLabel
    Left = 4
    Top = 352
    Width = 90
    Height = 13
    Caption = 'Element : łącznie:'
  end
  object L_ElNo: TLabel
    Left = 100
    Top = 352
    Width = 60
    Height = 13
  end
  object L_SelTyp: TLabel
    Left = 212
    Top = 28
    Width = 90
    Height = 13
    Caption = '&Typ urządzenia:'
    FocusControl = CB_SelTyp
  end
  object CB_SelTyp: TTypesComboBox
    Left = 212
    Top = 44
    Width = 456
    Height = 24
    TabOrder = 2
  end
  object L_Opis: TLabel
    Left = 212
    Top = 72
    Width = 30
    Height = 13
    Caption = 'Opis:'
  end
  object Mem_Opis: TMemo
    Left = 212
    Top = 88
    Width = 456
    Height = 64
    ScrollBars = ssVertical
    TabOrder = 3
  end
  object L_Prod: TLabel
    Left = 212
    Top = 158
    Width = 60
    Height = 13
    Caption = 'Producent:'
    FocusControl = ED_Producer
  end
  object ED_Producer: TEdit
    Left = 212
    Top = 174
    Width = 200
    Height = 21
    ReadOnly = True
    TabOrder = 4
  end
  object SB_ProdInfo: TSpeedButton
    Left = 416
    Top = 173
    Width = 23
    Height = 22
    Hint = 'Informacja o producencie'
    Caption = 'i'
    ParentShowHint = False
    ShowHint = True
    OnClick = SB_ProdInfoClick
  end
  object L_SelProducer: TLabel
    Left = 468
    Top = 158
    Width = 100
    Height = 13
    Caption = 'Wybrany &producent:'
    FocusControl = CB_SelProducer
  end
  object CB_SelProducer: TProdComboBox
    Left = 468
    Top = 174
    Width = 200
    Height = 24
    TabOrder = 5
  end
  object PicWnd: TCatPictureWnd
    Left = 212
    Top = 201
    Width = 330
    Height = 168
    Visible = False
  end
  object Btn_Info: TButton
    Left = 548
    Top = 204
    Width = 120
    Height = 25
    Caption = 'C&harakterystyka'
    TabOrder = 6
    OnClick = Btn_InfoClick
  end
  object Btn_DKman: TButton
    Left = 548
    Top = 233
    Width = 120
    Height = 25
    Caption = '&Dane katalogowe...'
    TabOrder = 7
    Visible = False
    OnClick = Btn_DKmanClick
  end
  object Btn_Select: TButton
    Left = 548
    Top = 290
    Width = 120
    Height = 25
    Caption = '&Wybierz'
    Default = True
    TabOrder = 8
    OnClick = Btn_SelectClick
  end
  object Btn_Cancel: TBitBtn
    Left = 548
    Top = 317
    Width = 120
    Height = 25
    Caption = 'Anuluj'
    TabOrder = 9
    Kind = bkCancel
  end
  object Btn_Help: TBitBtn
    Left = 548
    Top = 344
    Width = 120
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 10
    Kind = bkHelp
  end
  object PopupMenu1: TPopupMenu
    object M_Characteristics: TMenuItem
      Caption = 'C&harakterystyka'
      OnClick = Btn_InfoClick
    end
    object M_ProducerInfo: TMenuItem
      Caption = 'Informacja o &producencie'
      OnClick = SB_ProdInfoClick
    end
    object M_Select: TMenuItem
      Caption = '&Wybierz'
      OnClick = Btn_SelectClick
    end
  end
end
