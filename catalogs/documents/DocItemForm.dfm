object F_CatDocItem: TF_CatDocItem
  Tag = 358
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o dokumentacji'
  ClientHeight = 420
  ClientWidth = 560
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCreate = FormCreate
  OnResize = FormResize
  OnShow = FormShow
  object L_Symbol: TQVDBCaptionLabel
    Left = 4
    Top = 8
    Width = 70
    Height = 13
  end
  object ED_Symbol: TQVDBEdit
    Left = 80
    Top = 4
    Width = 180
    Height = 21
    Hint = 'Symbol|Symbol dokumentacji.'
    TabOrder = 0
  end
  object L_Producer: TQVDBCaptionLabel
    Left = 272
    Top = 8
    Width = 60
    Height = 13
  end
  object ED_Producer: TQVDBEdit
    Left = 336
    Top = 4
    Width = 190
    Height = 21
    Hint = 'Producent|Symbol producenta związanego z dokumetacją'
    TabOrder = 1
  end
  object SB_ProducerInfo: TSpeedButton
    Left = 530
    Top = 3
    Width = 23
    Height = 22
    Hint = '|Informacja o producencie.'
    Caption = 'i'
    ParentShowHint = False
    ShowHint = True
    OnClick = SB_ProducerInfoClick
  end
  object L_Description: TQVDBCaptionLabel
    Left = 4
    Top = 32
    Width = 70
    Height = 13
  end
  object MB_Description: TQVDBMemo
    Left = 80
    Top = 30
    Width = 476
    Height = 45
    Hint = 'Opis|Opis dokumentacji.'
    TabOrder = 2
  end
  object L_Typ: TQVDBCaptionLabel
    Left = 4
    Top = 84
    Width = 70
    Height = 13
  end
  object QVDBCheckBox1: TQVDBCheckBox
    Left = 80
    Top = 82
    Width = 90
    Height = 17
    Hint = 'Widoczna|Dokumentacja widoczna dla projektanta'
    Caption = 'Widoczna'
    TabOrder = 3
  end
  object CB_Typ: TQVDBLookUpComboBox
    Left = 180
    Top = 80
    Width = 376
    Height = 21
    Hint = 'Typ|Typ dokumentacji'
    TabOrder = 4
  end
end
