object F_GoToPage: TF_GoToPage
  Left = 350
  Top = 250
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Pokaż stronę'
  ClientHeight = 84
  ClientWidth = 236
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62010
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCloseQuery = FormCloseQuery
  object L_pageNo: TLabel
    Left = 12
    Top = 16
    Width = 80
    Height = 13
    Caption = '&Numer strony:'
    FocusControl = ED_pageNo
  end
  object ED_pageNo: TNumEdit
    Left = 120
    Top = 12
    Width = 100
    Height = 21
    TabOrder = 0
    ValMin = 1
    ValMax = 10000
    NumLen = 5
    NumFP = 0
    FormulaEnabled = False
    Required = True
    ErrorMsg = 'Podany numer strony %G nie mieści się w zakresie %G .. %G.'
  end
  object Btn_Ok: TButton
    Left = 28
    Top = 48
    Width = 88
    Height = 25
    Caption = '&Ok'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Btn_Cancel: TButton
    Left = 124
    Top = 48
    Width = 88
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 2
  end
end
