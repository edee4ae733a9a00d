object F_CatManager: TF_CatManager
  Left = 200
  Top = 120
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  ClientHeight = 420
  ClientWidth = 560
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnCreate = FormCreate
  object L_Source: TLabel
    Left = 8
    Top = 4
    Width = 190
    Height = 13
  end
  object L_AvElText: TLabel
    Left = 8
    Top = 20
    Width = 100
    Height = 13
    Caption = 'Dostępne elementy:'
  end
  object L_AvEl: TLabel
    Left = 120
    Top = 20
    Width = 40
    Height = 13
  end
  object LB_Source: TCatListBox
    Left = 8
    Top = 36
    Width = 190
    Height = 238
    PopupMenu = PopupMenu1
    TabOrder = 0
    OnClick = LB_SourceClick
    OnDblClick = Btn_CopyClick
  end
  object L_Dest: TLabel
    Left = 296
    Top = 4
    Width = 190
    Height = 13
  end
  object L_SelElText: TLabel
    Left = 296
    Top = 20
    Width = 100
    Height = 13
    Caption = 'Wybrane elementy:'
  end
  object L_SelEl: TLabel
    Left = 408
    Top = 20
    Width = 60
    Height = 13
  end
  object LB_Dest: TCatListBox
    Left = 296
    Top = 36
    Width = 190
    Height = 238
    PopupMenu = PopupMenu1
    TabOrder = 3
    OnClick = LB_DestClick
    OnDblClick = Btn_DelClick
  end
  object Btn_Copy: TButton
    Left = 206
    Top = 100
    Width = 82
    Height = 25
    Caption = '&Kopiuj'
    TabOrder = 1
    OnClick = Btn_CopyClick
  end
  object Btn_Del: TButton
    Left = 206
    Top = 130
    Width = 82
    Height = 25
    Caption = '&Usuń'
    TabOrder = 2
    OnClick = Btn_DelClick
  end
  object L_SelTyp: TLabel
    Left = 8
    Top = 282
    Width = 90
    Height = 13
    Caption = '&Typ urządzenia:'
    FocusControl = CB_Typ
  end
  object CB_Typ: TTypesComboBox
    Left = 8
    Top = 298
    Width = 190
    Height = 24
    TabOrder = 4
  end
  object L_SelProd: TLabel
    Left = 8
    Top = 326
    Width = 100
    Height = 13
    Caption = 'Wybrany &producent:'
    FocusControl = CB_Producers
  end
  object CB_Producers: TProdComboBox
    Left = 8
    Top = 342
    Width = 190
    Height = 24
    TabOrder = 5
  end
  object L_Opis: TLabel
    Left = 206
    Top = 282
    Width = 30
    Height = 13
    Caption = 'Opis:'
  end
  object Mem_Opis: TMemo
    Left = 206
    Top = 298
    Width = 280
    Height = 46
    ScrollBars = ssVertical
    TabOrder = 6
  end
  object L_Producer: TLabel
    Left = 206
    Top = 352
    Width = 60
    Height = 13
    Caption = 'Producent:'
  end
  object ED_Producer: TEdit
    Left = 206
    Top = 368
    Width = 250
    Height = 21
    ReadOnly = True
    TabOrder = 7
  end
  object SB_ProdInfo: TSpeedButton
    Left = 460
    Top = 367
    Width = 23
    Height = 22
    Hint = 'Informacja o producencie'
    Caption = 'i'
    ParentShowHint = False
    ShowHint = True
    OnClick = SB_ProdInfoClick
  end
  object Btn_Info: TButton
    Left = 489
    Top = 24
    Width = 69
    Height = 25
    Caption = 'C&harakter ...'
    TabOrder = 8
    OnClick = Btn_InfoClick
  end
  object Btn_Open: TButton
    Left = 489
    Top = 54
    Width = 69
    Height = 25
    Caption = 'Otwórz'
    TabOrder = 9
    OnClick = Btn_OpenClick
  end
  object Btn_OK: TBitBtn
    Left = 489
    Top = 318
    Width = 69
    Height = 25
    Caption = 'OK'
    TabOrder = 10
    OnClick = Btn_OKClick
  end
  object Btn_Cancel: TBitBtn
    Left = 489
    Top = 348
    Width = 69
    Height = 25
    Caption = 'Anuluj'
    TabOrder = 11
    Kind = bkCancel
  end
  object Btn_Help: TBitBtn
    Left = 489
    Top = 378
    Width = 69
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 12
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
  end
end
