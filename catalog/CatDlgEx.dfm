object F_CatEx: TF_CatEx
  Left = 150
  Top = 100
  Width = 803
  Height = 582
  Caption = 'Katalog'
  Color = clBtnFace
  Constraints.MinHeight = 580
  Constraints.MinWidth = 795
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnResize = FormResize
  OnShow = FormShow
  object QVTabControl: TQVTabControl
    Left = 0
    Top = 0
    Width = 795
    Height = 22
    Style = tsFlatButtons
    TabOrder = 0
    OnChange = QVTabControlChange
  end
  object oxSplit1: ToxSplit
    Left = 0
    Top = 22
    Width = 795
    Height = 500
    BarWidth = 4
    PositionX = 221
    TabOrder = 1
    OnChange = oxSplit1Change
    object oxPane1: ToxScrollPane
      Color = clBtnFace
      object SymboleItems: TLabel
        Left = 4
        Top = 2
        Width = 50
        Height = 13
        Caption = '&Symbole:'
        FocusControl = LB_Items
      end
      object Label2: TLabel
        Left = 10
        Top = 40
        Width = 180
        Height = 30
        Caption = 'Wczytywanie katalogu proszę czekać'
        WordWrap = True
      end
      object LB_Items: TEditCatListBox
        Left = 2
        Top = 17
        Width = 217
        Height = 370
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsBold]
        ParentFont = False
        PopupMenu = PopupMenu1
        TabOrder = 0
        Visible = False
        OnDblClick = LB_ItemsDblClick
      end
      object P_ToolBar: TPanel
        Left = 2
        Top = 390
        Width = 217
        Height = 26
        BevelOuter = bvNone
        TabOrder = 1
      object SB_Insert: TSpeedButton
        Left = 2
        Top = 2
        Width = 23
        Height = 22
        Caption = '+'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_InsertClick
      end
      object SB_Delete: TSpeedButton
        Left = 26
        Top = 2
        Width = 23
        Height = 22
        Caption = '-'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_DeleteClick
      end
      object SB_Ok: TSpeedButton
        Left = 50
        Top = 2
        Width = 23
        Height = 22
        Caption = 'OK'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_OkClick
      end
      object SB_Cancel: TSpeedButton
        Left = 74
        Top = 2
        Width = 23
        Height = 22
        Caption = 'X'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_CancelClick
      end
      object SB_OpenFile: TSpeedButton
        Left = 98
        Top = 2
        Width = 23
        Height = 22
        Caption = 'Otw'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_OpenFileClick
      end
      object SB_SaveFile: TSpeedButton
        Left = 122
        Top = 2
        Width = 23
        Height = 22
        Caption = 'Zap'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_SaveFileClick
      end
      object SB_SelectAll: TSpeedButton
        Left = 146
        Top = 2
        Width = 23
        Height = 22
        Caption = '*'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        OnClick = SB_SelectAllClick
      end
      object SB_TabEdit: TSpeedButton
        Left = 170
        Top = 2
        Width = 23
        Height = 22
        Caption = 'T'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        Visible = False
        OnClick = NoActionClick
      end
      object SB_ApplLangEdit: TSpeedButton
        Left = 194
        Top = 2
        Width = 23
        Height = 22
        Caption = 'J'
        Flat = True
        ParentShowHint = False
        ShowHint = True
        Visible = False
        OnClick = NoActionClick
      end
      end
      object Label5: TLabel
        Left = 4
        Top = 420
        Width = 90
        Height = 13
        Caption = 'Element : łącznie'
      end
      object L_ElNo: TLabel
        Left = 110
        Top = 420
        Width = 60
        Height = 13
      end
      object L_SelProducer: TLabel
        Left = 4
        Top = 438
        Width = 100
        Height = 13
        Caption = 'Wybrany &producent:'
        FocusControl = CB_SelProducer
      end
      object CB_SelProducer: TProdComboBox
        Left = 2
        Top = 454
        Width = 217
        Height = 24
        TabOrder = 2
      end
      object Btn_ShowCatEditData: TButton
        Left = 120
        Top = 410
        Width = 99
        Height = 22
        Caption = 'Opcje językowe'
        TabOrder = 3
        Visible = False
        OnClick = NoActionClick
      end
    end
    object oxPane2: ToxScrollPane
      Color = clBtnFace
    end
  end
  object P_SelTyp: TPanel
    Left = 0
    Top = 508
    Width = 221
    Height = 18
    BevelOuter = bvNone
    TabOrder = 2
    object L_SelTyp: TLabel
      Left = 4
      Top = 2
      Width = 90
      Height = 13
      Caption = '&Typ urządzenia:'
      FocusControl = CB_SelTyp
    end
  end
  object CB_SelTyp: TTypesComboBox
    Left = 2
    Top = 528
    Width = 217
    Height = 24
    TabOrder = 3
  end
  object Btn_CloseInfo: TButton
    Left = 230
    Top = 526
    Width = 150
    Height = 25
    Caption = 'Ukryj charakterystykę'
    TabOrder = 4
    OnClick = Btn_CloseInfoClick
  end
  object Btn_Select: TButton
    Left = 477
    Top = 526
    Width = 100
    Height = 25
    Caption = '&Wybierz'
    Default = True
    TabOrder = 5
    OnClick = Btn_SelectClick
  end
  object Btn_Cancel: TBitBtn
    Left = 585
    Top = 526
    Width = 100
    Height = 25
    Caption = 'Anuluj'
    TabOrder = 6
    Kind = bkCancel
    OnClick = Btn_CancelClick
  end
  object Btn_Help: TBitBtn
    Left = 691
    Top = 526
    Width = 100
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 7
    Kind = bkHelp
  end
  object PopupMenu1: TPopupMenu
    object M_Characteristics: TMenuItem
      Caption = 'Ukryj C&harakterystykę'
      OnClick = Btn_CloseInfoClick
    end
    object M_ProducerInfo: TMenuItem
      Caption = 'Informacja o &producencie'
      OnClick = M_ProducerInfoClick
    end
    object M_Select: TMenuItem
      Caption = '&Wybierz'
      OnClick = Btn_SelectClick
    end
    object M_Insert: TMenuItem
      Action = DM_Actions.act_EditKatLBInsert
      Caption = '&Dodaj'
      OnClick = SB_InsertClick
    end
    object M_Delete: TMenuItem
      Action = DM_Actions.act_EditKatLBDelete
      Caption = '&Usuń'
      OnClick = SB_DeleteClick
    end
    object M_SelectAll: TMenuItem
      Action = DM_Actions.act_EditKatLBSelectAll
      Caption = 'Zaznacz wszystkie'
      OnClick = SB_SelectAllClick
    end
    object M_OpenFile: TMenuItem
      Action = DM_Actions.act_EditKatLBOpen
      Caption = '&Otwórz z pliku'
      OnClick = SB_OpenFileClick
    end
    object M_SaveFile: TMenuItem
      Action = DM_Actions.act_EditKatLBSave
      Caption = '&Zchowaj w pliku'
      OnClick = SB_SaveFileClick
    end
    object M_Ok: TMenuItem
      Action = DM_Actions.act_EditKatLBOk
      Caption = 'OK'
      OnClick = SB_OkClick
    end
    object M_Cancel: TMenuItem
      Action = DM_Actions.act_EditKatLBCancel
      Caption = 'Anuluj'
      OnClick = SB_CancelClick
    end
    object M_ApplLangEdit: TMenuItem
      Caption = 'Opcje aplikacji i językowe'
      Visible = False
      OnClick = NoActionClick
    end
    object M_TabEdit: TMenuItem
      Caption = 'Edytuj w tabeli'
      Visible = False
      OnClick = NoActionClick
    end
  end
  object Timer: TTimer
    Enabled = False
    Interval = 50
    OnTimer = TimerTimer
  end
end
