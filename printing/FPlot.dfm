object F_Plot: TF_Plot
  Left = 300
  Top = 200
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Plotuj'
  ClientHeight = 330
  ClientWidth = 420
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62220
  KeyPreview = True
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnShow = FormShow
  object L_Printer: TLabel
    Left = 8
    Top = 12
    Width = 50
    Height = 13
    Caption = 'Ploter:'
  end
  object PloterName: TLabel
    Left = 72
    Top = 12
    Width = 250
    Height = 13
    Caption = ''
  end
  object GB_Range: TGroupBox
    Left = 8
    Top = 36
    Width = 200
    Height = 112
    Caption = 'Zakres stron'
    TabOrder = 0
    object RB_PlotAll: TRadioButton
      Left = 12
      Top = 20
      Width = 160
      Height = 17
      Hint = 'Plotuj wszystkie strony.'
      Caption = '&Wszystkie'
      Checked = True
      TabOrder = 0
      OnClick = RangeClick
    end
    object RB_PlotPages: TRadioButton
      Left = 12
      Top = 42
      Width = 160
      Height = 17
      Hint = 'Plotuj strony z podanego zakresu.'
      Caption = '&Strony'
      TabOrder = 1
      OnClick = RangeClick
    end
    object L_FirstPage: TLabel
      Left = 28
      Top = 70
      Width = 24
      Height = 13
      Caption = '&Od:'
      FocusControl = ED_FirstPage
    end
    object ED_FirstPage: TNumEdit
      Left = 56
      Top = 66
      Width = 48
      Height = 21
      Hint = 'Numer pierwszej plotowanej strony.'
      TabOrder = 2
      ValMin = 1
      ValMax = 9999
      NumLen = 4
      NumFP = 0
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
    object L_LastPage: TLabel
      Left = 112
      Top = 70
      Width = 24
      Height = 13
      Caption = '&Do:'
      FocusControl = ED_LastPage
    end
    object ED_LastPage: TNumEdit
      Left = 140
      Top = 66
      Width = 48
      Height = 21
      Hint = 'Numer ostatniej plotowanej strony.'
      TabOrder = 3
      ValMin = 1
      ValMax = 9999
      NumLen = 4
      NumFP = 0
      BtnStyle = btnsSpin
      FormulaEnabled = False
    end
  end
  object GB_Copies: TGroupBox
    Left = 216
    Top = 36
    Width = 196
    Height = 112
    Caption = 'Kopie'
    TabOrder = 1
    object L_Copies: TLabel
      Left = 12
      Top = 26
      Width = 64
      Height = 13
      Caption = '&Ilość kopii:'
      FocusControl = ED_Copies
    end
    object ED_Copies: TNumEdit
      Left = 100
      Top = 22
      Width = 48
      Height = 21
      Hint = 'Liczba plotowanych kopii.'
      TabOrder = 0
      ValMin = 1
      ValMax = 100
      NumLen = 3
      NumFP = 0
      BtnStyle = btnsSpin
      FormulaEnabled = False
      ErrorMsg = 'Liczba kopii %G nie mieści się w zakresie %G .. %G.'
    end
    object CB_SortCopies: TCheckBox
      Left = 12
      Top = 58
      Width = 170
      Height = 17
      Hint = 'Plotuj kolejno całe kopie.'
      Caption = ' Sortuj &kopie'
      TabOrder = 1
    end
  end
  object CB_PlotToFile: TCheckBox
    Left = 16
    Top = 156
    Width = 120
    Height = 17
    Hint = 'Plotuj do pliku PDF.'
    Caption = 'Do &pliku'
    TabOrder = 2
  end
  object GB_Plot: TGroupBox
    Left = 8
    Top = 180
    Width = 404
    Height = 104
    Caption = 'Plotuj'
    TabOrder = 7
    object TS_DataRes: TQVTabSet
      Left = 8
      Top = 16
      Width = 388
      Height = 22
    end
    object L_Pictures: TLabel
      Left = 12
      Top = 50
      Width = 50
      Height = 13
      Caption = 'Rysunek:'
      FocusControl = CB_Pictures
    end
    object CB_Pictures: TComboBox
      Left = 72
      Top = 46
      Width = 320
      Height = 21
      Style = csDropDownList
      TabOrder = 0
      OnChange = CB_PicturesChange
    end
    object L_CurentPicture: TLabel
      Left = 12
      Top = 78
      Width = 380
      Height = 13
      Caption = ''
      Visible = False
    end
  end
  object Btn_Ok: TButton
    Left = 8
    Top = 296
    Width = 92
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
  end
  object Btn_Cancel: TButton
    Left = 110
    Top = 296
    Width = 92
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 4
  end
  object Btn_Help: TButton
    Left = 212
    Top = 296
    Width = 92
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 5
    OnClick = HelpClick
  end
  object Btn_Setup: TButton
    Left = 314
    Top = 296
    Width = 98
    Height = 25
    Caption = '&Ustawienia'
    TabOrder = 6
    OnClick = SetupClick
  end
end
