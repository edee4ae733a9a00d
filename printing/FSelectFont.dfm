object F_SelectFont: TF_SelectFont
  Left = 300
  Top = 200
  BorderIcons = []
  BorderStyle = bsNone
  Caption = 'Czcionki'
  ClientHeight = 236
  ClientWidth = 404
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object L_Name: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 13
    Caption = 'Czcionk&a'
    FocusControl = CB_Name
  end
  object CB_Name: TQVDBLookUpComboBox
    Left = 8
    Top = 24
    Width = 200
    Height = 21
    TabOrder = 0
  end
  object L_Style: TLabel
    Left = 216
    Top = 8
    Width = 80
    Height = 13
    Caption = '&Styl czcionki'
    FocusControl = CB_Style
  end
  object CB_Style: TQVDBLookUpComboBox
    Left = 216
    Top = 24
    Width = 120
    Height = 21
    TabOrder = 1
  end
  object L_Size: TLabel
    Left = 344
    Top = 8
    Width = 50
    Height = 13
    Caption = '&Wielkość'
    FocusControl = ED_Size
  end
  object ED_Size: TQVDBEdit
    Left = 344
    Top = 24
    Width = 52
    Height = 21
    TabOrder = 2
  end
  object LB_Size: TListBox
    Left = 344
    Top = 48
    Width = 52
    Height = 96
    ItemHeight = 13
    Items.Strings = (
      '  8'
      '  9'
      ' 10'
      ' 11'
      ' 12'
      ' 14'
      ' 16'
      ' 18'
      ' 20'
      ' 22'
      ' 24'
      ' 26'
      ' 28'
      ' 36'
      ' 48'
      ' 72')
    TabOrder = 3
    OnClick = LB_SizeClick
  end
  object M_Sample: TQVMemo
    Left = 8
    Top = 152
    Width = 388
    Height = 76
    TabOrder = 4
    TabStop = False
  end
end
