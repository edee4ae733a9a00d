object F_RenameCatItem: TF_RenameCatItem
  Left = 300
  Top = 250
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Zmiana symbolu elementu katalogu'
  Width = 413
  Height = 149
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  object L_OldSymbol: TLabel
    Left = 8
    Top = 12
    Width = 70
    Height = 13
    Caption = 'Stary symbol:'
  end
  object ED_OldSymbol: TEdit
    Left = 96
    Top = 10
    Width = 300
    Height = 21
    BorderStyle = bsNone
    ReadOnly = True
    TabStop = False
    TabOrder = 2
  end
  object L_NewSymbol: TLabel
    Left = 8
    Top = 48
    Width = 70
    Height = 13
    Caption = 'Nowy symbol:'
    FocusControl = ED_NewSymbol
  end
  object ED_NewSymbol: TEdit
    Left = 96
    Top = 44
    Width = 300
    Height = 21
    CharCase = ecUpperCase
    TabOrder = 0
    OnChange = ED_NewSymbolChange
  end
  object Btn_Ok: TBitBtn
    Left = 216
    Top = 86
    Width = 88
    Height = 25
    TabOrder = 1
    Kind = bkOK
  end
  object Btn_Cancel: TBitBtn
    Left = 308
    Top = 86
    Width = 88
    Height = 25
    Caption = 'Anuluj'
    TabOrder = 3
    Kind = bkCancel
  end
end
