object F_Print: TF_Print
  Left = 300
  Top = 200
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Drukuj'
  ClientHeight = 268
  ClientWidth = 420
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62020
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
    Caption = 'Drukarka:'
  end
  object PrinterName: TLabel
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
    object PrintAll: TRadioButton
      Left = 12
      Top = 20
      Width = 160
      Height = 17
      Hint = 'Drukuj wszystkie strony.'
      Caption = '&Wszystkie'
      Checked = True
      TabOrder = 0
      OnClick = RangeClick
    end
    object PrintPages: TRadioButton
      Left = 12
      Top = 42
      Width = 160
      Height = 17
      Hint = 'Drukuj strony z podanego zakresu.'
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
      FocusControl = FirstPage
    end
    object FirstPage: TNumEdit
      Left = 56
      Top = 66
      Width = 48
      Height = 21
      Hint = 'Numer pierwszej drukowanej strony.'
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
      FocusControl = LastPage
    end
    object LastPage: TNumEdit
      Left = 140
      Top = 66
      Width = 48
      Height = 21
      Hint = 'Numer ostatniej drukowanej strony.'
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
      FocusControl = Copies
    end
    object Copies: TNumEdit
      Left = 100
      Top = 22
      Width = 48
      Height = 21
      Hint = 'Liczba drukowanych kopii.'
      TabOrder = 0
      ValMin = 1
      ValMax = 100
      NumLen = 3
      NumFP = 0
      BtnStyle = btnsSpin
      FormulaEnabled = False
      ErrorMsg = 'Liczba kopii %G nie mieści się w zakresie %G .. %G.'
    end
    object SortCopies: TCheckBox
      Left = 12
      Top = 58
      Width = 170
      Height = 17
      Hint = 'Drukuj kolejno całe kopie.'
      Caption = ' Sortuj &kopie'
      TabOrder = 1
    end
  end
  object GB_Print: TGroupBox
    Left = 8
    Top = 154
    Width = 404
    Height = 68
    Caption = 'Drukuj'
    TabOrder = 2
    object PrintToFile: TCheckBox
      Left = 12
      Top = 28
      Width = 120
      Height = 17
      Hint = 'Drukuj do pliku PDF.'
      Caption = 'Do &pliku'
      TabOrder = 0
    end
    object Print: TComboBox
      Left = 160
      Top = 26
      Width = 232
      Height = 21
      Hint = 'Które strony z zakresu drukować.'
      Style = csDropDownList
      TabOrder = 1
      Items.Strings = (
        'Wszystkie strony z zakresu'
        'Strony nieparzyste'
        'Strony parzyste')
    end
  end
  object Btn_Ok: TButton
    Left = 8
    Top = 234
    Width = 92
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
  end
  object Btn_Cancel: TButton
    Left = 110
    Top = 234
    Width = 92
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 4
  end
  object Btn_Help: TButton
    Left = 212
    Top = 234
    Width = 92
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 5
    OnClick = HelpClick
  end
  object Btn_Setup: TButton
    Left = 314
    Top = 234
    Width = 98
    Height = 25
    Caption = '&Ustawienia'
    TabOrder = 6
    OnClick = SetupClick
  end
end
